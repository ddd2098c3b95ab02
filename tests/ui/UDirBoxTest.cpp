// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The Mission Directory Selection dialog with the real main window: opening it,
// OK, the close box, and the folders it opens at.
#include "tests/support/InputProbe.h"
#include "tests/ui/FormsFixture.h"

#include "ui/UDirBox.h"
#include "ui/UMisList.h"
#include "widgets/TDirectoryListBox.h"
#include "widgets/TDriveComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace kmfm::test {
namespace {

namespace fs = std::filesystem;
using ui::TDirectoryListBox;

class DirBoxTest : public TFormsFixture {
protected:
    TDirectoryListBox* List() const { return Find<TDirectoryListBox>(DirBoxForm(), "dlbMisDir"); }

    void OpenDialog() const { Click(Find(MisListForm(), "bbtnCngMisDir")); }

    void OpenRow(const QString& text) const
    {
        TDirectoryListBox* list = List();
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
        QTest::keyClick(list, Qt::Key_Return);
    }

    void HighlightRow(const QString& text) const
    {
        TDirectoryListBox* list = List();
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    // Column 1 of the grid: the titles listed.
    static QStringList Titles()
    {
        QStringList titles;
        auto* grid = Find<QTableView>(MisListForm(), "sgrdMisList");
        if (!grid || !grid->model())
            return {QStringLiteral("<no grid>")};
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            titles << grid->model()->index(row, 1).data().toString();
        return titles;
    }

    static bool NotFoundShown()
    {
        auto* grid = Find(MisListForm(), "sgrdMisList");
        auto* label = Find(MisListForm(), "lblMFileNotFound");
        return grid && label && label->isVisible() && !grid->isVisible();
    }
};

TEST_F(DirBoxTest, TheChangeDirectoryButtonOpensTheDialogAtTheMissionPath)
{
    CreateForms(missions_ + "/");
    OpenDialog();
    EXPECT_TRUE(DirBoxForm()->isVisible());
    EXPECT_FALSE(TakesInput(MisListForm()));
    EXPECT_EQ(List()->Directory(), missions_);
    EXPECT_EQ(WorkingDirectory(), missions_);
    EXPECT_EQ(Find<ui::TDriveComboBox>(DirBoxForm(), "dcbMisDir")->Drive(), "/");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(DirBoxTest, OkTakesTheFolderLastOpenedNotTheOneHighlighted)
{
    CreateForms(missions_ + "/");
    EXPECT_EQ(Titles(), QStringList{"First Light"});
    OpenDialog();
    OpenRow("second");
    HighlightRow("inner");
    EXPECT_EQ(List()->Directory(), missions_ + "/second");

    Click(Find(DirBoxForm(), "btnOK"));
    EXPECT_EQ(MisListForm()->MissionPath, missions_ + "/second/");
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_TRUE(MisListForm()->isVisible());
    EXPECT_FALSE(DirBoxForm()->isVisible());
    // The list changed at once.
    EXPECT_EQ(Titles(), (QStringList{"Second Wave", "Third Wave"}));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(DirBoxTest, EnterPressesOnlyTheFocusedButtonAndEscapeDoesNothing)
{
    CreateForms(missions_ + "/");
    OpenDialog();
    OpenRow("second");
    auto* drives = Find(DirBoxForm(), "dcbMisDir");
    auto* ok = Find(DirBoxForm(), "btnOK");
    ASSERT_TRUE(drives && ok);

    // No default button and no cancel button.
    for (QWidget* target : {static_cast<QWidget*>(List()), drives, static_cast<QWidget*>(DirBoxForm())})
        QTest::keyClick(target, Qt::Key_Escape);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(drives, key);
    EXPECT_TRUE(DirBoxForm()->isVisible());
    EXPECT_FALSE(TakesInput(MisListForm()));
    EXPECT_EQ(MisListForm()->MissionPath, missions_ + "/");

    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    WaitForRefresh();
    EXPECT_FALSE(DirBoxForm()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_EQ(MisListForm()->MissionPath, missions_ + "/second/");
}

TEST_F(DirBoxTest, TheRootGivesAMissionPathEndingInTwoSeparators)
{
    CreateForms(missions_ + "/");
    OpenDialog();
    OpenRow("/");
    EXPECT_EQ(List()->Directory(), "/");
    Click(Find(DirBoxForm(), "btnOK"));
    EXPECT_EQ(MisListForm()->MissionPath, "//");
    EXPECT_FALSE(DirBoxForm()->isVisible());
}

TEST_F(DirBoxTest, TheCloseBoxKeepsTheMissionPathAndGivesTheMainWindowBack)
{
    CreateForms(missions_ + "/");
    OpenDialog();
    OpenRow("second");
    MisListForm()->hide();

    DirBoxForm()->close();
    EXPECT_FALSE(DirBoxForm()->isVisible());
    EXPECT_EQ(MisListForm()->MissionPath, missions_ + "/");
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_TRUE(MisListForm()->isVisible());
    EXPECT_EQ(Titles(), QStringList{"First Light"});
    // The working directory stays where the list last went.
    EXPECT_EQ(WorkingDirectory(), missions_ + "/second");

    // The next opening starts at the mission directory again.
    OpenDialog();
    EXPECT_EQ(List()->Directory(), missions_);
}

TEST_F(DirBoxTest, AFolderWithoutMissionsShowsTheNotFoundStateAtOnce)
{
    CreateForms(missions_ + "/");
    ASSERT_FALSE(NotFoundShown());
    OpenDialog();
    OpenRow("empty");
    Click(Find(DirBoxForm(), "btnOK"));
    EXPECT_EQ(MisListForm()->MissionPath, missions_ + "/empty/");
    EXPECT_TRUE(NotFoundShown());
    auto* start = Find(MisListForm(), "bbtnStartMission");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isEnabled());
}

TEST_F(DirBoxTest, ARefreshThatFailsOnOkShowsTheErrorAndTheDialogStays)
{
    CreateForms(missions_ + "/");
    OpenDialog();
    OpenRow("second");
    // The refresh loads the start button's picture again: without it, it raises.
    fs::remove(temp_.Path() / "Media" / "Misico.bmp");
    Click(Find(DirBoxForm(), "btnOK"));

    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains(QStringLiteral("Misico.bmp"))) << errors_.front().toStdString();
    EXPECT_TRUE(DirBoxForm()->isVisible());
    EXPECT_TRUE(TakesInput(MisListForm()));
    EXPECT_EQ(MisListForm()->MissionPath, missions_ + "/second/");
}

TEST_F(DirBoxTest, AMissionPathThatCannotBeEnteredOpensAtTheNearestFolderAbove)
{
    temp_.Write("missions/plain.txt", "a file, not a folder");
    struct Case {
        std::string missionPath;
        std::string opensAt;
    };
    const Case cases[] = {
        {missions_ + "/gone/", missions_},
        {missions_ + "/gone/deeper/still/", missions_},
        {missions_ + "/plain.txt/", missions_},
        {missions_ + "/second/inner/", missions_ + "/second/inner"},
        // An empty value in the settings file: the list stays where it was.
        {"", missions_ + "/second/inner"},
    };
    CreateForms(missions_ + "/");
    for (const Case& c : cases) {
        DirBoxForm()->close();
        MisListForm()->MissionPath = c.missionPath;
        OpenDialog();
        EXPECT_TRUE(DirBoxForm()->isVisible()) << c.missionPath;
        EXPECT_FALSE(TakesInput(MisListForm())) << c.missionPath;
        EXPECT_EQ(List()->Directory(), c.opensAt) << c.missionPath;
        EXPECT_EQ(WorkingDirectory(), c.opensAt) << c.missionPath;
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(DirBoxTest, ReopeningOnTheSameFolderShowsFoldersMadeMeanwhile)
{
    CreateForms(missions_ + "/");
    OpenDialog();
    DirBoxForm()->close();
    MakeDir("missions/later");
    OpenDialog();
    EXPECT_FALSE(List()->findItems(QStringLiteral("later"), Qt::MatchExactly).isEmpty());
}

} // namespace
} // namespace kmfm::test
