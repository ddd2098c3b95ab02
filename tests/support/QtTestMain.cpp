// Runs GoogleTest inside a QApplication on the offscreen platform, with the
// program's own style and fonts, so widget tests see what users see.
#include "ui/AppSetup.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app{argc, argv};
    kmfm::ui::SetUpApplication(app);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
