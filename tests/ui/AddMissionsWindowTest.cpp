// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Adding missions through the main window: a drop of local files (the real
// drag-and-drop events), the clash question, the progress dialog and its
// Cancel, the one report box, the refresh that selects the first added file,
// and a mission directory that takes no file.
#include "tests/support/Archives.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/AddWindowFixture.h"
#include "tests/ui/ModalBoxWait.h"
#include "ui/MissionAdder.h"
#include "widgets/MisListGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <utility>

namespace fs = std::filesystem;

namespace kmfm::test {
namespace {

using AddMissionsWindowTest = TAddWindowFixture;

TEST_F(AddMissionsWindowTest, ADropOfLocalFilesAddsThemAndSelectsTheFirstTheListShows)
{
    AddMissions(2);
    Show();
    const std::string archive = sources_.Path().string() + "/pack.zip";
    WriteArchive(archive, "zip", "", {{"pack/Zulu.mis", MissionBytes("Zulu")}, {"pack/notes.txt", "x"}});

    // One file of each sort: a mission, an archive holding a mission and a text, and a file that
    // is of no use.
    ASSERT_TRUE(
        Drop({Local(Source("Alpha.mis", MissionBytes("Alpha"))), Local(archive), Local(Source("readme.txt", "text"))}));
    WaitUntilDone();

    EXPECT_TRUE(fs::exists(MissionDir() + "Alpha.mis"));
    EXPECT_TRUE(fs::exists(MissionDir() + "Zulu.mis"));
    // The two missions there before, Alpha, and Zulu out of the archive. Zulu lands directly in
    // the mission directory, without its folder "pack".
    EXPECT_EQ(GridTitles().size(), 4);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("Alpha.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Brief of Alpha"));
    // The highlighted row and the window's own index must name the same entry after the refresh.
    EXPECT_EQ(Find<ui::TMisListGrid>("sgrdMisList").CurrentRow(), Window().SelIndex);
    // Only readme.txt counts as skipped: pack/notes.txt inside the archive is left out of the
    // report.
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_EQ(reports_[0], QStringLiteral("2 files added.\n\n1 file skipped:\nreadme.txt: not a mission, a "
                                          "recording or an archive"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
}

TEST_F(AddMissionsWindowTest, ACleanAdditionShowsNoBoxAndAHiddenOneIsNamed)
{
    Show();
    ASSERT_TRUE(Drop({Local(Source("One.mis", MissionBytes("One")))}));
    WaitUntilDone();
    EXPECT_TRUE(reports_.isEmpty());
    EXPECT_EQ(GridTitles(), QStringList{"One"});

    // The list shows missions: a recording is added but not shown.
    ASSERT_TRUE(Drop({Local(Source("Rec.trk", MissionBytes("Rec")))}));
    // The list has no new row to wait for here, so the file itself and the report show that the
    // recording was added.
    WaitUntilDone();
    EXPECT_TRUE(fs::exists(MissionDir() + "Rec.trk"));
    ASSERT_EQ(reports_.size(), 1);
    EXPECT_EQ(reports_[0], QStringLiteral("1 file added.\n\nAdded, but not shown with the current file kind and "
                                          "filter:\nRec.trk"));
}

TEST_F(AddMissionsWindowTest, OnlyLocalFilesAreAccepted)
{
    Show();
    const std::string local = Source("a.mis", MissionBytes("A"));
    EXPECT_FALSE(Drop({QUrl{QStringLiteral("https://example.invalid/a.mis")}}));
    // One remote address refuses the whole drop; the local file beside it is not added on its own.
    EXPECT_FALSE(Drop({Local(local), QUrl{QStringLiteral("sftp://host/b.mis")}}));
    EXPECT_FALSE(fs::exists(MissionDir() + "a.mis"));
    // Shows that the refusals above come from the addresses and not from a window with drops
    // switched off.
    EXPECT_TRUE(Window().acceptDrops());
}

// After an addition the highlighted row, SelIndex, the details, the briefing
// and Start all name one file, as after a click, also once the folder watch
// has seen the new files: whatever order the archive holds them in.
TEST_F(AddMissionsWindowTest, AfterAnAdditionTheRowTheDetailsAndStartAgree)
{
    for (const bool zipOneFirst : {true, false}) {
        SCOPED_TRACE(zipOneFirst ? "ZipOne.mis first in the archive" : "Hill412.mis first in the archive");
        fs::remove_all(MissionDir());
        fs::create_directories(MissionDir());
        AddMission("Recon.mis", "Recon", "Brief of Recon");
        Show();
        const std::string archive = sources_.Path().string() + "/both.zip";
        std::vector<TArchiveEntry> entries{{"Hill412.mis", MissionBytes("Hill412")},
                                           {"ZipOne.mis", MissionBytes("ZipOne")}};
        if (zipOneFirst)
            std::swap(entries[0], entries[1]);
        WriteArchive(archive, "zip", "", entries);
        ASSERT_TRUE(Drop({Local(archive)}));
        WaitUntilDone();
        // The folder watch's quiet refresh comes after its quiet period.
        QTest::qWait(1500);
        WaitUntilDone();

        auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
        ASSERT_EQ(GridTitles(), (QStringList{"Hill412", "Recon", "ZipOne"}));
        const int row = grid.CurrentRow();
        EXPECT_EQ(row, Window().SelIndex);
        ASSERT_GE(row, 0);
        const QString title = GridTitles()[row];
        EXPECT_NE(title, QStringLiteral("Recon")) << "an added file is selected";
        const std::string file = title.toStdString() + ".mis";
        EXPECT_EQ(Text("lblFileName").toStdString(), file);
        EXPECT_EQ(Briefing().toStdString(), "Brief of " + title.toStdString());
        EXPECT_EQ(Window().ShownMissionPath(), MissionDir() + file);
        opener_.Paths.clear();
        Window().findChild<QPushButton*>(QStringLiteral("bbtnStartMission"))->click();
        EXPECT_EQ(opener_.Paths.join("|").toStdString(), MissionDir() + file);
        EXPECT_TRUE(reports_.isEmpty()) << reports_.join("|").toStdString();
        forms_.reset();
    }
}

// The real question box: its three answers and the box for the rest.
TEST_F(AddMissionsWindowTest, AClashAsksWithTheRealBox)
{
    AddMission("Same.mis", "Old");
    Show();
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        WhenBoxIsUp(QStringLiteral("dlgAddClash"), [&](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            EXPECT_TRUE(box->checkBox() != nullptr);
            SaveShot(box, "clash-question.png");
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("Keep Both"))
                    button->click();
        });
    });
    ASSERT_TRUE(Drop({Local(Source("Same.mis", MissionBytes("New")))}));
    WaitUntilDone();
    // The style orders the buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Keep Both", "Replace", "Skip"}));
    EXPECT_TRUE(fs::exists(MissionDir() + "Same (2).mis"));
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("Same (2).mis"));
}

// The question is answered by the player's key in the active window, however
// long they take: the progress dialog waits while it is open and never takes
// the keyboard from it. Enter keeps both (never Replace), Escape skips; the
// rest of the addition goes on either way.
TEST_F(AddMissionsWindowTest, TheClashQuestionKeepsTheKeyboardAndEnterNeverReplaces)
{
    struct TCase {
        Qt::Key key;
        bool keptBoth;
    };
    const std::string fresh = MissionBytes("New");
    for (const TCase& c : {TCase{Qt::Key_Return, true}, TCase{Qt::Key_Enter, true}, TCase{Qt::Key_Escape, false}}) {
        SCOPED_TRACE(c.key);
        const std::string data = MakeDir("data-" + std::to_string(c.key));
        const TEnvVar xdg{"XDG_DATA_HOME", data};
        fs::remove_all(MissionDir());
        fs::create_directories(MissionDir());
        AddMission("Same.mis", "Old");
        const std::string old = FileBytes(MissionDir() + "Same.mis");
        Show();
        reports_.clear();
        // The clash comes first, the files after it keep the addition going
        // once it is answered.
        QList<QUrl> urls{Local(Source("Same.mis", fresh))};
        for (int i = 0; i < 24; ++i) {
            const std::string name = "After" + std::to_string(i);
            urls << Local(Source(name + ".mis", MissionBytes(name)));
        }
        bool asked = false;
        bool progressShownMeanwhile = false;
        QString activeWhenAnswered;
        bool stillOpen = false;
        WhenBoxIsUp(QStringLiteral("dlgAddClash"), [&](QMessageBox* box) {
            asked = true;
            // The player reads the question for longer than the progress
            // dialog's delay. On a loaded machine the first file may take
            // longer than that delay, and the dialog is up before the
            // question, which then opens over it: only a dialog that opens
            // while the question is up would take its keyboard.
            const auto progressUp = [this] {
                const auto* progress = Window().findChild<QProgressDialog*>(QStringLiteral("dlgAddProgress"));
                return progress && progress->isVisible();
            };
            const bool upBefore = progressUp();
            for (int waited = 0; waited < ui::AddProgressDelayMs + 500; waited += 50) {
                QTest::qWait(50);
                progressShownMeanwhile = progressShownMeanwhile || (!upBefore && progressUp());
            }
            QWidget* active = QApplication::activeModalWidget();
            activeWhenAnswered = active ? active->objectName() : QString{};
            // The key goes where the keyboard is.
            QWidget* keyboard = QApplication::focusWidget();
            QTest::keyClick(keyboard && keyboard->window() == active ? keyboard : active, c.key);
            // A question the key did not reach is closed, so the test ends.
            QTimer::singleShot(3000, box, [&, box] {
                stillOpen = true;
                box->reject();
            });
        });
        ASSERT_TRUE(Drop(urls));
        WaitUntilDone();
        EXPECT_TRUE(asked);
        EXPECT_FALSE(progressShownMeanwhile);
        EXPECT_EQ(activeWhenAnswered.toStdString(), "dlgAddClash");
        EXPECT_FALSE(stillOpen) << "the key did not answer the question";
        EXPECT_EQ(FileBytes(MissionDir() + "Same.mis"), old) << "the file that was there is kept";
        EXPECT_FALSE(fs::exists(data + "/Trash/files/Same.mis"));
        EXPECT_EQ(fs::exists(MissionDir() + "Same (2).mis"), c.keptBoth);
        for (int i = 0; i < 24; ++i)
            EXPECT_TRUE(fs::exists(MissionDir() + "After" + std::to_string(i) + ".mis")) << i;
        if (c.keptBoth) {
            EXPECT_TRUE(reports_.isEmpty()) << reports_.join("|").toStdString();
        } else {
            ASSERT_EQ(reports_.size(), 1);
            EXPECT_EQ(reports_[0].toStdString(), "24 files added.\n\n1 file skipped:\nSame.mis: a different file "
                                                 "named Same.mis is already there");
        }
        forms_.reset();
    }
}

// Qt takes a text whose first line holds a tag for markup unless told
// otherwise.
bool ShownAsItStands(const QLabel* label)
{
    // A label set to AutoText passes only while its present text does not look like markup:
    // "Same.mis" would pass, "<b>Bold</b>" would not. RichText fails whatever the text.
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Names and titles that look like markup, in the details and in the clash
// question, are shown with their angle brackets.
TEST_F(AddMissionsWindowTest, NamesAndTitlesThatLookLikeMarkupAreShownAsTheyStand)
{
    AddMission("<h1>Big.mis", "<b>Bold</b>");
    Show();
    for (const auto& [name, text] : {std::pair{"lblFileName", "<h1>Big.mis"}, std::pair{"lblMisName", "<b>Bold</b>"}}) {
        const QLabel* label = Window().findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), QString::fromLatin1(text)) << name;
        EXPECT_TRUE(ShownAsItStands(label)) << name;
    }
    bool boxShownAsItStands = false;
    QString boxText;
    WhenBoxIsUp(QStringLiteral("dlgAddClash"), [&](QMessageBox* box) {
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        boxText = label ? label->text() : QString{};
        boxShownAsItStands = label && ShownAsItStands(label);
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("Skip"))
                button->click();
    });
    ASSERT_TRUE(Drop({Local(Source("<h1>Big.mis", MissionBytes("Other")))}));
    WaitUntilDone();
    EXPECT_TRUE(boxText.contains(QStringLiteral("\"<h1>Big.mis\""))) << boxText.toStdString();
    EXPECT_TRUE(boxShownAsItStands);
}

// Replace puts the old file in the player's real Trash first.
TEST_F(AddMissionsWindowTest, ReplaceMovesTheOldFileToTheTrash)
{
    const std::string data = MakeDir("data");
    // Points the Trash at a temporary folder, so the Trash of whoever runs the tests is left
    // alone. It must stay in force until the addition has ended, hence the scope of the whole
    // test.
    const TEnvVar xdg{"XDG_DATA_HOME", data};
    AddMission("Same.mis", "Old");
    // Read before the drop, since afterwards these bytes are to be found only in the Trash.
    const std::string old = FileBytes(MissionDir() + "Same.mis");
    Show();
    prompts_.Answer = [](const QString&) { return TClashReply{TClashAnswer::Replace, false}; };
    const std::string fresh = MissionBytes("New");
    ASSERT_TRUE(Drop({Local(Source("Same.mis", fresh))}));
    WaitUntilDone();
    EXPECT_EQ(FileBytes(MissionDir() + "Same.mis"), fresh);
    // The Trash keeps the file under "files" and a record of where it came from under "info"; both
    // are needed to restore it.
    EXPECT_EQ(FileBytes(data + "/Trash/files/Same.mis"), old);
    EXPECT_TRUE(fs::exists(data + "/Trash/info/Same.mis.trashinfo"));
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(AddMissionsWindowTest, TheRealReportBox)
{
    Show();
    prompts_.RealReport = true;
    QString text;
    QMessageBox::Icon icon{};
    WhenBoxIsUp(QStringLiteral("dlgAddReport"), [&](QMessageBox* box) {
        text = box->text();
        icon = box->icon();
        SaveShot(box, "report.png");
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(Drop({Local(Source("ok.mis", MissionBytes("Ok"))), Local(Source("cut.mis", "short")),
                      Local(Source("photo.jpg", "jpeg"))}));
    WaitUntilDone();
    EXPECT_EQ(text, QStringLiteral("1 file added.\n\n2 files skipped:\ncut.mis: Read beyond end of file\nphoto.jpg: "
                                   "not a mission, a recording or an archive"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

// Said before anything is read, with the way out.
TEST_F(AddMissionsWindowTest, AMissionDirectoryThatTakesNoFileIsToldFirst)
{
    Show();
    Window().ChangeMissionPath(Root() + "/gone");
    // Drops whatever the change to a folder that does not exist reported, so that the count below
    // covers the action alone.
    errors_.clear();
    Window().findChild<QAction*>(QStringLiteral("actAddMissions"))->trigger();
    // Checked without waiting: the message must be out by the time trigger() returns.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(QStringLiteral("cannot be written (No such file or directory)")));
    EXPECT_TRUE(errors_[0].contains(QStringLiteral("Change Mission Directory...")));
    EXPECT_FALSE(Window().Adding());
}

TEST_F(AddMissionsWindowTest, AddMissionsIsInTheContextMenuWithCtrlO)
{
    AddMissions(1);
    Show();
    QAction* add = Window().findChild<QAction*>(QStringLiteral("actAddMissions"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->shortcut(), QKeySequence{Qt::CTRL | Qt::Key_O});
    // The item must be there for either value of the argument.
    EXPECT_TRUE(Window().ContextMenu().Actions(true).contains(add));
    EXPECT_TRUE(Window().ContextMenu().Actions(false).contains(add));
}

} // namespace
} // namespace kmfm::test
