// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "ui/AppSetup.h"

#include "widgets/Accessibility.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <cstdlib>

namespace kmfm::ui {

void SetUpApplication(QApplication& app)
{
    app.setFont(ArialFont(13, true));
    InstallWindowRoles();
    app.setWindowIcon(QIcon{QPixmap::fromImage(ProgramIconImage())});
    // The desktop entry it is installed with, for docks and Wayland's app id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kmfm"));
}

QImage ProgramIconImage()
{
    QImageReader reader{QString::fromLatin1(ProgramIconResource), "PNG"};
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {
bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

bool DisplayAvailable()
{
    const std::string platform = Set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    if (platform.rfind("xcb", 0) == 0)
        return Set("DISPLAY");
    if (platform.rfind("wayland", 0) == 0)
        return Set("WAYLAND_DISPLAY");
    // Another platform chosen on purpose (offscreen, vnc, ...) needs no display.
    return !platform.empty() || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

std::string NoDisplayMessage(const std::string& program)
{
    return program +
           ": no display (neither DISPLAY nor WAYLAND_DISPLAY is set); to run it without one, use Xvfb: "
           "xvfb-run -a " +
           program + "\n";
}

} // namespace kmfm::ui
