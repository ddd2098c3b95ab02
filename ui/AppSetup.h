// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
#include <string>

class QApplication;
class QImage;

namespace kmfm::ui {

// What the program entry and the widget tests set up alike: the default font,
// the windows' roles for screen readers and the program icon. The style stays the player's (-style,
// QT_STYLE_OVERRIDE, the desktop's theme): the layout needs none of its own. The application title is ours alone
// (ApplicationTitle): Qt's display name would be appended to every caption.
void SetUpApplication(QApplication& app);

// The program icon, built into the program.
inline constexpr const char* ProgramIconResource = ":/images/kmfm.png";
// The icon's picture, read as the PNG it is: a reader left to guess the
// format loads every image plug-in of the system first, which showed in the
// start-up time. Null when the picture cannot be read.
QImage ProgramIconImage();

// Whether Qt can reach a display: an X11 or Wayland one, or a platform chosen
// by QT_QPA_PLATFORM. Checked before the application object exists, so a
// machine without one gets a clear line instead of Qt's abort.
bool DisplayAvailable();
std::string NoDisplayMessage(const std::string& program);

} // namespace kmfm::ui
