// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The list follows the folder: files that appear, change or vanish are seen
// within about a second, without the error box, keeping the selected file
// (by name), its details and the scroll position, and not while a window
// that blocks the main window is open (About does not block it).
#include "tests/ui/MainWindowFixture.h"

#include "tests/support/TestFiles.h"
#include "ui/UAbout.h"
#include "ui/UFilterSelection.h"
#include "widgets/MisListGrid.h"
#include "widgets/TBitBtn.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

// Far beyond the quiet period; the update is expected well within it.
constexpr int SeenWithinMs = 5000;
// Longer than the quiet period and a scan of these folders together.
constexpr int WellPastMs = 1500;

class QuietUpdateTest : public MainWindowTest {
protected:
    ui::TMisListGrid& Grid() { return Find<ui::TMisListGrid>("sgrdMisList"); }
    void ShowWindow()
    {
        WriteSettings(MissionDir());
        Create().Show();
        QApplication::processEvents();
        QObject::connect(&Window(), &ui::TfrmMisList::RefreshStarted, [this] { ++refreshes_; });
        WaitForWatch();
    }
    // The watch is added on a thread of its own once a refresh is shown; a
    // change made before it is in place would not be seen.
    void WaitForWatch()
    {
        ASSERT_TRUE(WaitUntil([this] { return !Window().WatchPending(); }));
    }
    static bool WaitUntil(const std::function<bool()>& done, int ms = SeenWithinMs)
    {
        const QDeadlineTimer deadline{ms};
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(5);
        }
        return done();
    }
    static void Idle(int ms)
    {
        WaitUntil([] { return false; }, ms);
    }
    void Click(int row)
    {
        Grid().setFocus();
        Grid().SelectRow(row);
        QTest::keyClick(&Grid(), Qt::Key_Down);
        QTest::keyClick(&Grid(), Qt::Key_Up); // a key click: the click event
    }
    int refreshes_{0};
};

TEST_F(QuietUpdateTest, ANewFileIsListedAndTheSelectedFileStaysAsItWas)
{
    AddMissions(5);
    ShowWindow();
    Click(3);
    ASSERT_EQ(Window().SelIndex, 3);
    // What the player typed into the briefing stays: nothing is reloaded.
    Find<QPlainTextEdit>("memBriefing").setPlainText(QStringLiteral("typed by the player"));

    AddMission("m01a.mis", "Mission 01a"); // listed before the selected one
    ASSERT_TRUE(WaitUntil([&] { return GridTitles().size() == 6; }));
    EXPECT_EQ(GridTitles().at(2), QStringLiteral("Mission 01a"));
    EXPECT_EQ(Window().SelIndex, 4); // m03.mis, by name
    EXPECT_EQ(Grid().CurrentRow(), 4);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m03.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("typed by the player"));
    EXPECT_TRUE(errors_.isEmpty());

    // Reading the folder is no change of it: the updates stop.
    const int after = refreshes_;
    Idle(WellPastMs);
    EXPECT_EQ(refreshes_, after);
}

TEST_F(QuietUpdateTest, TheSelectedFileChangedOrGoneIsShownAgain)
{
    AddMissions(4);
    ShowWindow();
    Click(2);
    AddMission("m02.mis", "Mission 02 again", "New briefing 02");
    ASSERT_TRUE(WaitUntil([&] { return Briefing() == QStringLiteral("New briefing 02"); }));
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(GridTitles().at(2), QStringLiteral("Mission 02 again"));

    // Gone: the row now at its place is selected and shown.
    fs::remove(MissionDir() + "m02.mis");
    ASSERT_TRUE(WaitUntil([&] { return GridTitles().size() == 3; }));
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m03.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 03"));

    // All gone: the not-found state, and the route window, which follows
    // the details panel, is told that no mission is shown.
    QObject guard;
    std::string lastShown = "none";
    QObject::connect(&Window(), &ui::TfrmMisList::MissionShown, &guard,
                     [&](const std::string& path) { lastShown = path; });
    for (const char* name : {"m00.mis", "m01.mis", "m03.mis"})
        fs::remove(MissionDir() + name);
    ASSERT_TRUE(WaitUntil([&] { return !Find<QLabel>("lblMFileNotFound").isHidden(); }));
    EXPECT_FALSE(Find<ui::TBitBtn>("bbtnStartMission").isEnabled());
    EXPECT_EQ(Text("lblFileName"), QString{});
    EXPECT_EQ(lastShown, "");
    EXPECT_TRUE(errors_.isEmpty());
}

// The folder itself going and coming back: the list shows it is gone, and
// shows it again as soon as it is back, with no F5 and no box.
TEST_F(QuietUpdateTest, TheListFollowsTheFolderRemovedAndMadeAgainOrRenamedAwayAndBack)
{
    AddMissions(2);
    ShowWindow();
    const fs::path folder = fs::path{MissionDir()}.parent_path();
    const fs::path away = folder.string() + ".away";
    const auto notFound = [&] { return !Find<QLabel>("lblMFileNotFound").isHidden(); };

    fs::rename(folder, away);
    ASSERT_TRUE(WaitUntil(notFound));
    fs::rename(away, folder);
    ASSERT_TRUE(WaitUntil([&] { return !notFound() && GridTitles() == QStringList{"Mission 00", "Mission 01"}; }));

    fs::remove_all(folder);
    ASSERT_TRUE(WaitUntil(notFound));
    fs::create_directories(folder);
    AddMission("m07.mis", "Mission 07");
    ASSERT_TRUE(WaitUntil([&] { return !notFound() && GridTitles() == QStringList{"Mission 07"}; }));
    // And the live update goes on from there.
    AddMission("m08.mis", "Mission 08");
    EXPECT_TRUE(WaitUntil([&] { return GridTitles().size() == 2; }));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QStringLiteral("; ")).toStdString();
}

TEST_F(QuietUpdateTest, AFileWrittenInStepsIsListedOnceCompleteWithoutAnErrorBox)
{
    AddMission("a.mis", "Alpha");
    ShowWindow();
    // The whole file, then the first part of it written alone.
    const std::string whole = FileBytes([&] {
        AddMission("x.mis", "Written slowly", "Briefing x", temp_.Dir());
        return temp_.Dir() + "x.mis";
    }());
    {
        std::ofstream part{MissionDir() + "b.mis", std::ios::binary};
        part << whole.substr(0, 40);
    }
    Idle(WellPastMs); // the quiet update reads the incomplete file and leaves it out
    EXPECT_EQ(GridTitles(), QStringList{"Alpha"});
    WaitForWatch(); // b.mis is watched as a file of its own now
    {
        std::ofstream rest{MissionDir() + "b.mis", std::ios::binary | std::ios::app};
        rest << whole.substr(40);
    }
    ASSERT_TRUE(WaitUntil([&] { return GridTitles().size() == 2; }));
    EXPECT_EQ(GridTitles(), (QStringList{"Alpha", "Written slowly"}));
    // Never the error box; F5 reports an unreadable file as always.
    EXPECT_TRUE(errors_.isEmpty());
    tools::TMissionWriter cut;
    cut.Title("Broken").CutAt(30).Save(MissionDir() + "c.mis");
    Idle(WellPastMs);
    EXPECT_TRUE(errors_.isEmpty());
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_F5);
    WaitForRefresh();
    EXPECT_EQ(errors_.size(), 1);
}

TEST_F(QuietUpdateTest, HeldWhileABlockingWindowIsOpenButNotByAbout)
{
    AddMissions(2);
    ShowWindow();
    QTest::mouseClick(&Find<QPushButton>("btnAbout"), Qt::LeftButton);
    ASSERT_TRUE(AboutForm()->isVisible());
    AddMission("m05.mis", "Mission 05");
    EXPECT_TRUE(WaitUntil([&] { return GridTitles().size() == 3; }));
    AboutForm()->close();

    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnMisFileFilter"), Qt::LeftButton);
    ASSERT_TRUE(FilterSelectionForm()->isVisible());
    AddMission("m06.mis", "Mission 06");
    Idle(WellPastMs);
    EXPECT_EQ(GridTitles().size(), 3);
    FilterSelectionForm()->close();
    EXPECT_TRUE(WaitUntil([&] { return GridTitles().size() == 4; }));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(QuietUpdateTest, TheScrollPositionStaysWhileTheSelectedRowIsVisible)
{
    AddMissions(40);
    ShowWindow();
    QScrollBar* bar = Grid().verticalScrollBar();
    bar->setValue(10);
    Click(15);
    const int scroll = bar->value();
    ASSERT_GT(scroll, 0);
    AddMission("m99.mis", "Mission 99"); // at the end, out of sight
    ASSERT_TRUE(WaitUntil([&] { return GridTitles().size() == 41; }));
    EXPECT_EQ(bar->value(), scroll);
    EXPECT_EQ(Window().SelIndex, 15);
    EXPECT_EQ(Grid().CurrentRow(), 15);
}

} // namespace
} // namespace kmfm::test
