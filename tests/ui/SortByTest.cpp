// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Sort By: the order applies to the list shown (sorted off the user-interface
// thread, the list waiting meanwhile) and to every later refresh, keeps the
// selected file selected, and is kept in its own section of the settings
// file, written by Exit with the rest of the file left byte for byte.
#include "tests/ui/MainWindowFixture.h"

#include "tests/support/TestFiles.h"
#include "widgets/MisListGrid.h"
#include "widgets/TBitBtn.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace kmfm::test {
namespace {

class SortByTest : public MainWindowTest {
protected:
    ui::TMisListGrid& Grid() { return Find<ui::TMisListGrid>("sgrdMisList"); }
    QAction* Order(const char* caption)
    {
        for (QAction* action : Find<QMenu>("mnuSortBy").actions())
            if (action->text() == QString::fromLatin1(caption))
                return action;
        throw std::runtime_error{std::string{"no order "} + caption};
    }
    QString Ticked()
    {
        for (QAction* action : Find<QMenu>("mnuSortBy").actions())
            if (action->isChecked())
                return action->text();
        return {};
    }
    // The file names of the rows, top to bottom.
    QStringList GridFiles()
    {
        QStringList names;
        for (std::size_t row = 0; row < Window().MisTable().size(); ++row)
            names << QString::fromStdString(std::string{Window().MisTable()[row].FileName});
        return names;
    }
    void AddThree()
    {
        AddMission("a.mis", "Zulu", "Briefing a");
        AddMission("b.mis", "alpha", "Briefing b");
        AddMission("c.mis", "Mike", "Briefing c");
    }
};

TEST_F(SortByTest, AnOrderAppliesAtOnceKeepsTheSelectedFileAndLastsThroughRefreshes)
{
    AddThree();
    WriteSettings(MissionDir());
    Create().Show();
    EXPECT_EQ(Ticked(), QStringLiteral("File Name"));
    EXPECT_EQ(GridTitles(), (QStringList{"Zulu", "alpha", "Mike"}));
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Home); // a.mis, the click event
    QTest::keyClick(&Grid(), Qt::Key_Down);
    QTest::keyClick(&Grid(), Qt::Key_Up);
    ASSERT_EQ(Window().SelIndex, 0);

    Order("Title")->trigger();
    EXPECT_EQ(Ticked(), QStringLiteral("Title"));
    // While it is sorted the list waits, as during a scan.
    EXPECT_TRUE(Window().Sorting());
    EXPECT_TRUE(Grid().Waiting());
    EXPECT_FALSE(Find<ui::TBitBtn>("bbtnStartMission").isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    WaitForRefresh();
    EXPECT_FALSE(Grid().Waiting());
    EXPECT_TRUE(Find<ui::TBitBtn>("bbtnStartMission").isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(GridTitles(), (QStringList{"alpha", "Mike", "Zulu"}));
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("a.mis"));

    AddMission("d.mis", "Bravo");
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), (QStringList{"alpha", "Bravo", "Mike", "Zulu"}));

    Order("File Name")->trigger();
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), (QStringList{"Zulu", "alpha", "Mike", "Bravo"}));
    // The refresh kept row 2 selected (Mike, c.mis); c.mis is selected again.
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("c.mis"));
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_TRUE(errors_.isEmpty());
}

// A refresh in another order than the file name's: the rows sorted without
// regard to letter case, equal titles in file-name order, entry 0's details
// and briefing, the selected row kept by its number, and the unreadable file
// named after the list is filled, the same in every refresh.
TEST_F(SortByTest, ARefreshInTitleOrderListsEqualTitlesInFileNameOrder)
{
    AddMission("d.mis", "alpha", "Briefing d");
    AddMission("b.mis", "Bravo", "Briefing b");
    AddMission("a.mis", "ALPHA", "Briefing a");
    AddMission("e.mis", "Alpha", "Briefing e");
    AddMission("c.mis", "bravo", "Briefing c");
    tools::TMissionWriter cut;
    cut.Title("Broken").CutAt(30).Save(MissionDir() + "f.mis");
    std::ofstream{SettingsFile(), std::ios::binary} << "[General]\nMissionPath=" << MissionDir()
                                                    << "\n[List]\nSortBy=title\n";
    Create().Show();
    const QStringList titles{"ALPHA", "alpha", "Alpha", "Bravo", "bravo"};
    const QStringList files{"a.mis", "d.mis", "e.mis", "b.mis", "c.mis"};
    EXPECT_EQ(Ticked(), QStringLiteral("Title"));
    EXPECT_EQ(GridTitles(), titles);
    EXPECT_EQ(GridFiles(), files);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("a.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing a"));
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("f.mis: Read beyond end of file")) << errors_[0].toStdString();

    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Home);
    QTest::keyClick(&Grid(), Qt::Key_Down);
    QTest::keyClick(&Grid(), Qt::Key_Down);
    ASSERT_EQ(Window().SelIndex, 2);
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), titles);
    EXPECT_EQ(GridFiles(), files);
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("a.mis"));
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing a"));
    EXPECT_EQ(errors_.size(), 2);
}

TEST_F(SortByTest, ExitKeepsTheOrderInItsOwnSectionAndTheRestOfTheFileAsItWas)
{
    AddThree();
    const std::string before = "; the player's own note\n[General]\nMissionPath=" + MissionDir() +
                               "\nOther=kept\n\n[Elsewhere]\nKey = spaced value\n";
    std::ofstream{SettingsFile(), std::ios::binary} << before;
    Create().Show();
    Order("Flight Time")->trigger();
    Order("Wing Size")->trigger();
    ASSERT_TRUE(Window().Sorting());
    // Only Exit writes: the file is untouched until then.
    EXPECT_EQ(FileBytes(SettingsFile()), before);
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    // A new section goes at the end, after a blank line.
    EXPECT_EQ(FileBytes(SettingsFile()), before + "\n[List]\nSortBy=wing-size\n");
    EXPECT_TRUE(errors_.isEmpty());

    // Exit came while the list was being sorted: the windows go at once and
    // give the pointer back.
    forms_.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next run reads it back; back to the default, the line says so.
    Create().Show();
    EXPECT_EQ(Ticked(), QStringLiteral("Wing Size"));
    Order("File Name")->trigger();
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    EXPECT_EQ(FileBytes(SettingsFile()), before + "\n[List]\nSortBy=file-name\n");
}

TEST_F(SortByTest, AStoredWordThisProgramDoesNotKnowMeansFileNameOrder)
{
    AddThree();
    std::ofstream{SettingsFile(), std::ios::binary} << "[General]\nMissionPath=" << MissionDir()
                                                    << "\n[List]\nSortBy=Title\n";
    Create().Show();
    EXPECT_EQ(Ticked(), QStringLiteral("File Name"));
    EXPECT_EQ(GridTitles(), (QStringList{"Zulu", "alpha", "Mike"}));
}

} // namespace
} // namespace kmfm::test
