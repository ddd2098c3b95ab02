// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "widgets/Pictures.h"

#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace kmfm::ui {

QImage LoadBitmapPicture(const std::string& fileName)
{
    const QString path = QString::fromStdString(fileName);
    // A reader allowed to guess asks every image plug-in of the system about
    // the format first, loading each one; the format is given, so it may not.
    QFile file{path};
    QImage image;
    if (file.open(QIODevice::ReadOnly)) {
        QImageReader reader{&file, "BMP"};
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    if (image.isNull()) {
        const bool missing = !QFileInfo{path}.isFile();
        throw platform::EFOpenError{fileName,
                                    missing ? platform::EInOutError::ReasonText(platform::EInOutError::FileNotFound)
                                            : std::string{"Bitmap image is not valid"}};
    }
    return image;
}

QPixmap WithKeyTransparent(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1) & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}

} // namespace kmfm::ui
