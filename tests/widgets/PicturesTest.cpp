// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Picture files as the windows load them: Windows bitmaps, and what happens
// to a file that is not one.
#include "widgets/Pictures.h"

#include "platform/Errors.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace kmfm::ui {
namespace {

std::string Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

QImage Sample()
{
    QImage image{5, 3, QImage::Format_RGB32};
    image.fill(Qt::blue);
    image.setPixelColor(4, 2, Qt::red);
    return image;
}

TEST(LoadBitmapPicture, ReadsWindowsBitmaps)
{
    test::TTempDir dir;
    const QImage image = LoadBitmapPicture(dir.Write("Day.bmp", Encoded(Sample(), "BMP")));
    ASSERT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.pixelColor(4, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(LoadBitmapPicture, FailuresNameTheFileAndTheReason)
{
    test::TTempDir dir;
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.Write("Night.bmp", "BM not really a bitmap"), "Bitmap image is not valid"},
        {dir.Write("Empty.bmp", ""), "Bitmap image is not valid"},
        // Only bitmaps: a picture of another format under a bitmap's name is refused.
        {dir.Write("Dusk.bmp", Encoded(Sample(), "PNG")), "Bitmap image is not valid"},
        {dir.Dir() + "Missing.bmp", "File not found"},
    };
    for (const auto& c : cases) {
        try {
            LoadBitmapPicture(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const platform::EFOpenError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace kmfm::ui
