// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The windows on a high-density screen at the player's scale (QT_SCALE_FACTOR)
// as Qt reports it in logical pixels: the main window of 800 x 600 and the
// dialogs keep their sizes; a window that does not fit the screen is placed at
// its top-left, never with its title bar above the screen, and then left where
// the player moves it. ctest runs this
// once per screen (KMFM_SCREEN names it; the offscreen platform's screen is
// set by a configuration file of that size).
#include "tests/ui/MainWindowFixture.h"

#include "ui/Forms.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kmfm::test {
namespace {

struct TScreenCase {
    const char* name;
    // The screen in logical pixels: the device's divided by the scale.
    QSize logical;
    // Where the main window's frame goes.
    QPoint main;
    // Whether 800 x 600 fits the screen: only then is it held there.
    bool fits;
};

// 800 x 600 fits 1280 x 720, 1280 x 800 and 1707 x 1067 (centred), not
// 960 x 540 (600 rows): there the top-left. Filter Setting (298 x 381 inside
// its frame) fits them all.
constexpr TScreenCase Cases[] = {
    {"1920x1080@1.5", {1280, 720}, {240, 60}, true},
    {"1920x1080@2", {960, 540}, {0, 0}, false},
    {"2560x1600@1.5", {1707, 1067}, {453, 233}, true},
    {"2560x1600@2", {1280, 800}, {240, 100}, true},
};

const TScreenCase* ThisScreen()
{
    const char* name = std::getenv("KMFM_SCREEN");
    for (const TScreenCase& c : Cases) {
        if (name && std::string{name} == c.name)
            return &c;
    }
    return nullptr;
}

TEST_F(MainWindowTest, TheWindowsFitAHighDensityScreenAtTheScale)
{
    const TScreenCase* screen = ThisScreen();
    if (!screen)
        GTEST_SKIP() << "KMFM_SCREEN names no screen of the table";
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), screen->logical)
        << "the offscreen screen is not the one named";

    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == screen->main; }, 2000))
        << "main window at " << w.frameGeometry().x() << ", " << w.frameGeometry().y();
    EXPECT_EQ(w.frameGeometry().size(), QSize(800, 600));
    // Held there: the hold does not pull it back to a centre above the screen.
    QTest::qWait(300);
    EXPECT_EQ(w.frameGeometry().topLeft(), screen->main);

    // Moved by the player: held where it fits; where it does not, left where
    // the player puts it (to bring Exit and About into view), its size kept.
    const QPoint moved = screen->main + QPoint{40, 20};
    w.move(moved);
    QTest::qWait(400);
    EXPECT_EQ(w.frameGeometry().topLeft(), screen->fits ? screen->main : moved);
    EXPECT_EQ(w.frameGeometry().size(), QSize(800, 600));
    w.move(screen->main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().topLeft() == screen->main; }, 2000));

    QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("bbtnMisFileFilter")), Qt::LeftButton);
    ASSERT_TRUE(FilterSelectionForm()->isVisible());
    // Its frame centred (a pixel either way: the scale rounds the place).
    const QRect frame = FilterSelectionForm()->frameGeometry();
    EXPECT_NEAR(frame.x(), (screen->logical.width() - frame.width()) / 2, 1);
    EXPECT_NEAR(frame.y(), (screen->logical.height() - frame.height()) / 2, 1);
    EXPECT_EQ(FilterSelectionForm()->size(), QSize(298, 381));

    const QString shots = QDir{QString::fromLatin1(KMFM_SCREENSHOT_DIR)}.filePath(QStringLiteral("screens"));
    QDir{}.mkpath(shots);
    w.grab().save(shots + QStringLiteral("/main-") + QString::fromLatin1(screen->name) + QStringLiteral(".png"));
}

} // namespace
} // namespace kmfm::test
