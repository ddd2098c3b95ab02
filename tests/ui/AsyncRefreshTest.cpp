// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The refresh off the user-interface thread: the first one after the first
// paint, the window's state while a scan runs, one refresh replacing another,
// a dialog opened or confirmed while a scan runs, an order chosen while a
// scan runs, and Exit meanwhile.
#include "tests/support/RefusedThreads.h"
#include "tests/ui/MainWindowFixture.h"

#include "catalogue/Catalogue.h"
#include "ui/UDirBox.h"
#include "ui/UFilterSelection.h"
#include "widgets/MisListGrid.h"
#include "widgets/TBitBtn.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

class AsyncRefreshTest : public MainWindowTest {
protected:
    // The windows, without waiting for the first refresh.
    ui::TfrmMisList& CreateOnly()
    {
        forms_ = std::make_unique<ui::TFormSet>(shellOpener_, errorSink_);
        return *MisListForm();
    }

    // What the window looked like when each scan started, and how many
    // refreshes ended and how.
    struct TWatch {
        int started{0};
        QList<bool> finished;
        bool busyCursor{false};
        bool startEnabled{true};
        bool gridWaiting{false};
    };
    void Watch(TWatch& watch)
    {
        ui::TfrmMisList& w = Window();
        QObject::connect(&w, &ui::TfrmMisList::RefreshStarted, &w, [&watch, this] {
            ++watch.started;
            watch.busyCursor =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            watch.startEnabled = Find<ui::TBitBtn>("bbtnStartMission").isEnabled();
            watch.gridWaiting = Find<ui::TMisListGrid>("sgrdMisList").Waiting();
        });
        QObject::connect(&w, &ui::TfrmMisList::RefreshFinished, &w,
                         [&watch](bool ok) { watch.finished.push_back(ok); });
    }

    // n missions m000.mis ... whose titles run the other way (T000 is the
    // last file), so that the title order is the file-name order turned round.
    void AddReversed(int n) const
    {
        for (int i = 0; i < n; ++i) {
            char name[16];
            char title[16];
            std::snprintf(name, sizeof name, "m%03d.mis", i);
            std::snprintf(title, sizeof title, "T%03d", n - 1 - i);
            AddMission(name, title, std::string{"Briefing "} + title);
        }
    }
    void ClickRow(int row)
    {
        auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
        grid.scrollTo(grid.model()->index(row, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 1)).center());
    }

    std::string OtherDir() const
    {
        fs::create_directories(temp_.Dir() + "other");
        return temp_.Dir() + "other/";
    }
};

TEST_F(AsyncRefreshTest, TheWindowAppearsWithItsEmptyRowsAndTheScanFollowsTheFirstPaint)
{
    AddMissions(3);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = CreateOnly();
    TWatch watch;
    Watch(watch);

    // Before the first paint: the place is known, the grid shows the layout's
    // 12 rows without text, and nothing has been scanned.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(w.X, (screen.width() - 800) / 2);
    EXPECT_EQ(w.Y, (screen.height() - 600) / 2);
    EXPECT_TRUE(w.Refreshing());
    EXPECT_EQ(GridTitles(), QStringList(12, QString{}));
    EXPECT_EQ(watch.started, 0);

    w.Show();
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished.size(), 1, 30000);
    EXPECT_EQ(watch.started, 1);
    EXPECT_TRUE(watch.finished[0]);
    // While the scan ran: the busy pointer, Start disabled, the grid waiting.
    EXPECT_TRUE(watch.busyCursor);
    EXPECT_FALSE(watch.startEnabled);
    EXPECT_TRUE(watch.gridWaiting);
    // Afterwards, all of it as the refresh leaves it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Find<ui::TBitBtn>("bbtnStartMission").isEnabled());
    EXPECT_FALSE(Find<ui::TMisListGrid>("sgrdMisList").Waiting());
    EXPECT_EQ(GridTitles(), (QStringList{"Mission 00", "Mission 01", "Mission 02"}));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 00"));
    EXPECT_EQ(w.MisCount, 3);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
}

TEST_F(AsyncRefreshTest, NothingActsOnTheListWhileAScanRuns)
{
    AddMissions(2);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    auto& start = Find<ui::TBitBtn>("bbtnStartMission");
    QAction* startItem = w.findChild<QAction*>(QStringLiteral("actStart"));
    ASSERT_NE(startItem, nullptr);

    w.sgrdMisList_SetInfo();
    ASSERT_TRUE(w.Refreshing());
    EXPECT_FALSE(start.isEnabled());
    EXPECT_FALSE(startItem->isEnabled());
    // A click on row 1 and a double-click do nothing until the list is there.
    const QPoint row1 = grid.visualRect(grid.model()->index(1, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, row1);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(w.SelIndex, 0);
    EXPECT_TRUE(opener_.Paths.isEmpty());

    WaitForRefresh();
    EXPECT_TRUE(start.isEnabled());
    EXPECT_TRUE(startItem->isEnabled());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, row1);
    EXPECT_EQ(w.SelIndex, 1);
}

TEST_F(AsyncRefreshTest, ARefreshReplacesTheOneStillScanningAndOnlyTheLastIsApplied)
{
    AddMissions(200);
    AddMission("x.mis", "Other", "Other briefing", OtherDir());
    WriteSettings(MissionDir());
    // The start-up scan, then the player's refresh of another folder before
    // the first has been applied; then two of the player's in a row.
    ui::TfrmMisList& w = CreateOnly();
    TWatch watch;
    Watch(watch);
    w.StartPendingRefresh();
    std::vector<bool> done;
    w.MissionPath = OtherDir();
    w.RequestRefresh(ui::TRefreshReason::Player, [&done](bool ok) { done.push_back(ok); });
    WaitForRefresh();
    EXPECT_EQ(watch.started, 2);
    ASSERT_EQ(watch.finished.size(), 1);
    EXPECT_TRUE(watch.finished[0]);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(GridTitles(), QStringList{"Other"});
    EXPECT_EQ(Briefing(), QStringLiteral("Other briefing"));

    w.MissionPath = MissionDir();
    w.RequestRefresh(ui::TRefreshReason::Player, [&done](bool ok) { done.push_back(ok); });
    w.MissionPath = OtherDir();
    w.RequestRefresh(ui::TRefreshReason::Player, [&done](bool ok) { done.push_back(ok); });
    WaitForRefresh();
    // The first request's done waits for the one that replaced it.
    EXPECT_EQ(watch.finished.size(), 2);
    EXPECT_EQ(done, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(GridTitles(), QStringList{"Other"});
    EXPECT_EQ(w.MisCount, 1);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
}

TEST_F(AsyncRefreshTest, AQuietUpdateWaitsForThePlayersRefreshAndThenRuns)
{
    AddMissions(2);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    TWatch watch;
    Watch(watch);
    w.sgrdMisList_SetInfo();
    AddMission("m99.mis", "Mission 99");
    w.RequestRefresh(ui::TRefreshReason::Quiet);
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished.size(), 2, 30000);
    WaitForRefresh();
    EXPECT_EQ(watch.started, 2);
    EXPECT_EQ(watch.finished, (QList<bool>{true, true}));
    EXPECT_EQ(GridTitles().size(), 3);
}

TEST_F(AsyncRefreshTest, ADialogOpenedWhileTheFirstScanRunsStaysAndItsOkWaitsForItsOwnRefresh)
{
    AddMissions(2);
    AddMission("t.trk", "Track", "Track briefing");
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = CreateOnly();
    w.Show();
    w.StartPendingRefresh();
    ASSERT_TRUE(w.Refreshing());
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnMisFileFilter"), Qt::LeftButton);
    ui::TfrmFilterSelection* dialog = FilterSelectionForm();
    ASSERT_TRUE(dialog->isVisible());

    // The first refresh is applied behind the open dialog, which it leaves
    // alone.
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), (QStringList{"Mission 00", "Mission 01"}));
    EXPECT_TRUE(dialog->isVisible());

    // OK: the dialog stays, its OK disabled, until the list of videos is there.
    QTest::mouseClick(dialog->rbtnVideoFiles, Qt::LeftButton, {}, QPoint{6, dialog->rbtnVideoFiles->height() / 2});
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_TRUE(w.Refreshing());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->btnOK->isEnabled());
    WaitForRefresh();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->btnOK->isEnabled());
    EXPECT_EQ(GridTitles(), QStringList{"Track"});
    EXPECT_EQ(Find<ui::TBitBtn>("bbtnStartMission").text(), QStringLiteral("Play Video"));
}

TEST_F(AsyncRefreshTest, ADirectoryOkThatFailsKeepsTheDialogOpenOnceTheScanHasEnded)
{
    AddMission("a.mis", "Alpha");
    AddMission("x.mis", "Other", "b", OtherDir());
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnCngMisDir"), Qt::LeftButton);
    ui::TfrmDirBox* dialog = DirBoxForm();
    ASSERT_TRUE(dialog->isVisible());
    dialog->SetDirectory(OtherDir());
    // Entry 0's briefing is gone by the time the list is filled.
    QObject::connect(&Find<ui::TMisListGrid>("sgrdMisList").Model(), &QAbstractItemModel::modelReset,
                     [this] { fs::remove(OtherDir() + "x.mis"); });
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->btnOK->isEnabled());
    WaitForRefresh();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("x.mis")) << errors_[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->btnOK->isEnabled());
    EXPECT_EQ(w.MissionPath, OtherDir());
}

// A system out of threads cannot start the scan: the refresh fails as one
// whose scan failed does, with the reason in the box, and what waited for it
// goes on (the dialog stays open with its OK usable, the window takes input).
TEST_F(AsyncRefreshTest, AFilterOkWhoseScanCannotStartFailsAndLeavesTheDialogUsable)
{
    AddMissions(2);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnMisFileFilter"), Qt::LeftButton);
    ui::TfrmFilterSelection* dialog = FilterSelectionForm();
    ASSERT_TRUE(dialog->isVisible());
    TWatch watch;
    Watch(watch);
    {
        const TRefusedThreads refused{0};
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        ASSERT_GT(refused.Refused(), 0);
    }
    WaitForRefresh();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QStringLiteral("Resource temporarily unavailable."));
    EXPECT_EQ(watch.finished, QList<bool>{false});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->btnOK->isEnabled());
    EXPECT_FALSE(Find<ui::TMisListGrid>("sgrdMisList").Waiting());
    EXPECT_EQ(GridTitles(), (QStringList{"Mission 00", "Mission 01"}));
    // The next OK, with threads to be had, refreshes and closes the dialog.
    QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    WaitForRefresh();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(errors_.size(), 1);
}

// However the order chosen meets the scan (its files still being read, or its
// thread done but its outcome not yet handed over), the list the scan fills
// comes in it.
TEST_F(AsyncRefreshTest, AnOrderChosenWhileAScanRunsIsTheOrderOfTheListItFills)
{
    AddReversed(300);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    const QStringList byName = GridTitles();
    QStringList byTitle = byName;
    std::reverse(byTitle.begin(), byTitle.end());
    ClickRow(5);
    ASSERT_EQ(Text("lblFileName"), QStringLiteral("m005.mis"));

    // The player's refresh: the list that waits for it is left as it is; the
    // new one comes sorted, with row 5 selected and entry 0 shown, as any
    // refresh leaves them.
    w.sgrdMisList_SetInfo();
    w.SetSortOrder(TSortKey::Title);
    EXPECT_FALSE(w.Sorting());
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), byTitle);
    EXPECT_EQ(w.SelIndex, 5);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m299.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing T000"));

    // A quiet update leaves the list usable: it is sorted at once, and the
    // update comes in the same order with the selected file still selected.
    ClickRow(5);
    ASSERT_EQ(Text("lblFileName"), QStringLiteral("m294.mis"));
    AddMission("m300.mis", "T-1", "Briefing T-1");
    w.RequestRefresh(ui::TRefreshReason::Quiet);
    w.SetSortOrder(TSortKey::FileName);
    EXPECT_TRUE(w.Sorting());
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), byName + QStringList{"T-1"});
    EXPECT_EQ(w.SelIndex, 294);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m294.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing T005"));

    // A refresh of the player's while the list is being sorted: the sort of
    // the list it replaces is dropped; the new list is in the order chosen.
    w.SetSortOrder(TSortKey::Title);
    ASSERT_TRUE(w.Sorting());
    w.sgrdMisList_SetInfo();
    EXPECT_FALSE(w.Sorting());
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), QStringList{"T-1"} + byTitle);
    EXPECT_EQ(w.SelIndex, 294);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m300.mis"));
    EXPECT_FALSE(Find<ui::TMisListGrid>("sgrdMisList").Waiting());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
}

// A system with a thread for the scan but none for the folder watch: the
// refresh is shown without a box (the folder goes unwatched, as one the kernel
// cannot watch), and a later refresh watches it.
TEST_F(AsyncRefreshTest, ARefreshWhoseFolderWatchGetsNoThreadEndsWithoutABox)
{
    AddMissions(2);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = CreateOnly();
    w.Show();
    QApplication::processEvents(); // the first paint, before threads run short
    {
        const TRefusedThreads refused{1};
        WaitForRefresh();
        ASSERT_GT(refused.Refused(), 0);
    }
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(GridTitles(), (QStringList{"Mission 00", "Mission 01"}));
    EXPECT_FALSE(w.WatchPending());

    w.sgrdMisList_SetInfo();
    WaitForRefresh();
    const QDeadlineTimer deadline{60000};
    auto waitUntil = [&](const std::function<bool()>& done) {
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    };
    ASSERT_TRUE(waitUntil([&] { return !w.WatchPending(); }));
    AddMission("m02.mis", "Mission 02");
    EXPECT_TRUE(waitUntil([&] { return GridTitles().size() == 3; }));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(AsyncRefreshTest, ExitWhileAScanRunsWritesTheSettingsAndEnds)
{
    AddMissions(300);
    WriteSettings(temp_.Dir());
    ui::TfrmMisList& w = Create();
    w.Show();
    w.MissionPath = MissionDir();
    w.sgrdMisList_SetInfo();
    ASSERT_TRUE(w.Refreshing());
    bool closed = false;
    QObject::connect(&w, &ui::TfrmMisList::Closed, [&closed] { closed = true; });
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    EXPECT_TRUE(closed);
    // The program ends with the scan still running: the windows go at once.
    forms_.reset();
    std::ifstream in{SettingsFile()};
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("MissionPath=" + MissionDir()), std::string::npos) << text.str();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AsyncRefreshTest, UnreadableFilesAmongManyReadInParallelAreNamedAsTheyAreListed)
{
    AddMissions(400);
    for (const char* broken : {"m07.mis", "m150.mis", "m399.mis"}) {
        tools::TMissionWriter cut;
        cut.Title("Broken").CutAt(30).Save(MissionDir() + broken);
    }
    WriteSettings(MissionDir());
    Create();
    EXPECT_EQ(GridTitles().size(), 397);
    ASSERT_EQ(errors_.size(), 1);
    const QStringList lines = errors_[0].split('\n');
    ASSERT_EQ(lines.size(), 4) << errors_[0].toStdString();
    EXPECT_EQ(lines[0], QString::fromStdString("3 files in " + MissionDir() + " could not be read:"));
    EXPECT_EQ(lines[1], QStringLiteral("m07.mis: Read beyond end of file"));
    EXPECT_EQ(lines[2], QStringLiteral("m150.mis: Read beyond end of file"));
    EXPECT_EQ(lines[3], QStringLiteral("m399.mis: Read beyond end of file."));
}

} // namespace
} // namespace kmfm::test
