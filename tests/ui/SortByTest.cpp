// Sort By: the order applies at once and to every later refresh, keeps the
// selected file selected, and is kept in its own section of the settings
// file, written by Exit with the rest of the file left byte for byte.
#include "tests/ui/MainWindowFixture.h"

#include "tests/support/TestFiles.h"
#include "widgets/MisListGrid.h"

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
    EXPECT_EQ(GridTitles(), (QStringList{"alpha", "Mike", "Zulu"}));
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Text("lblFileName"), QStringLiteral("a.mis"));

    AddMission("d.mis", "Bravo");
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), (QStringList{"alpha", "Bravo", "Mike", "Zulu"}));

    Order("File Name")->trigger();
    EXPECT_EQ(GridTitles(), (QStringList{"Zulu", "alpha", "Mike", "Bravo"}));
    EXPECT_TRUE(errors_.isEmpty());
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
    // Only Exit writes: the file is untouched until then.
    EXPECT_EQ(FileBytes(SettingsFile()), before);
    QTest::mouseClick(&Find<QPushButton>("btnExit"), Qt::LeftButton);
    // A new section goes at the end, after a blank line.
    EXPECT_EQ(FileBytes(SettingsFile()), before + "\n[List]\nSortBy=wing-size\n");
    EXPECT_TRUE(errors_.isEmpty());

    // The next run reads it back; back to the default, the line says so.
    forms_.reset();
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
