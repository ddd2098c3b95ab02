// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Rename (F2) and Move to Trash (Delete) on real files: the dialog and the
// question, every refusal with its message and nothing changed, a file that
// appears while the rename happens, a real trash under a throwaway
// XDG_DATA_HOME, and the row that is selected afterwards.
#include "tests/ui/GridWindowFixture.h"

#include "platform/FileRename.h"
#include "tests/support/EnvVar.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFiles.h"
#include "widgets/FileQuestions.h"
#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;

// What a question showed before it was answered.
struct TSeenQuestion {
    bool shown{false};
    QString name;     // the edit box's text
    QString selected; // and what of it was selected
    QString text;     // all the labels' texts
    // A refused name: the dialog stayed open with this beside the field and
    // kept this in it (then the test cancelled it).
    bool stayed{false};
    QString refusal;
    QString kept;
    bool refusalWhole{false}; // every line of it has room
};

class FileActionsTest : public GridWindowTest {
protected:
    void TearDown() override
    {
        platform::SetBeforeRenameHookForTesting({});
        GridWindowTest::TearDown();
    }

    // Arms a zero timer that looks at the blocking question when it is up
    // and answers it: answer(question) does what the player does.
    std::shared_ptr<TSeenQuestion> Answer(std::function<void(QWidget*)> answer)
    {
        auto seen = std::make_shared<TSeenQuestion>();
        QTimer::singleShot(0, [seen, answer] {
            QWidget* question = QApplication::activeModalWidget();
            if (!question)
                return;
            seen->shown = true;
            if (auto* edit = question->findChild<QLineEdit*>(QString::fromLatin1(ui::NewNameEditName))) {
                seen->name = edit->text();
                seen->selected = edit->selectedText();
            }
            for (const QLabel* label : question->findChildren<QLabel*>())
                seen->text += label->text() + QLatin1Char('\n');
            answer(question);
        });
        return seen;
    }
    // F2 on the highlighted row, typing name and pressing Enter.
    std::shared_ptr<TSeenQuestion> Rename(int row, const QString& name)
    {
        Highlight(row);
        std::shared_ptr<TSeenQuestion> seen;
        seen = Answer([name, &seen](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(ui::NewNameEditName));
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
            if (!dialog->isVisible())
                return;
            seen->stayed = true;
            seen->kept = edit->text();
            const auto* error = dialog->findChild<QLabel*>(QString::fromLatin1(ui::RenameErrorName));
            seen->refusal = error && error->isVisible() ? error->text() : QString{};
            seen->refusalWhole = error && error->height() >= error->heightForWidth(error->width());
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        QTest::keyClick(&Grid(), Qt::Key_F2);
        WaitForRefresh();
        return seen;
    }
    // The row highlighted without a click, and the grid given the keyboard
    // (the offscreen platform does not activate the window again after a
    // dialog).
    void Highlight(int row)
    {
        Window().activateWindow();
        QApplication::setActiveWindow(&Window());
        Grid().setFocus();
        Grid().SelectRow(row);
    }
    std::vector<std::string> Files() const { return FolderEntries(MissionDir()); }
};

TEST_F(FileActionsTest, F2RenamesKeepingTheExtensionAndSelectsTheRenamedFile)
{
    AddMission("a.mis", "Alpha", "Briefing a");
    AddMission("Night Raid.mis", "Night Raid", "Briefing n");
    AddMission("z.mis", "Zulu", "Briefing z");
    ShowWindow();
    const std::string bytes = FileBytes(MissionDir() + "Night Raid.mis");
    const auto seen = Rename(1, QStringLiteral("Zz Dawn Patrol"));
    ASSERT_TRUE(seen->shown);
    // The name without its extension, all of it selected; the extension beside it.
    EXPECT_EQ(seen->name, QStringLiteral("Night Raid"));
    EXPECT_EQ(seen->selected, QStringLiteral("Night Raid"));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("\"Night Raid.mis\""))) << seen->text.toStdString();
    EXPECT_TRUE(seen->text.contains(QStringLiteral(".mis\n"))) << seen->text.toStdString();

    EXPECT_EQ(Files(), (std::vector<std::string>{"Zz Dawn Patrol.mis", "a.mis", "z.mis"}));
    EXPECT_EQ(FileBytes(MissionDir() + "Zz Dawn Patrol.mis"), bytes);
    EXPECT_TRUE(errors_.isEmpty());
    // Listed in file-name order, so it moved to the end; the renamed file is
    // selected and shown there.
    EXPECT_EQ(GridTitles(), (QStringList{"Alpha", "Zulu", "Night Raid"}));
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("Zz Dawn Patrol.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing n"));
}

// A refused name is said beside the field, and the dialog stays open with
// what was typed, to be mended or cancelled; nothing changes meanwhile.
TEST_F(FileActionsTest, ARefusedNameIsSaidBesideTheFieldAndWhatWasTypedStays)
{
    AddMission("a.mis", "Alpha");
    AddMission("b.mis", "Bravo", "Briefing b");
    ShowWindow();
    struct TCase {
        QString typed;
        std::string message;
    };
    const std::vector<TCase> cases{
        {QStringLiteral("x/y"), "Cannot rename \"b.mis\": a name cannot contain \"/\"."},
        {QStringLiteral("x") + QChar{0} + QStringLiteral("y"),
         "Cannot rename \"b.mis\": a name cannot contain a NUL character."},
        {QStringLiteral("a"), "Cannot rename \"b.mis\" to \"a.mis\": a file of that name already exists."},
        {QString(300, QLatin1Char('n')),
         "Cannot rename \"b.mis\" to \"" + std::string(300, 'n') + ".mis\": File name too long."},
        // Pasted control characters are refused as an addition refuses them.
        {QStringLiteral("x\ny"), "Cannot rename \"b.mis\": a name cannot contain control characters."},
        {QStringLiteral("x") + QChar{1}, "Cannot rename \"b.mis\": a name cannot contain control characters."},
        {QStringLiteral("a\tb"), "Cannot rename \"b.mis\": a name cannot contain control characters."},
        {QStringLiteral("del") + QChar{127}, "Cannot rename \"b.mis\": a name cannot contain control characters."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.message);
        errors_.clear();
        const auto seen = Rename(1, c.typed);
        EXPECT_TRUE(seen->shown);
        EXPECT_TRUE(seen->stayed);
        EXPECT_EQ(seen->kept, c.typed);
        EXPECT_EQ(seen->refusal.toStdString(), c.message);
        EXPECT_TRUE(seen->refusalWhole) << "the refusal is cut";
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
        EXPECT_EQ(Files(), (std::vector<std::string>{"a.mis", "b.mis"}));
        EXPECT_EQ(Text("lblFileName"), QStringLiteral("b.mis"));
    }

    // Mended in the same dialog: the second name is taken.
    Highlight(1);
    Answer([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(ui::NewNameEditName));
        edit->setText(QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_Return);
        // For a person to look at: the refusal under the name it is about.
        const fs::path shots = fs::path{BinDir()} / ".." / "screenshots" / "rename";
        fs::create_directories(shots);
        dialog->grab().save(QString::fromStdString((shots / "refused-name.png").string()));
        edit->setText(QStringLiteral("c"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(&Grid(), Qt::Key_F2);
    WaitForRefresh();
    EXPECT_EQ(Files(), (std::vector<std::string>{"a.mis", "c.mis"}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
}

// OK waits for a name: with the field empty (or only blanks) it is disabled
// and Enter leaves the dialog open.
TEST_F(FileActionsTest, OkIsDisabledForAnEmptyName)
{
    AddMission("b.mis", "Bravo");
    ShowWindow();
    for (const QString& typed : {QString{}, QStringLiteral("   ")}) {
        SCOPED_TRACE(typed.toStdString());
        bool okEnabled = true;
        bool stayed = false;
        bool okAgain = false;
        Highlight(0);
        Answer([&](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(ui::NewNameEditName));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            edit->setText(typed);
            okEnabled = buttons->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(edit, Qt::Key_Return);
            stayed = dialog->isVisible();
            edit->setText(QStringLiteral("b2"));
            okAgain = buttons->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        QTest::keyClick(&Grid(), Qt::Key_F2);
        EXPECT_FALSE(okEnabled);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(okAgain);
        EXPECT_EQ(Files(), std::vector<std::string>{"b.mis"});
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
    }
}

// A name whose bytes are not UTF-8 is shown with stand-in characters; F2
// and Enter keep its own bytes, and a name the player types replaces them.
TEST_F(FileActionsTest, ANameThatIsNotUtf8KeepsItsBytesUnlessThePlayerChangesIt)
{
    const std::string latin = "caf\xE9.mis";
    AddMission(latin, "Cafe");
    ShowWindow();
    Highlight(0);
    Answer([](QWidget* dialog) {
        QTest::keyClick(dialog->findChild<QLineEdit*>(QString::fromLatin1(ui::NewNameEditName)), Qt::Key_Return);
    });
    QTest::keyClick(&Grid(), Qt::Key_F2);
    WaitForRefresh();
    EXPECT_EQ(Files(), std::vector<std::string>{latin});
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();

    Rename(0, QStringLiteral("caf\u00e9 au lait"));
    EXPECT_EQ(Files(), std::vector<std::string>{"caf\xC3\xA9 au lait.mis"});
}

TEST_F(FileActionsTest, AFileThatAppearsOrVanishesDuringTheRenameIsNeverReplaced)
{
    AddMission("a.mis", "Alpha");
    AddMission("b.mis", "Bravo");
    ShowWindow();
    // The name is free when looked at; a download lands under it just before
    // the rename itself.
    platform::SetBeforeRenameHookForTesting([this] { temp_.Write("missions/new.mis", "arrived meanwhile"); });
    EXPECT_EQ(Rename(1, QStringLiteral("new"))->refusal.toStdString(),
              "Cannot rename \"b.mis\" to \"new.mis\": a file of that name already exists.");
    EXPECT_EQ(FileBytes(MissionDir() + "new.mis"), "arrived meanwhile");
    EXPECT_TRUE(fs::exists(MissionDir() + "b.mis"));
    platform::SetBeforeRenameHookForTesting({});

    // The file itself goes while the dialog is up.
    errors_.clear();
    Highlight(1);
    QString refusal;
    Answer([this, &refusal](QWidget* dialog) {
        fs::remove(MissionDir() + "b.mis");
        dialog->findChild<QLineEdit*>(QString::fromLatin1(ui::NewNameEditName))->setText(QStringLiteral("c"));
        static_cast<QDialog*>(dialog)->accept();
        refusal = dialog->findChild<QLabel*>(QString::fromLatin1(ui::RenameErrorName))->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(&Grid(), Qt::Key_F2);
    EXPECT_EQ(refusal.toStdString(), "Cannot rename \"b.mis\": the file is no longer in " + MissionDir() + ".");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
    EXPECT_FALSE(fs::exists(MissionDir() + "c.mis"));
}

TEST_F(FileActionsTest, CancelAndTheSameNameChangeNothing)
{
    AddMission("a.mis", "Alpha");
    ShowWindow();
    Highlight(0);
    const auto seen = Answer([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QTest::keyClick(&Grid(), Qt::Key_F2);
    EXPECT_TRUE(seen->shown);
    Rename(0, QStringLiteral("a"));
    EXPECT_EQ(Files(), std::vector<std::string>{"a.mis"});
    EXPECT_TRUE(errors_.isEmpty());
}

class TrashActionTest : public FileActionsTest {
protected:
    TEnvVar home_{"HOME", temp_.Dir() + "home"};
    TEnvVar data_{"XDG_DATA_HOME", temp_.Dir() + "home/.local/share"};
    fs::path TrashFiles() const { return temp_.Path() / "home/.local/share/Trash/files"; }
};

TEST_F(TrashActionTest, DeleteTrashesTheFileAndSelectsTheRowAtItsPlace)
{
    AddMissions(3);
    ShowWindow();
    // Delete in the briefing is the briefing's own.
    Find<QPlainTextEdit>("memBriefing").setFocus();
    QTest::keyClick(&Find<QPlainTextEdit>("memBriefing"), Qt::Key_Delete);
    EXPECT_EQ(Files().size(), 3u);

    struct TStep {
        int row;
        const char* trashed;
        QStringList left;
        int selected; // -1: the not-found state
    };
    const TStep steps[] = {
        {1, "m01.mis", {"Mission 00", "Mission 02"}, 1}, // the row now at its place
        {1, "m02.mis", {"Mission 00"}, 0},               // the new last row
        {0, "m00.mis", {}, -1},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.trashed);
        Highlight(step.row);
        QTest::keyClick(&Grid(), Qt::Key_Delete);
        WaitForRefresh();
        EXPECT_FALSE(fs::exists(MissionDir() + step.trashed));
        EXPECT_TRUE(fs::exists(TrashFiles() / step.trashed));
        if (step.selected < 0) {
            EXPECT_FALSE(Find<QLabel>("lblMFileNotFound").isHidden());
            continue;
        }
        EXPECT_EQ(GridTitles(), step.left);
        EXPECT_EQ(Window().SelIndex, step.selected);
        EXPECT_EQ(Grid().CurrentRow(), step.selected);
        EXPECT_EQ(Text("lblFileName").toStdString(), FolderEntries(MissionDir()).at(std::size_t(step.selected)));
    }
    EXPECT_TRUE(errors_.isEmpty());
}

// A rename or a trash shows the list at once, from the list on show: no
// read of the folder starts, and what is shown is what a new read shows,
// in the order chosen (ties among equal titles in file-name order).
TEST_F(TrashActionTest, ARenameOrATrashShowsWhatANewReadShowsWithoutReadingTheFolder)
{
    AddMission("a.mis", "Patrol", "Briefing a");
    AddMission("b.mis", "Escort", "Briefing b");
    AddMission("c.mis", "Patrol", "Briefing c");
    AddMission("d.mis", "Attack", "Briefing d");
    AddMission("e.mis", "Patrol", "Briefing e");
    ShowWindow();
    Window().SetSortOrder(TSortKey::Title);
    while (Window().Sorting())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    int reads = 0;
    QObject::connect(&Window(), &ui::TfrmMisList::RefreshStarted, [&reads] { ++reads; });
    const auto files = [this] {
        std::vector<std::string> names;
        for (int r = 0; r < Window().MisCount; ++r)
            names.emplace_back(Window().MisTable()[static_cast<std::size_t>(r)].FileName);
        return names;
    };
    struct TStep {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> rows; // as listed afterwards
        int selected;
        const char* briefing;
    };
    const TStep steps[] = {
        // Attack, Escort, then the three Patrols by file name: "0e" now
        // sorts first among them, "zz" last.
        {"rename e to 0e",
         [this] { Rename(4, QStringLiteral("0e")); },
         {"d.mis", "b.mis", "0e.mis", "a.mis", "c.mis"},
         2,
         "Briefing e"},
        {"rename a to zz",
         [this] { Rename(3, QStringLiteral("zz")); },
         {"d.mis", "b.mis", "0e.mis", "c.mis", "zz.mis"},
         4,
         "Briefing a"},
        {"trash the middle Patrol",
         [this] {
             Highlight(3);
             QTest::keyClick(&Grid(), Qt::Key_Delete);
         },
         {"d.mis", "b.mis", "0e.mis", "zz.mis"},
         3,
         "Briefing a"},
        {"trash the last row",
         [this] {
             Highlight(3);
             QTest::keyClick(&Grid(), Qt::Key_Delete);
         },
         {"d.mis", "b.mis", "0e.mis"},
         2,
         "Briefing e"},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(reads, 0);
        EXPECT_FALSE(Window().Refreshing());
        EXPECT_EQ(files(), step.rows);
        EXPECT_EQ(Window().SelIndex, step.selected);
        EXPECT_EQ(Grid().CurrentRow(), step.selected);
        EXPECT_EQ(Text("lblFileName").toStdString(), step.rows.at(static_cast<std::size_t>(step.selected)));
        EXPECT_EQ(Briefing().toStdString(), step.briefing);
    }
    // A new read of the folder shows the same.
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(files(), steps[3].rows);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();

    // The last file of all: the not-found state, as after a read.
    for (int i = 0; i < 3; ++i) {
        Highlight(0);
        QTest::keyClick(&Grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(Window().MisCount, 0);
    EXPECT_FALSE(Find<QLabel>("lblMFileNotFound").isHidden());
    EXPECT_TRUE(Grid().isHidden());
}

TEST_F(TrashActionTest, WithoutATrashOnlyThePlayersAnswerDeletes)
{
    // The home lies on the missions' own file system, so theirs is the home
    // trash, and that cannot be made under a plain file.
    fs::create_directories(temp_.Path() / "home");
    temp_.Write("blocker", "");
    data_.Set(temp_.Dir() + "blocker/share");
    AddMissions(2);
    ShowWindow();
    const QString path = QString::fromStdString(MissionDir() + "m00.mis");
    Highlight(0);
    auto seen = Answer([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    WaitForRefresh();
    ASSERT_TRUE(seen->shown);
    EXPECT_TRUE(seen->text.contains(path)) << seen->text.toStdString();
    EXPECT_EQ(Files().size(), 2u);
    // Enter takes the default: Keep.
    Highlight(0);
    seen = Answer([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    WaitForRefresh();
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(Files().size(), 2u);

    seen = Answer([](QWidget* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Delete Permanently"))
                button->click();
    });
    Highlight(0);
    QTest::keyClick(&Grid(), Qt::Key_Delete);
    WaitForRefresh();
    EXPECT_EQ(Files(), std::vector<std::string>{"m01.mis"});
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("m01.mis"));
    EXPECT_TRUE(errors_.isEmpty());
}

} // namespace
} // namespace kmfm::test
