// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A push button with a picture strip beside its caption. The strip holds
// equal images side by side: the first is the normal look, the second the
// disabled look, a third the look while held down. The colour of the strip's
// bottom-left pixel is drawn transparent.

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QRect>

namespace kmfm::ui {

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    TBitBtn(const QString& caption, QWidget* parent);

    // Takes a new strip. Its image count is width / height when the width is
    // an exact multiple of the height (one image when that exceeds 4);
    // otherwise the count of the previous strip stays.
    void SetGlyph(const QImage& strip);
    int NumGlyphs() const noexcept { return numGlyphs_; }
    const QImage& Glyph() const noexcept { return glyph_; }

private:
    void ShowPressed(bool down);

    QImage glyph_{};
    int numGlyphs_{1};
    QIcon normal_{};
    QIcon pressed_{};
};

// Named, placed and pressed by Enter while focused, like the other buttons.
TBitBtn* NewBitBtn(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);

} // namespace kmfm::ui
