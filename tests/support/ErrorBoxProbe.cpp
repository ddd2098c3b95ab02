// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/ErrorBoxProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

namespace kmfm::test {

void InspectAndClose(TSeenBox& seen)
{
    // The box may come later (a refresh shows it when its scan has ended):
    // look until it is there, for as long as a test may take.
    delete seen.poll.data();
    auto* poll = new QTimer;
    seen.poll = poll;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [&seen, poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.textAsItStands = box->textFormat() == Qt::PlainText ||
                              (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
        seen.details = box->detailedText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.buttonCount = static_cast<int>(box->buttons().size());
        for (QAbstractButton* button : box->buttons())
            seen.okButtons += box->buttonRole(button) == QMessageBox::AcceptRole;
        seen.modality = box->windowModality();
        seen.transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        seen.frame = box->frameGeometry();
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        seen.ok = QRect{ok->mapToGlobal(QPoint{0, 0}), ok->size()};
        seen.screen = box->screen()->availableGeometry();
        // The details toggle is the only button besides OK.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                button->click();
        QApplication::processEvents();
        seen.frameWithDetails = box->frameGeometry();
        // Takes the focus as a window manager would give it.
        QApplication::setActiveWindow(box);
        ok->click();
    });
    poll->start();
}

} // namespace kmfm::test
