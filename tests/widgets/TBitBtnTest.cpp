// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The picture button's image count and looks.
#include "widgets/TBitBtn.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace kmfm::ui {
namespace {

// A strip of `count` images of size h x h: image i filled with colour i, the
// bottom-left pixel holding the key colour.
QImage StripOf(int width, int height)
{
    QImage strip{width, height, QImage::Format_RGB32};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            strip.setPixelColor(x, y, colours[std::min(x / std::max(height, 1), 4)]);
    strip.setPixelColor(0, height - 1, Qt::magenta);
    return strip;
}

TEST(TBitBtnTest, ImageCountFollowsTheStripShape)
{
    const struct {
        int previous; // count left by an earlier strip (a 24*n x 24 one)
        QSize size;
        int expected;
    } cases[] = {
        {1, {48, 24}, 2}, {2, {24, 24}, 1},  {1, {72, 24}, 3},
        {1, {96, 24}, 4}, {2, {120, 24}, 1},                   // more than four: one image
        {2, {50, 24}, 2},                                      // not a multiple: the previous count stays
        {3, {50, 24}, 3}, {1, {30, 24}, 1},  {2, {16, 32}, 2}, // narrower than high: not a multiple either
    };
    QWidget parent;
    for (const auto& c : cases) {
        TBitBtn button{QStringLiteral("x"), &parent};
        button.SetGlyph(StripOf(24 * c.previous, 24));
        ASSERT_EQ(button.NumGlyphs(), c.previous);
        button.SetGlyph(StripOf(c.size.width(), c.size.height()));
        EXPECT_EQ(button.NumGlyphs(), c.expected) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(button.iconSize(), QSize(c.size.width() / c.expected, c.size.height()));
    }
}

TEST(TBitBtnTest, NormalDisabledAndPressedImages)
{
    QWidget parent;
    TBitBtn button{QStringLiteral("x"), &parent};
    button.SetGlyph(StripOf(72, 24));
    const auto centre = [&](QIcon::Mode mode) {
        return button.icon().pixmap(QSize{24, 24}, mode).toImage().pixelColor(12, 12);
    };
    EXPECT_EQ(centre(QIcon::Normal), QColor{Qt::red});
    EXPECT_EQ(centre(QIcon::Disabled), QColor{Qt::green});
    button.setDown(true);
    emit button.pressed();
    EXPECT_EQ(centre(QIcon::Normal), QColor{Qt::blue});
    emit button.released();
    EXPECT_EQ(centre(QIcon::Normal), QColor{Qt::red});
    // The key colour is transparent.
    EXPECT_EQ(button.icon().pixmap(QSize{24, 24}).toImage().pixelColor(0, 23).alpha(), 0);
}

} // namespace
} // namespace kmfm::ui
