// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/TBitBtn.h"

#include "widgets/Pictures.h"

namespace kmfm::ui {

namespace {
constexpr int MaxGlyphs = 4;
}

TBitBtn::TBitBtn(const QString& caption, QWidget* parent) : QPushButton{caption, parent}
{
    connect(this, &QPushButton::pressed, this, [this] { ShowPressed(true); });
    connect(this, &QPushButton::released, this, [this] { ShowPressed(false); });
}

void TBitBtn::SetGlyph(const QImage& strip)
{
    glyph_ = strip;
    if (strip.isNull()) {
        normal_ = pressed_ = QIcon{};
        setIcon(normal_);
        return;
    }
    const int w = strip.width();
    const int h = strip.height();
    if (h > 0 && w % h == 0) {
        const int count = w / h;
        numGlyphs_ = count > MaxGlyphs ? 1 : count;
    }
    const int cell = w / numGlyphs_;
    const QPixmap all = WithKeyTransparent(strip);
    const auto image = [&](int i) { return all.copy(QRect{i * cell, 0, cell, h}); };

    normal_ = QIcon{};
    normal_.addPixmap(image(0), QIcon::Normal);
    // With one image Qt derives the disabled look from it.
    if (numGlyphs_ >= 2)
        normal_.addPixmap(image(1), QIcon::Disabled);
    pressed_ = QIcon{};
    pressed_.addPixmap(numGlyphs_ >= 3 ? image(2) : image(0), QIcon::Normal);
    setIconSize(QSize{cell, h});
    setIcon(isDown() ? pressed_ : normal_);
}

void TBitBtn::ShowPressed(bool down)
{
    if (!glyph_.isNull())
        setIcon(down ? pressed_ : normal_);
}

TBitBtn* NewBitBtn(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new TBitBtn{caption, parent};
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setAutoDefault(true);
    return button;
}

} // namespace kmfm::ui
