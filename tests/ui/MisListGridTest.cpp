// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The grid's click event (mouse and keys), its layout and its pictures.
#include "tests/ui/MainWindowFixture.h"

#include "catalogue/MisStore.h"
#include "widgets/Controls.h"
#include "widgets/MisListGrid.h"
#include "widgets/Pictures.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <filesystem>

namespace kmfm::test {
namespace {

class GridTest : public MainWindowTest {
protected:
    ui::TMisListGrid& Grid() { return Find<ui::TMisListGrid>("sgrdMisList"); }
    QPoint RowCentre(int row) { return Grid().visualRect(Grid().model()->index(row, 1)).center(); }
    // Puts the highlight on a row without the click event, and marks the
    // briefing so a reload (the event's work) shows.
    void Prepare(int row)
    {
        Grid().verticalScrollBar()->setValue(0);
        Grid().SelectRow(row);
        Find<QPlainTextEdit>("memBriefing").setPlainText(QStringLiteral("marked"));
        Window().SelIndex = -1;
    }
    bool EventRaised() { return Briefing() != QStringLiteral("marked"); }
    void ShowWindow(int missions)
    {
        AddMissions(missions);
        WriteSettings(MissionDir());
        Create().Show();
        QApplication::processEvents();
        Grid().setFocus();
    }
    int FullyVisibleRows() { return Grid().viewport()->height() / Grid().rowHeight(0); }
};

TEST_F(GridTest, MouseReleaseOnARowRaisesTheClickEvenOnTheSameRow)
{
    ShowWindow(5);
    for (int row : {3, 3, 0}) {
        Prepare(row == 0 ? 2 : Grid().CurrentRow());
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, RowCentre(row));
        EXPECT_EQ(Grid().CurrentRow(), row);
        EXPECT_EQ(Window().SelIndex, row);
        EXPECT_EQ(Text("lblFileName"), QString::asprintf("m%02d.mis", row));
        EXPECT_EQ(Briefing(), QString::asprintf("Briefing %02d", row));
    }
}

TEST_F(GridTest, PressBelowTheLastRowAndOtherButtonsRaiseNothing)
{
    ShowWindow(3);
    Prepare(1);
    const QPoint below{RowCentre(2).x(), Grid().visualRect(Grid().model()->index(2, 1)).bottom() + 30};
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_FALSE(EventRaised());

    QTest::mouseClick(Grid().viewport(), Qt::RightButton, {}, RowCentre(2));
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_FALSE(EventRaised());
}

TEST_F(GridTest, TheRowUnderThePointerAtReleaseIsSelected)
{
    ShowWindow(5);
    Prepare(0);
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_FALSE(EventRaised());
    QMouseEvent move{QEvent::MouseMove, RowCentre(3),   Grid().viewport()->mapToGlobal(RowCentre(3)),
                     Qt::NoButton,      Qt::LeftButton, Qt::NoModifier};
    QApplication::sendEvent(Grid().viewport(), &move);
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, RowCentre(3));
    EXPECT_EQ(Window().SelIndex, 3);
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 03"));

    // No move between press and release: still the row at release.
    Prepare(0);
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, RowCentre(1));
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, RowCentre(4));
    EXPECT_EQ(Grid().CurrentRow(), 4);
    EXPECT_EQ(Window().SelIndex, 4);
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 04"));

    // Released below the last row: the row the pointer last passed over.
    Prepare(0);
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, {}, RowCentre(2));
    const QPoint below{RowCentre(4).x(), Grid().visualRect(Grid().model()->index(4, 1)).bottom() + 30};
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(Window().SelIndex, 2);
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 02"));
}

TEST_F(GridTest, KeysMoveTheRowAndRaiseTheClick)
{
    ShowWindow(30);
    const int page = FullyVisibleRows();
    ASSERT_GT(page, 5);
    const struct {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int to;
    } cases[] = {
        {0, Qt::Key_Down, {}, 1},
        {4, Qt::Key_Up, {}, 3},
        {0, Qt::Key_Right, {}, 1},
        {4, Qt::Key_Left, {}, 3},
        {5, Qt::Key_Home, {}, 0},
        {5, Qt::Key_Home, Qt::ControlModifier, 0},
        {5, Qt::Key_End, {}, 29},
        {5, Qt::Key_End, Qt::ControlModifier, 29},
        {0, Qt::Key_PageDown, {}, page},
        {20, Qt::Key_PageUp, {}, 20 - page},
        {27, Qt::Key_PageDown, {}, 29},
        {3, Qt::Key_PageUp, {}, 0},
        {4, Qt::Key_PageUp, Qt::ControlModifier, 0},
        {0, Qt::Key_PageDown, Qt::ControlModifier, page - 1},
    };
    for (const auto& c : cases) {
        Prepare(c.from);
        QTest::keyClick(&Grid(), c.key, c.mods);
        EXPECT_EQ(Grid().CurrentRow(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(Window().SelIndex, c.to) << c.from << " key " << c.key;
        EXPECT_EQ(Briefing(), QString::asprintf("Briefing %02d", c.to)) << c.from << " key " << c.key;
    }
}

TEST_F(GridTest, PageUpFromTheBottomMovesByOneVisiblePage)
{
    // Fourteen rows, twelve of them visible: End shows rows 2 to 13.
    ShowWindow(14);
    ASSERT_EQ(FullyVisibleRows(), 12);
    Prepare(0);
    QTest::keyClick(&Grid(), Qt::Key_End);
    ASSERT_EQ(Grid().CurrentRow(), 13);
    QTest::keyClick(&Grid(), Qt::Key_PageUp);
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(Window().SelIndex, 1);
    EXPECT_EQ(Briefing(), QStringLiteral("Briefing 01"));
    QTest::keyClick(&Grid(), Qt::Key_PageDown);
    EXPECT_EQ(Grid().CurrentRow(), 13);
    // The partly hidden row above the page is not its top row either.
    QTest::keyClick(&Grid(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Grid().CurrentRow(), 2);
}

TEST_F(GridTest, KeysThatDoNotMoveTheRowRaiseNothing)
{
    ShowWindow(30);
    const struct {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {
        {0, Qt::Key_Up, {}},     {29, Qt::Key_Down, {}}, {0, Qt::Key_Home, {}},  {29, Qt::Key_End, {}},
        {0, Qt::Key_PageUp, {}}, {3, Qt::Key_A, {}},     {3, Qt::Key_Space, {}},
    };
    for (const auto& c : cases) {
        Prepare(c.from);
        if (c.from == 29)
            Grid().scrollToBottom();
        QTest::keyClick(&Grid(), c.key, c.mods);
        EXPECT_EQ(Grid().CurrentRow(), c.from) << c.key;
        EXPECT_FALSE(EventRaised()) << c.key;
    }
}

TEST_F(GridTest, CtrlUpAndDownScrollWithoutMovingTheRow)
{
    ShowWindow(30);
    Prepare(3);
    QScrollBar* bar = Grid().verticalScrollBar();
    QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 2);
    QTest::keyClick(&Grid(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(Grid().CurrentRow(), 3);
    EXPECT_FALSE(EventRaised());
}

TEST_F(GridTest, TabLeavesTheGrid)
{
    ShowWindow(3);
    QApplication::setActiveWindow(&Window());
    Grid().setFocus();
    Prepare(1);
    QTest::keyClick(&Grid(), Qt::Key_Tab);
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("btnExit"));
}

TEST_F(GridTest, LayoutHasNoHeadersAndTheColumnWidths)
{
    ShowWindow(30);
    ui::TMisListGrid& grid = Grid();
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_TRUE(grid.showGrid());
    EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    // The cells of the layout: 16 px high, the eight widths below, a
    // one-pixel grid line after each cell; all of them fit beside the
    // scroll bar.
    const int widths[] = {16, 353, 11, 16, 93, 42, 101, 100};
    ASSERT_EQ(grid.model()->columnCount(), 8);
    int left = 0;
    for (int c = 0; c < 8; ++c) {
        const QRect cell = grid.visualRect(grid.model()->index(1, c));
        EXPECT_EQ(cell.width(), widths[c]) << c;
        EXPECT_EQ(cell.height(), 16) << c;
        EXPECT_EQ(cell.left(), left) << c;
        EXPECT_EQ(cell.top(), 16 + 1) << c;
        left += widths[c] + 1;
    }
    EXPECT_LE(left, grid.viewport()->width());
}

// The pixel at (x, y) of a cell, as painted.
QColor CellPixel(ui::TMisListGrid& grid, int row, int column, QPoint at)
{
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    return shot.pixelColor(cell.topLeft() + at);
}

TEST_F(GridTest, PicturesFollowTimeOfDayWeatherAndSide)
{
    const auto add = [&](const char* name, int32_t start, bool cloudy, uint8_t side) {
        tools::TMissionWriter w;
        tools::TFlight flight;
        flight.Waypoints = {{0, 0, 333}, {320000, 0, 333}};
        w.StartTime(start).Side(side).Title(name).Flight(flight).Weather(cloudy);
        w.Save(MissionDir() + name);
    };
    add("a.mis", 1152000, true, 4); // dusk, cloudy, Turkey
    add("b.mis", 0, false, 5);      // night, clear, side code 5
    add("c.mis", 300000, false, 2); // dawn, clear, Ukraine
    // A player's own side picture, whose corner colour is also its emblem's.
    QImage own{16, 16, QImage::Format_RGB32};
    own.fill(QColor{0, 0, 255});
    for (int i = 0; i < 16; ++i)
        own.setPixelColor(i, 15 - i, QColor{255, 0, 0});
    ASSERT_TRUE(own.save(QString::fromStdString(ProgramDir() + "Media/Ukraine.bmp"), "BMP"));
    WriteSettings(MissionDir());
    Create().Show();
    QApplication::processEvents();

    const auto picture = [&](const char* file) { return ui::LoadBitmapPicture(ProgramDir() + "Media/" + file); };
    const QPoint middle{8, 8};
    ui::TMisListGrid& grid = Grid();
    EXPECT_EQ(CellPixel(grid, 0, 0, middle), picture("Duskclouds.bmp").pixelColor(middle));
    EXPECT_EQ(CellPixel(grid, 0, 3, middle), picture("Turkey.bmp").pixelColor(middle));
    EXPECT_EQ(CellPixel(grid, 1, 0, middle), picture("Night.bmp").pixelColor(middle));
    EXPECT_EQ(CellPixel(grid, 1, 3, middle), QColor{Qt::white}); // no picture for side 5
    EXPECT_EQ(CellPixel(grid, 2, 0, middle), picture("Dawn.bmp").pixelColor(middle));
    // Drawn as it is, its bottom-left colour too: no holes where it recurs.
    for (const QPoint at : {QPoint{0, 15}, QPoint{8, 7}, QPoint{15, 0}})
        EXPECT_EQ(CellPixel(grid, 2, 3, at), QColor(255, 0, 0)) << at.x() << "," << at.y();
    EXPECT_EQ(CellPixel(grid, 2, 3, {0, 0}), QColor(0, 0, 255));
    EXPECT_EQ(CellPixel(grid, 1, 3, {0, 15}), QColor{Qt::white});
}

TEST_F(GridTest, RowsBeforeTheFirstFillShowPicturesFromTheTable)
{
    // The refresh stops at the start button's picture: the grid keeps its
    // twelve rows without text, painted from the table's start-up entries.
    std::filesystem::remove(ProgramDir() + "Media/Misico.bmp");
    WriteSettings(MissionDir());
    Create().Show();
    QApplication::processEvents();
    ASSERT_EQ(errors_.size(), 1);
    ASSERT_EQ(Grid().model()->rowCount(), ui::InitialGridRows);
    const QPoint middle{8, 8};
    const QImage day = ui::LoadBitmapPicture(ProgramDir() + "Media/Day.bmp");
    const QImage unknown = ui::LoadBitmapPicture(ProgramDir() + "Media/Unknown.bmp");
    EXPECT_EQ(CellPixel(Grid(), 5, 0, middle), day.pixelColor(middle));
    EXPECT_EQ(CellPixel(Grid(), 5, 3, middle), unknown.pixelColor(middle));
    EXPECT_EQ(Grid().model()->index(5, 1).data().toString(), QString{});
}

// Whether a text's letters reach into the cell's last columns: an ellipsis
// there has ink only on the base line, a letter cut by the cell's edge above
// it too.
bool LettersAtTheRightEdge(const QImage& shot, const QRect& cell, const QFontMetrics& metrics)
{
    const QColor background = shot.pixelColor(cell.topLeft());
    const int top = cell.top() + (cell.height() - metrics.height()) / 2;
    const int baseline = top + metrics.ascent();
    for (int x = cell.right() - 2; x <= cell.right(); ++x)
        for (int y = std::max(cell.top(), baseline - metrics.xHeight()); y < baseline - 3; ++y)
            if (shot.pixelColor(x, y) != background)
                return true;
    return false;
}

TEST(GridTexts, ATextTooLongForItsCellIsElidedThereAndKeptWholeInItsTooltipAndName)
{
    TMisInfo longOne;
    longOne.FileName = "WWWWWWWWWWWWWWWWWWWW.mis";
    longOne.MisName = std::string(60, 'W');
    longOne.MisType = "Fighter Sweep";
    longOne.MisClass = "Squadron Leader Mission";
    longOne.FTime = 9999;
    longOne.WingSize = 4;
    TMisInfo shortOne;
    shortOne.FileName = "Recon.mis";
    shortOne.MisName = "Recon";
    shortOne.MisType = "Recon";
    shortOne.MisClass = "Unclassified";
    shortOne.FTime = 42;
    shortOne.WingSize = 1;
    TMisStore store;
    store.Append(longOne);
    store.Append(shortOne);

    ui::TGridPictures pictures;
    ui::TMisListGrid grid{pictures, nullptr};
    grid.setFont(ui::ArialFont(12, true));
    grid.resize(761, 207);
    grid.SetRows(std::move(store));
    grid.SelectRow(1);
    grid.show();
    QApplication::processEvents();
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&grid)->tableInterface();
    ASSERT_NE(table, nullptr);
    const QImage shot = grid.viewport()->grab().toImage();

    // Column widths 353 (title), 42 (flight time), 101 (file name) and 100
    // (class); "9999min" needs 48 pixels.
    const struct {
        int row;
        int column;
        const char* whole;
        bool cut;
    } cases[] = {
        {0, 1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", true},
        {0, 5, "9999min", true},
        {0, 6, "WWWWWWWWWWWWWWWWWWWW.mis", true},
        {0, 7, "Squadron Leader Mission", true},
        {0, 4, "Fighter Sweep", false},
        {1, 1, "Recon", false},
        {1, 5, "42min", false},
        {1, 6, "Recon.mis", false},
    };
    for (const auto& c : cases) {
        const QString whole = QString::fromLatin1(c.whole);
        const QRect cell = grid.visualRect(grid.model()->index(c.row, c.column));
        EXPECT_FALSE(LettersAtTheRightEdge(shot, cell, QFontMetrics{grid.font()}))
            << c.whole << ": cut by the cell's edge with no ellipsis";

        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        QHelpEvent help{QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center())};
        QApplication::sendEvent(grid.viewport(), &help);
        if (c.cut)
            EXPECT_EQ(QToolTip::text(), whole) << c.whole;
        else
            EXPECT_FALSE(QToolTip::isVisible()) << c.whole << ": a tooltip though nothing is cut";

        // The title cell speaks the whole row, starting with the title.
        const QString name = table->cellAt(c.row, c.column)->text(QAccessible::Name);
        EXPECT_TRUE(c.column == 1 ? name.startsWith(whole) : name == whole) << name.toStdString();
    }
    QToolTip::hideText();
}

} // namespace
} // namespace kmfm::test
