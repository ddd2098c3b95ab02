// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Runs GoogleTest inside a QApplication on the offscreen platform, with the
// program's own fonts, so widget tests see what users see. The style is
// Fusion whatever the environment asks for: the size and layout checks
// measure against one style's metrics.
#include "ui/AppSetup.h"

#include <QApplication>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
