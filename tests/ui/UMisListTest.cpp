// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The main window: creation sequence, the two display states, the details
// panel and briefing, errors, Start, Exit and the close box, layout.
#include "tests/support/EnvVar.h"
#include "tests/support/ErrorBoxProbe.h"
#include "tests/support/InputProbe.h"
#include "tests/ui/MainWindowFixture.h"

#include "app/ShellLauncher.h"
#include "catalogue/Catalogue.h"
#include "mission/TMission.h"
#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "widgets/ErrorBox.h"
#include "widgets/MisListGrid.h"
#include "widgets/Pictures.h"
#include "widgets/TBitBtn.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MainWindowTest, CreationReadsSettingsAndShowsTheListWithEntryZero)
{
    AddMission("b.mis", "  Bravo", "Second");
    AddMission("a.mis", "Alpha", "First line\r\nsecond line");
    AddMission("notes.txt", "Not listed");
    WriteSettings(MissionDir());

    ui::TfrmMisList& w = Create();

    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Korvane Mission File Manager"));
    EXPECT_EQ(w.MissionPath, MissionDir());
    EXPECT_EQ(w.ExeDir, ProgramDir());
    EXPECT_EQ(FileType, FileTypeMission);
    EXPECT_EQ(MisListForm()->MisCount, 2);
    EXPECT_EQ(GridTitles(), (QStringList{"Alpha", "Bravo"}));
    EXPECT_FALSE(Find<ui::TMisListGrid>("sgrdMisList").isHidden());
    EXPECT_TRUE(Find<QLabel>("lblMFileNotFound").isHidden());
    EXPECT_TRUE(Find<ui::TBitBtn>("bbtnStartMission").isEnabled());
    EXPECT_EQ(Find<ui::TBitBtn>("bbtnStartMission").text(), QStringLiteral("Start Mission"));
    EXPECT_EQ(Find<ui::TBitBtn>("bbtnMisFileFilter").text(), QStringLiteral("Mission File Filter..."));
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("a.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("First line\nsecond line"));
    EXPECT_EQ(w.SelIndex, 0);

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(w.X, (screen.width() - 800) / 2);
    EXPECT_EQ(w.Y, (screen.height() - 600) / 2);
}

TEST_F(MainWindowTest, FirstRunWithoutSettingsListsTheProgramFolder)
{
    AddMission("sample.mis", "Sample", "Brief.", ProgramDir());
    ui::TfrmMisList& w = Create();
    EXPECT_EQ(w.MissionPath, ProgramDir());
    EXPECT_EQ(GridTitles(), QStringList{"Sample"});
}

TEST_F(MainWindowTest, DetailsPanelShowsTheEntryFields)
{
    tools::TMissionWriter writer;
    tools::TFlight flight;
    flight.WingSize = 4;
    flight.MisType = 6;
    flight.Waypoints = {{0, 0, 333}, {640000, 0, 333}};
    writer.StartTime(1152000).Side(3).MisClass(4).Title("Night \xC9toile").Briefing("x").Flight(flight).Weather(true);
    writer.Save(MissionDir() + "d.mis");
    WriteSettings(MissionDir());
    Create();

    TMission independent;
    independent.Load(MissionDir() + "d.mis");
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("d.mis"));
    EXPECT_EQ(Text("lblMisName"), QString::fromUtf8("Night \xC3\x89toile"));
    EXPECT_EQ(Text("lblSide"), QStringLiteral("USA"));
    EXPECT_EQ(Text("lblMisClass"), QStringLiteral("General Mission"));
    EXPECT_EQ(Text("lblWingSize"), QStringLiteral("4"));
    EXPECT_EQ(Text("lblWeather"), QStringLiteral("Cloudy"));
    EXPECT_EQ(Text("lblStartTime"), QStringLiteral("20:00:00"));
    EXPECT_EQ(Text("lblFTime"), QString::number(independent.FTime) + QStringLiteral(" minutes (Approx.)"));

    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    const auto cell = [&](int column) { return grid.model()->index(0, column).data().toString(); };
    EXPECT_EQ(cell(2), QStringLiteral("4"));
    EXPECT_EQ(cell(4), QStringLiteral("Fighter Sweep"));
    EXPECT_EQ(cell(5), QString::number(independent.FTime) + QStringLiteral("min"));
    EXPECT_EQ(cell(6), QStringLiteral("d.mis"));
    EXPECT_EQ(cell(7), QStringLiteral("General Mission"));
    // A value label fits its text.
    EXPECT_GE(Find<QLabel>("lblFTime").width(), Find<QLabel>("lblFTime").sizeHint().width());
}

TEST_F(MainWindowTest, BriefingLineBreaksZeroByteAndCodePage)
{
    const struct {
        std::string stored;
        QString shown;
    } cases[] = {
        {"one\r\ntwo", "one\ntwo"},
        {"one\ntwo", "one\ntwo"},
        {"one\rtwo", "one\ntwo"},
        {"one\r\n\r\ntwo", "one\n\ntwo"},
        {std::string{"kept\0dropped", 12}, "kept"},
        {"\x80 5, caf\xE9", QString::fromUtf8("\xE2\x82\xAC 5, caf\xC3\xA9")},
    };
    WriteSettings(MissionDir());
    for (const auto& c : cases) {
        AddMission("a.mis", "A", c.stored);
        Create();
        EXPECT_EQ(Briefing(), c.shown) << c.stored;
        forms_.reset();
    }
}

TEST_F(MainWindowTest, EmptyFolderShowsTheNotFoundState)
{
    WriteSettings(MissionDir());
    Create();
    EXPECT_EQ(MisListForm()->MisCount, 0);
    EXPECT_TRUE(Find<ui::TMisListGrid>("sgrdMisList").isHidden());
    EXPECT_FALSE(Find<QLabel>("lblMFileNotFound").isHidden());
    EXPECT_EQ(Text("lblMFileNotFound"), QStringLiteral("Mission / Video File Not Found"));
    EXPECT_FALSE(Find<ui::TBitBtn>("bbtnStartMission").isEnabled());
    for (const char* value : {"lblFileName", "lblMisName", "lblSide", "lblMisClass", "lblWingSize", "lblWeather",
                              "lblStartTime", "lblFTime"})
        EXPECT_EQ(Text(value), QString{}) << value;
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing Text"));
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindowTest, RefreshSwitchesStatesAndFollowsTheFileKind)
{
    AddMission("a.mis", "Alpha", "Alpha briefing");
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    auto& start = Find<ui::TBitBtn>("bbtnStartMission");
    const QImage trkico = ui::LoadBitmapPicture(ProgramDir() + "Media/Trkico.bmp");
    const QImage misico = ui::LoadBitmapPicture(ProgramDir() + "Media/Misico.bmp");
    EXPECT_EQ(start.Glyph(), misico);

    // No track files: the not-found state, with the captions and picture of videos.
    FileType = FileTypeVideo;
    w.sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_FALSE(Find<QLabel>("lblMFileNotFound").isHidden());
    EXPECT_EQ(start.text(), QStringLiteral("Play Video"));
    EXPECT_EQ(Find<ui::TBitBtn>("bbtnMisFileFilter").text(), QStringLiteral("Video File Filter..."));
    EXPECT_EQ(start.Glyph(), trkico);
    EXPECT_EQ(start.NumGlyphs(), 2);
    EXPECT_EQ(Briefing(), QStringLiteral("Alpha briefing")); // kept
    // The grid keeps its rows while hidden.
    EXPECT_EQ(GridTitles(), QStringList{"Alpha"});

    AddMission("t.trk", "Track", "Track briefing");
    w.sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_TRUE(Find<QLabel>("lblMFileNotFound").isHidden());
    EXPECT_FALSE(Find<ui::TMisListGrid>("sgrdMisList").isHidden());
    EXPECT_TRUE(start.isEnabled());
    EXPECT_EQ(GridTitles(), QStringList{"Track"});
    EXPECT_EQ(Briefing(), QStringLiteral("Track briefing"));

    FileType = FileTypeMission;
    w.sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(start.text(), QStringLiteral("Start Mission"));
    EXPECT_EQ(start.Glyph(), misico);
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindowTest, UnreadableFilesShowOneErrorBoxAndTheRestIsListed)
{
    AddMission("a.mis", "Alpha");
    AddMission("c.mis", "Charlie");
    tools::TMissionWriter cut;
    cut.Title("Broken").CutAt(30).Save(MissionDir() + "b.mis");
    tools::TMissionWriter cut2;
    cut2.Title("Broken too").CutAt(50).Save(MissionDir() + "d.mis");
    WriteSettings(MissionDir());
    Create();

    EXPECT_EQ(GridTitles(), (QStringList{"Alpha", "Charlie"}));
    ASSERT_EQ(errors_.size(), 1);
    // How many, in which folder, then each file with its reason.
    const QStringList lines = errors_[0].split('\n');
    ASSERT_EQ(lines.size(), 3) << errors_[0].toStdString();
    EXPECT_EQ(lines[0], QString::fromStdString("2 files in " + MissionDir() + " could not be read:"));
    EXPECT_EQ(lines[1], QStringLiteral("b.mis: Read beyond end of file"));
    EXPECT_EQ(lines[2], QStringLiteral("d.mis: Read beyond end of file."));
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("a.mis"));
}

TEST_F(MainWindowTest, ARefreshReportsEverythingItFoundInOneBox)
{
    // Unreadable files, and then a failure that ends the refresh: the start
    // button's picture, or entry 0's briefing (its file removed while the
    // list is being filled).
    const struct {
        const char* name;
        const char* removed;
        bool duringFill;
    } cases[] = {
        {"button picture", "Trkico.bmp", false},
        {"briefing", "a.mis", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        FileType = FileTypeMission;
        AddMission("a.mis", "Alpha");
        AddMission("a.trk", "Alpha");
        for (const char* broken : {"b.mis", "b.trk"}) {
            tools::TMissionWriter cut;
            cut.Title("Broken").CutAt(30).Save(MissionDir() + broken);
        }
        WriteSettings(MissionDir());
        ui::TfrmMisList& w = Create();
        ASSERT_EQ(errors_.size(), 1) << errors_.join("|").toStdString();
        errors_.clear();

        QMetaObject::Connection removal;
        if (c.duringFill) {
            removal = QObject::connect(&Find<ui::TMisListGrid>("sgrdMisList").Model(), &QAbstractItemModel::modelReset,
                                       [&] { fs::remove(MissionDir() + c.removed); });
        } else {
            fs::rename(ProgramDir() + "Media/" + c.removed, temp_.Dir() + c.removed);
            FileType = FileTypeVideo;
        }
        w.sgrdMisList_SetInfo();
        WaitForRefresh();
        QObject::disconnect(removal);

        ASSERT_EQ(errors_.size(), 1) << errors_.join("|").toStdString();
        EXPECT_TRUE(errors_[0].contains(c.removed)) << errors_[0].toStdString();
        EXPECT_TRUE(errors_[0].contains(FileType == FileTypeVideo ? "b.trk: " : "b.mis: ")) << errors_[0].toStdString();
        forms_.reset();
        if (!c.duringFill)
            fs::rename(temp_.Dir() + c.removed, ProgramDir() + "Media/" + c.removed);
    }
}

TEST_F(MainWindowTest, ThousandsOfUnreadableFilesGiveABoxOfOrdinarySize)
{
    constexpr int unreadable = 2000;
    AddMission("a.mis", "Alpha");
    for (int i = 0; i < unreadable; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "bad%04d.mis", i);
        std::ofstream{MissionDir() + name} << "MIS"; // cut inside the header
    }
    WriteSettings(MissionDir());
    errorSink_ = nullptr; // the real box
    TSeenBox seen;
    InspectAndClose(seen);
    Create();

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title.toStdString(), "Korvane Mission File Manager ");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
    EXPECT_EQ(seen.okButtons, 1);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);
    EXPECT_TRUE(seen.text.endsWith('.')) << seen.text.toStdString();
    // The box and its OK button are on the screen, details open or not.
    EXPECT_TRUE(seen.screen.contains(seen.frame)) << seen.frame.height();
    EXPECT_TRUE(seen.screen.contains(seen.ok));
    EXPECT_TRUE(seen.screen.contains(seen.frameWithDetails)) << seen.frameWithDetails.height();

    // A short summary naming the count and the folder, the first few files.
    const QStringList lines = seen.text.split('\n');
    EXPECT_LE(lines.size(), 10) << seen.text.toStdString();
    EXPECT_EQ(lines[0], QString::fromStdString("2000 files in " + MissionDir() + " could not be read:"));
    EXPECT_EQ(lines[1], QStringLiteral("bad0000.mis: Read beyond end of file"));
    // Every file, in listing order, in the details area.
    const QStringList all = seen.details.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(all.size(), unreadable);
    EXPECT_EQ(all.front(), QStringLiteral("bad0000.mis: Read beyond end of file"));
    EXPECT_EQ(all.back(), QStringLiteral("bad1999.mis: Read beyond end of file"));
    EXPECT_EQ(GridTitles(), QStringList{"Alpha"});
}

TEST_F(MainWindowTest, PathsInMessagesHaveNoDoubledSeparator)
{
    AddMissions(2);
    tools::TMissionWriter cut;
    cut.Title("Broken").CutAt(30).Save(MissionDir() + "m05.mis");
    std::string withoutSeparator = MissionDir();
    withoutSeparator.pop_back();
    for (const std::string& setting : {MissionDir(), withoutSeparator}) {
        SCOPED_TRACE(setting);
        errors_.clear();
        WriteSettings(setting);
        Create();
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].contains(QString::fromStdString(" " + MissionDir() + " "))) << errors_[0].toStdString();

        // A briefing that cannot be loaded names its file.
        errors_.clear();
        fs::rename(MissionDir() + "m01.mis", MissionDir() + "away");
        auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 1)).center());
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].startsWith(QString::fromStdString(MissionDir() + "m01.mis: ")))
            << errors_[0].toStdString();
        fs::rename(MissionDir() + "away", MissionDir() + "m01.mis");
        forms_.reset();
    }
}

TEST_F(MainWindowTest, BriefingThatCannotBeLoadedAfterAClickIsShown)
{
    AddMissions(2);
    WriteSettings(MissionDir());
    Create();
    fs::remove(MissionDir() + "m01.mis");
    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 1)).center());
    // The details changed before the load failed; the briefing kept its text.
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m01.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 00"));
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("m01.mis")) << errors_[0].toStdString();
}

TEST_F(MainWindowTest, MissingPictureIsShownAndTheWindowStillOpens)
{
    // Pictures load in table order (times, then sides): the first missing
    // one ends the sequence and is the one named.
    const struct {
        std::vector<const char*> removed;
        const char* named;
    } cases[] = {
        {{"Ukraine.bmp"}, "Ukraine.bmp"},
        {{"Turkey.bmp", "Night.bmp"}, "Night.bmp"},
        {{"Unknown.bmp", "Duskclouds.bmp"}, "Duskclouds.bmp"},
    };
    AddMission("a.mis", "Alpha");
    WriteSettings(MissionDir());
    const fs::path media = fs::path{ProgramDir()} / "Media";
    const fs::path saved = fs::path{temp_.Dir()} / "saved";
    fs::create_directories(saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        errors_.clear();
        for (const char* file : c.removed)
            fs::rename(media / file, saved / file);
        ui::TfrmMisList& w = Create();

        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].contains(c.named)) << errors_[0].toStdString();
        for (const char* file : c.removed) {
            if (std::string_view{file} != c.named) {
                EXPECT_FALSE(errors_[0].contains(file)) << errors_[0].toStdString();
            }
        }
        // The steps before it were done; those after it were skipped: no
        // refresh, no position.
        EXPECT_EQ(w.MissionPath, MissionDir());
        EXPECT_EQ(w.ExeDir, ProgramDir());
        EXPECT_EQ(MisListForm()->MisCount, 0);
        EXPECT_EQ(Text("lblFileName"), QStringLiteral("__"));
        EXPECT_EQ(Text("lblMisName"), QStringLiteral("__"));
        EXPECT_EQ(GridTitles().size(), ui::InitialGridRows);
        EXPECT_EQ(w.X, 0);
        EXPECT_EQ(w.Y, 0);
        w.Show();
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 0));

        forms_.reset();
        for (const char* file : c.removed)
            fs::rename(saved / file, media / file);
    }
}

TEST_F(MainWindowTest, MissingButtonPictureEndsTheRefreshBeforeTheCaptions)
{
    AddMission("a.mis", "Alpha");
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    fs::remove(ProgramDir() + "Media/Trkico.bmp");
    FileType = FileTypeVideo;
    bool applied = true;
    QObject::connect(&w, &ui::TfrmMisList::RefreshFinished, &w, [&](bool ok) { applied = ok; });
    w.sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_FALSE(applied);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("Trkico.bmp")) << errors_[0].toStdString();
    EXPECT_EQ(Find<ui::TBitBtn>("bbtnStartMission").text(), QStringLiteral("Start Mission"));
    EXPECT_EQ(GridTitles(), QStringList{"Alpha"});
}

TEST_F(MainWindowTest, StartAndDoubleClickOpenTheSelectedFile)
{
    AddMissions(3);
    WriteSettings(MissionDir());
    Create();
    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    auto& start = Find<ui::TBitBtn>("bbtnStartMission");

    QTest::mouseClick(&start, Qt::LeftButton);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 1)).center());
    QTest::mouseClick(&start, Qt::LeftButton);
    start.setFocus();
    QTest::keyClick(&start, Qt::Key_Return); // Enter presses the focused button

    const QPoint row1 = grid.visualRect(grid.model()->index(1, 4)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, row1);
    // Below the last row: the entry selected before.
    const QPoint below{row1.x(), grid.visualRect(grid.model()->index(2, 4)).bottom() + 20};
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, below);
    // Only the left button's double-click starts: the right button's belongs
    // to the context menu, the middle one's to nothing.
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseDClick(grid.viewport(), other, {}, row1);
        QTest::mouseRelease(grid.viewport(), other, {}, row1);
    }

    const QString dir = QString::fromStdString(MissionDir());
    EXPECT_EQ(opener_.Paths,
              (QStringList{dir + "m00.mis", dir + "m02.mis", dir + "m02.mis", dir + "m01.mis", dir + "m01.mis"}));
    EXPECT_EQ(Window().SelIndex, 1);
}

// With no opener at all (no xdg-open, no wine), Start names the file in a
// message under the application title, and the window keeps working.
TEST_F(MainWindowTest, StartWithNothingToOpenTheFileSaysSoUnderTheApplicationTitle)
{
    AddMission("a b.mis", "Alpha");
    WriteSettings(MissionDir());
    Create().Show();
    opener_.PassOn = true;
    const TEnvVar path{"PATH", MissionDir()};
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnStartMission"), Qt::LeftButton);
    auto* box = Window().findChild<QMessageBox*>(QStringLiteral("msgOpenFailed"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromLatin1(ui::ApplicationTitle));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(MissionDir() + "a b.mis")));
    EXPECT_TRUE(TakesInput(&Window()));
    // Its button opens the Simulator window; the box stays for the player.
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnSimulator")), Qt::LeftButton);
    QWidget* simulator = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("frmSimulator"))
            simulator = top;
    ASSERT_NE(simulator, nullptr);
    EXPECT_TRUE(simulator->isVisible());
    box->close();
}

// A message that gives a command shows it shell-quoted, and Copy puts it on
// the clipboard without closing the box.
TEST_F(MainWindowTest, ACommandInAStartMessageIsQuotedAndCopied)
{
    AddMission("a b.mis", "Alpha");
    WriteSettings(MissionDir());
    const std::string program = MakeDir("Big Disk") + "/it's sim";
    std::ofstream{program} << "#!/bin/sh\nexit 3\n";
    fs::permissions(program, fs::perms::owner_all);
    const std::string data = MakeDir("data");
    std::ofstream{MakeDir("data/mime") + "/globs2"} << "50:application/x-korvane-mission:*.mis\n";
    std::ofstream{MakeDir("data/applications") + "/sim.desktop"}
        << "[Desktop Entry]\nType=Application\nName=Sim\nExec=\"" << program << "\" %f\n";
    std::ofstream{MakeDir("config") + "/mimeapps.list"}
        << "[Default Applications]\napplication/x-korvane-mission=sim.desktop\n";
    const TEnvVar dataHome{"XDG_DATA_HOME", data};
    const TEnvVar configHome{"XDG_CONFIG_HOME", Root() + "/config"};
    const TEnvVar winePrefix{"WINEPREFIX", nullptr};
    Create().Show();
    opener_.PassOn = true;
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnStartMission"), Qt::LeftButton);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (box = Window().findChild<QMessageBox*>(QStringLiteral("msgOpenFailed"))); },
                        10000));
    const QString command =
        QStringLiteral("'%1' '%2'")
            .arg(QString::fromStdString(program).replace(QStringLiteral("'"), QStringLiteral("'\\''")),
                 QString::fromStdString(MissionDir() + "a b.mis"));
    EXPECT_TRUE(
        box->text().contains(QStringLiteral("The program Sim could not open this file (it ended with status 3)")))
        << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(command)) << box->text().toStdString();
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok)) << "Enter dismisses it, not Copy";
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnCopyCommand")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), command);
    EXPECT_TRUE(box->isVisible());
    box->close();
}

TEST_F(MainWindowTest, PathWithoutFinalSeparatorStillOpensTheFile)
{
    AddMission("a.mis", "Alpha");
    std::string dir = MissionDir();
    dir.pop_back();
    WriteSettings(dir);
    Create();
    EXPECT_EQ(GridTitles(), QStringList{"Alpha"});
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnStartMission"), Qt::LeftButton);
    EXPECT_EQ(opener_.Paths, QStringList{QString::fromStdString(MissionDir() + "a.mis")});
}

TEST_F(MainWindowTest, RefreshKeepsSelIndexUnlessTheListGotShorter)
{
    AddMissions(5);
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 1)).center());
    ASSERT_EQ(w.SelIndex, 1);

    // A refresh shows entry 0 but leaves the row clicked, and raises no click.
    w.sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(w.SelIndex, 1);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m00.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 00"));

    // Clicked row 4 or row 3, then the list shrinks to three entries: past
    // SelIndex, or exactly SelIndex long.
    for (int clicked : {4, 3}) {
        SCOPED_TRACE(clicked);
        AddMissions(5);
        w.sgrdMisList_SetInfo();
        WaitForRefresh();
        opener_.Paths.clear();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(clicked, 1)).center());
        ASSERT_EQ(w.SelIndex, clicked);
        fs::remove(MissionDir() + "m03.mis");
        fs::remove(MissionDir() + "m04.mis");
        w.sgrdMisList_SetInfo();
        WaitForRefresh();
        // The current row moves to the new last row without a click (the
        // details and briefing still show entry 0); Start follows it.
        EXPECT_EQ(grid.CurrentRow(), 2);
        EXPECT_EQ(w.SelIndex, 2);
        EXPECT_EQ(Text("lblFileName"), QStringLiteral("m00.mis"));
        EXPECT_EQ(Briefing(), QStringLiteral("Briefing 00"));
        QTest::mouseClick(&Find<ui::TBitBtn>("bbtnStartMission"), Qt::LeftButton);
        EXPECT_EQ(opener_.Paths, QStringList{QString::fromStdString(MissionDir() + "m02.mis")});
    }
}

TEST_F(MainWindowTest, ExitWritesTheSettingsFileAndTheCloseBoxDoesNot)
{
    AddMission("a.mis", "Alpha", "b", ProgramDir());
    {
        ui::TfrmMisList& w = Create();
        w.Show();
        w.close();
        QApplication::processEvents();
        EXPECT_FALSE(fs::exists(SettingsFile()));
        forms_.reset();
    }
    ui::TfrmMisList& w = Create();
    w.MissionPath = MissionDir();
    w.Show();
    bool closed = false;
    QObject::connect(&w, &ui::TfrmMisList::Closed, [&closed] { closed = true; });
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(w.isVisible());
    const std::string settings = ReadAll(SettingsFile());
    EXPECT_NE(settings.find("[General]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("MissionPath=" + MissionDir()), std::string::npos) << settings;
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(MainWindowTest, ExitThatCannotWriteShowsTheErrorAndStaysOpen)
{
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    // A folder where the settings file should be: no write can replace it.
    fs::remove(SettingsFile());
    fs::create_directories(SettingsFile() + "/x");
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("kmfm.ini")) << errors_[0].toStdString();
    EXPECT_TRUE(w.isVisible());
}

// A directory whose name holds a line break cannot be kept in the settings
// file: Exit says so, keeps the old file and the window.
TEST_F(MainWindowTest, ExitWithALineBreakInTheDirectorySaysWhyAndStaysOpen)
{
    WriteSettings(MissionDir());
    const std::string before = ReadAll(SettingsFile());
    ui::TfrmMisList& w = Create();
    w.MissionPath = MissionDir() + "two\nlines/";
    w.Show();
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("line break")) << errors_[0].toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ReadAll(SettingsFile()), before);
}

TEST_F(MainWindowTest, ButtonsOpenTheirDialogs)
{
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QTest::mouseClick(&Find<QPushButton>("btnAbout"), Qt::LeftButton);
    EXPECT_TRUE(AboutForm()->isVisible());
    EXPECT_TRUE(TakesInput(&w));

    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnMisFileFilter"), Qt::LeftButton);
    EXPECT_TRUE(FilterSelectionForm()->isVisible());
    EXPECT_FALSE(TakesInput(&w));

    FilterSelectionForm()->close();
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnCngMisDir"), Qt::LeftButton);
    EXPECT_TRUE(DirBoxForm()->isVisible());
    EXPECT_FALSE(TakesInput(&w));
}

// The window manager still offers the close box of a window that waits for
// its dialog. Its request must not end the program under the dialog (main
// window) nor hand input back to the main window under a category dialog
// (Filter Setting), while the close box works again once the dialogs are gone.
TEST_F(MainWindowTest, WindowWaitingForItsDialogRefusesTheCloseBox)
{
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QTest::mouseClick(&Find<ui::TBitBtn>("bbtnMisFileFilter"), Qt::LeftButton);
    ASSERT_FALSE(TakesInput(&w));
    EXPECT_FALSE(CloseBoxAccepted(&w));
    EXPECT_TRUE(w.isVisible());

    auto* wingSize = FilterSelectionForm()->findChild<QPushButton*>(QStringLiteral("btnFWS"));
    ASSERT_NE(wingSize, nullptr);
    wingSize->setEnabled(true);
    QTest::mouseClick(wingSize, Qt::LeftButton);
    ASSERT_FALSE(TakesInput(FilterSelectionForm()));
    EXPECT_FALSE(CloseBoxAccepted(FilterSelectionForm()));
    EXPECT_TRUE(FilterSelectionForm()->isVisible());
    EXPECT_FALSE(TakesInput(&w)) << "the main window took input back under a dialog";

    EXPECT_TRUE(CloseBoxAccepted(WSForm()));
    EXPECT_TRUE(CloseBoxAccepted(FilterSelectionForm()));
    EXPECT_TRUE(TakesInput(&w));
    EXPECT_TRUE(CloseBoxAccepted(&w));
}

TEST_F(MainWindowTest, ControlsSitAtTheirPlacesWithTheirFonts)
{
    WriteSettings(MissionDir());
    Create();
    const struct {
        const char* name;
        QRect place;
        int fontPixels;
        bool italic;
        const char* caption;
    } table[] = {
        {"Label1", {288, 16, 229, 34}, 29, true, "Select A Mission"},
        {"sgrdMisList", {16, 56, 761, 207}, 12, false, nullptr},
        {"lblMFileNotFound", {190, 156, 425, 34}, 29, false, "Mission / Video File Not Found"},
        {"bbtnMisFileFilter", {16, 272, 249, 33}, 16, false, "Mission File Filter..."},
        {"bbtnStartMission", {272, 272, 249, 33}, 19, false, nullptr},
        {"bbtnCngMisDir", {528, 272, 249, 33}, 16, false, "Change Mission Directory..."},
        {"memBriefing", {16, 316, 449, 237}, 12, false, nullptr},
        {"Bevel1", {472, 316, 305, 205}, 13, false, nullptr},
        {"btnAbout", {472, 528, 153, 25}, 13, false, "About..."},
        {"btnExit", {632, 528, 145, 25}, 13, false, "Exit"},
        {"lblMisName", {560, 348, 209, 33}, 12, false, nullptr},
    };
    for (const auto& row : table) {
        auto& widget = Find<QWidget>(row.name);
        EXPECT_EQ(widget.geometry(), row.place) << row.name;
        EXPECT_EQ(widget.font().pixelSize(), row.fontPixels) << row.name;
        EXPECT_TRUE(widget.font().bold()) << row.name;
        EXPECT_EQ(widget.font().italic(), row.italic) << row.name;
        if (row.caption) {
            const QString text = widget.property("text").toString();
            EXPECT_EQ(text, QString::fromLatin1(row.caption)) << row.name;
        }
    }
    // The captions of the details panel: right-aligned ones end where their
    // values begin, the others start at their place.
    const struct {
        const char* name;
        const char* caption;
        QPoint at;
    } captions[] = {
        {"Label2", "Filename:", {499, 328}},   {"Label3", "Mission Title:", {479, 348}},
        {"Label4", "Side:", {533, 388}},       {"Label5", "Mission Class:", {478, 408}},
        {"Label6", "Wing Size:", {502, 428}},  {"Label7", "Weather:", {508, 448}},
        {"Label8", "Start Time:", {498, 468}}, {"Label9", "Flight Time:", {496, 488}},
    };
    for (const auto& c : captions) {
        auto& label = Find<QLabel>(c.name);
        EXPECT_EQ(label.text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(label.pos(), c.at) << c.name;
        EXPECT_EQ(label.font().pixelSize(), 12);
        EXPECT_LE(label.geometry().right(), 568) << c.name;
        EXPECT_GE(label.width(), label.sizeHint().width()) << c.name;
    }
    // The value labels: their places and font; each holds "__" until a
    // refresh fills it (the missing-picture case shows that state).
    const struct {
        const char* name;
        QPoint at;
    } values[] = {
        {"lblFileName", {560, 328}},  {"lblMisName", {560, 348}},  {"lblSide", {568, 388}},
        {"lblMisClass", {568, 408}},  {"lblWingSize", {568, 428}}, {"lblWeather", {568, 448}},
        {"lblStartTime", {568, 468}}, {"lblFTime", {568, 488}},
    };
    for (const auto& v : values) {
        auto& label = Find<QLabel>(v.name);
        EXPECT_EQ(label.pos(), v.at) << v.name;
        EXPECT_EQ(label.font().pixelSize(), 12) << v.name;
        EXPECT_TRUE(label.font().bold()) << v.name;
    }
    EXPECT_TRUE(Find<QLabel>("lblMisName").wordWrap());
    // Nothing clipped: the captions fit their places.
    for (const char* name : {"Label1", "lblMFileNotFound", "bbtnMisFileFilter", "bbtnStartMission", "bbtnCngMisDir",
                             "btnAbout", "btnExit"}) {
        auto& widget = Find<QWidget>(name);
        EXPECT_LE(widget.sizeHint().width(), widget.width()) << name;
        EXPECT_LE(widget.sizeHint().height(), widget.height()) << name;
    }
    auto& memo = Find<QPlainTextEdit>("memBriefing");
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(MainWindowTest, TabOrderFollowsTheList)
{
    AddMission("a.mis", "Alpha");
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QApplication::setActiveWindow(&w);
    const char* order[] = {"sgrdMisList",   "btnExit",          "btnAbout",          "memBriefing",
                           "bbtnCngMisDir", "bbtnStartMission", "bbtnMisFileFilter", "sgrdMisList"};
    Find<QWidget>(order[0]).setFocus();
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(order[i])) << i;
    }
}

TEST_F(MainWindowTest, WindowReturnsToItsPlaceAndSize)
{
    WriteSettings(MissionDir());
    ui::TfrmMisList& w = Create();
    w.Show();
    QApplication::processEvents();
    const QRect home{w.X, w.Y, 800, 600};
    EXPECT_EQ(w.frameGeometry(), home);

    w.move(w.X + 40, w.Y + 30);
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), home);

    w.resize(500, 400);
    Find<QPushButton>("btnExit").move(0, 0);
    w.update();
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), home);
    EXPECT_EQ(Find<QPushButton>("btnExit").pos(), QPoint(632, 528));

    w.showMaximized();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.frameGeometry(), home);
}

} // namespace
} // namespace kmfm::test
