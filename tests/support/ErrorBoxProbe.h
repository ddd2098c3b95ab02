// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Looks at the real error box while it is up, then presses its OK: for tests
// that show the box itself instead of recording its text.
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWindow>

namespace kmfm::test {

// What the box looked like while it was up.
struct TSeenBox {
    bool shown{false};
    QString title;
    QString text;
    // Qt shows the text as it stands, not as markup.
    bool textAsItStands{false};
    QString details;
    QMessageBox::Icon icon{QMessageBox::NoIcon};
    QMessageBox::StandardButtons buttons{};
    int buttonCount{0};
    int okButtons{0};
    Qt::WindowModality modality{Qt::NonModal};
    // The window the box told the window manager it belongs to.
    QWindow* transientParent{nullptr};
    // Where the box and its OK button were (details closed, then open), and
    // the screen they had to fit on.
    QRect frame;
    QRect ok;
    QRect frameWithDetails;
    QRect screen;

    // The look-out for the box; it ends with this record.
    QPointer<QTimer> poll;
    TSeenBox() = default;
    TSeenBox(const TSeenBox&) = delete;
    TSeenBox& operator=(const TSeenBox&) = delete;
    ~TSeenBox() { delete poll.data(); }
};

// Looks out for the next error box (it may come later, at the end of a
// refresh's scan): it is inspected into seen, made the active window as a
// window manager would make it, and closed with its OK.
void InspectAndClose(TSeenBox& seen);

} // namespace kmfm::test
