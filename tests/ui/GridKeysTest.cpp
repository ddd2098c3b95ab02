// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The grid's keys beyond moving the highlight: letters typed find a title,
// Enter starts the highlighted row, F5 refreshes. Each move is a click event:
// SelIndex, the details and the briefing follow.
#include "catalogue/Catalogue.h"
#include "tests/ui/GridWindowFixture.h"

#include "widgets/MisListGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace kmfm::test {
namespace {

class GridKeysTest : public GridWindowTest {
protected:
    void TearDown() override
    {
        QApplication::setKeyboardInputInterval(savedInterval_);
        GridWindowTest::TearDown();
    }
    // Types text into the grid; a pause first ends the earlier typing.
    void Type(const char* text, bool pauseFirst = true)
    {
        if (pauseFirst)
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(&Grid(), QString::fromLatin1(text));
    }

    int savedInterval_{QApplication::keyboardInputInterval()};
};

TEST_F(GridKeysTest, TypingFindsTheNextTitleCaseInsensitivelyAndTheSameLetterCycles)
{
    // Listed by file name: a b c d e.
    AddMission("a.mis", "Alpha", "Briefing a");
    AddMission("b.mis", "bravo", "Briefing b");
    AddMission("c.mis", "Bravo Two", "Briefing c");
    AddMission("d.mis", "Charlie", "Briefing d");
    AddMission("e.mis", "  alpine", "Briefing e"); // leading blanks are not part of the title
    ShowWindow();
    QApplication::setKeyboardInputInterval(300);
    struct TStep {
        const char* typed;
        bool pauseFirst;
        int row;
    };
    const TStep steps[] = {
        {"b", true, 1},       {"b", false, 2}, {"b", false, 1}, // the same letter steps through B...
        {"A", true, 4},                                         // the next A after row 1, whatever its case
        {"a", true, 0},                                         // round past the end
        {"l", false, 0},      {"p", false, 0},                  // "alp" still fits the row it is on
        {"i", false, 4},                                        // "alpi" does not any more
        {"charlie", true, 3},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.typed);
        Type(step.typed, step.pauseFirst);
        EXPECT_EQ(Grid().CurrentRow(), step.row);
        EXPECT_EQ(Window().SelIndex, step.row);
        EXPECT_EQ(Text("lblFileName"), QString{QChar('a' + step.row)} + QStringLiteral(".mis"));
        EXPECT_EQ(Briefing(), QStringLiteral("Briefing ") + QChar('a' + step.row));
    }
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(GridKeysTest, TypingWithoutAMatchRaisesNoClick)
{
    AddMissions(3);
    ShowWindow();
    Grid().SelectRow(1);
    Window().SelIndex = -1;
    Type("z");  // no title starts with z
    Type("zz"); // nor cycles through z
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(Window().SelIndex, -1);
    // Shortcut letters are not typing.
    QTest::keyClick(&Grid(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Grid().CurrentRow(), 1);
}

TEST_F(GridKeysTest, EnterAndReturnClickTheHighlightedRowThenStartIt)
{
    AddMissions(4);
    ShowWindow();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        const int row = key == Qt::Key_Return ? 2 : 3;
        Grid().SelectRow(row); // highlighted without a click
        QTest::keyClick(&Grid(), key);
        EXPECT_EQ(Window().SelIndex, row);
        EXPECT_EQ(Text("lblFileName"), QString::asprintf("m%02d.mis", row));
        EXPECT_EQ(opener_.Paths.last(), QString::fromStdString(MissionDir()) + QString::asprintf("m%02d.mis", row));
    }
    EXPECT_EQ(opener_.Paths.size(), 2);
}

TEST_F(GridKeysTest, F5RefreshesAsTheDialogsDoInBothStates)
{
    AddMission("a.mis", "Alpha");
    ShowWindow();
    AddMission("b.mis", "Bravo");
    tools::TMissionWriter cut;
    cut.Title("Broken").CutAt(30).Save(MissionDir() + "c.mis");
    QTest::keyClick(&Grid(), Qt::Key_F5);
    WaitForRefresh();
    WaitForRefresh();
    EXPECT_EQ(GridTitles(), (QStringList{"Alpha", "Bravo"}));
    // The refresh reports what it could not read, as it always does.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].startsWith(QString::fromStdString("1 file in " + MissionDir()))) << errors_[0].toStdString();

    // With nothing to list the grid is hidden; F5 still works from the buttons.
    FileType = FileTypeVideo;
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    WaitForRefresh();
    ASSERT_TRUE(Grid().isHidden());
    AddMission("t.trk", "Track");
    auto& exit = Find<QPushButton>("btnExit");
    exit.setFocus();
    QTest::keyClick(&exit, Qt::Key_F5);
    WaitForRefresh();
    WaitForRefresh();
    EXPECT_FALSE(Grid().isHidden());
    EXPECT_EQ(GridTitles(), QStringList{"Track"});
}

} // namespace
} // namespace kmfm::test
