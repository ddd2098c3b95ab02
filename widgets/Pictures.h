// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Pictures read from Windows bitmap files, and the key-colour transparency the
// program's button pictures use: the colour of the bottom-left pixel is drawn
// transparent. The grid's pictures are drawn as they are.
#include <QImage>
#include <QPixmap>

#include <string>

namespace kmfm::ui {

// Reads a bitmap file. Raises platform::EFOpenError naming the file when it is
// missing or is not a picture.
QImage LoadBitmapPicture(const std::string& fileName);

// The picture with every pixel of its bottom-left pixel's colour made
// transparent. A null picture stays null.
QPixmap WithKeyTransparent(const QImage& picture);

} // namespace kmfm::ui
