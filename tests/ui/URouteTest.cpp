// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The Mission Route window: how it is opened, that it follows the details
// panel and reads the file again, that a dialog leaves it usable, and what it
// says under the picture and instead of it.
#include "tests/ui/MainWindowFixture.h"

#include "tools/RouteMissions.h"
#include "ui/UFilterSelection.h"
#include "ui/URoute.h"
#include "widgets/Controls.h"
#include "widgets/GridMenu.h"
#include "widgets/MisListGrid.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QWindow>

#include <filesystem>

namespace kmfm::test {
namespace {

using tools::TFlight;
using tools::TMissionWriter;

// 25 units and then 10 at V 10: 2.5 + 1 minutes, FTime 4.
std::string ThreeWaypoints(const std::string& title)
{
    TFlight f;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}};
    return TMissionWriter{}.Title(title).Flight(f).Bytes();
}

// Two flights; the second's 10 units at V 7 add 1.43 minutes: FTime 5.
std::string TwoFlights(const std::string& title)
{
    TFlight a;
    a.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}};
    TFlight b;
    b.Waypoints = {{0, 320000, 0}, {320000, 320000, 333}};
    return TMissionWriter{}.Title(title).Flight(a).Weather(true).Flight(b).Bytes();
}

class RouteWindowTest : public MainWindowTest {
protected:
    void Write(const std::string& name, const std::string& bytes) const { temp_.Write("missions/" + name, bytes); }
    void ShowMain()
    {
        WriteSettings(MissionDir());
        Create().Show();
        QApplication::processEvents();
    }
    ui::TfrmRoute& Route() { return *RouteForm(); }
    QString Summary() { return Route().lblRouteSummary->text(); }
    void ClickRow(int row)
    {
        auto& grid = Find<ui::TMisListGrid>("sgrdMisList");
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, 1)).center());
        QApplication::processEvents();
    }
};

TEST_F(RouteWindowTest, ShowRouteAndCtrlROpenItOnTheDetailsPanelsMission)
{
    std::filesystem::create_directories(MissionDir());
    Write("a.mis", ThreeWaypoints("Alpha"));
    Write("b.mis", TwoFlights("Bravo"));
    ShowMain();
    ui::TfrmMisList& main = Window();
    const QList<QAction*> row = main.ContextMenu().Actions(true);
    ASSERT_GE(row.size(), 2);
    EXPECT_EQ(row[0]->text(), QStringLiteral("Start Mission"));
    EXPECT_EQ(row[1]->text(), QStringLiteral("Show Route"));
    EXPECT_FALSE(main.ContextMenu().Actions(false).contains(row[1])); // a row's item only

    ASSERT_FALSE(Route().isVisible());
    row[1]->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Route().isVisible());
    EXPECT_EQ(Route().windowTitle(), QStringLiteral("Mission Route"));
    EXPECT_EQ(Route().lblRouteMission->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(Summary(),
              QStringLiteral("3 waypoints, 2 legs.   Distance: 35 units.   Flight Time: 4 minutes (Approx.)"));
    EXPECT_EQ(Text("lblFTime"), QStringLiteral("4 minutes (Approx.)")); // as the details panel says
    EXPECT_NE(Route().pbRoute->accessibleDescription().indexOf(
                  QStringLiteral("Leg 1, waypoint 1 to 2: 25 units at 10 units/min, 2.5 min")),
              -1);

    // Escape closes it; Ctrl+R in the main window opens it again.
    QTest::keyClick(&Route(), Qt::Key_Escape);
    EXPECT_FALSE(Route().isVisible());
    QApplication::setActiveWindow(&main);
    QTest::keyClick(&main, Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(Route().isVisible());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
}

TEST_F(RouteWindowTest, FollowsTheSelectionAndReadsTheFileAgain)
{
    std::filesystem::create_directories(MissionDir());
    Write("a.mis", ThreeWaypoints("Alpha"));
    Write("b.mis", TwoFlights("Bravo"));
    ShowMain();
    emit Window().RouteRequested();
    QApplication::processEvents();

    ClickRow(1);
    EXPECT_EQ(Route().lblRouteMission->text(), QStringLiteral("Bravo"));
    EXPECT_EQ(Summary(),
              QStringLiteral("5 waypoints, 3 legs.   Distance: 45 units.   Flight Time: 5 minutes (Approx.)"));
    EXPECT_NE(Route().pbRoute->accessibleDescription().indexOf(QStringLiteral("Flight 2: 2 waypoints, 1 leg")), -1);

    // The file changes on disk: the next selection of it shows what it now holds.
    Write("a.mis", TwoFlights("Alpha again"));
    ClickRow(0);
    EXPECT_EQ(Route().lblRouteMission->text(), QStringLiteral("Alpha again"));
    EXPECT_EQ(Summary(),
              QStringLiteral("5 waypoints, 3 legs.   Distance: 45 units.   Flight Time: 5 minutes (Approx.)"));

    // Closed, it reads nothing; shown again, it shows the current mission.
    Route().close();
    ClickRow(1);
    Write("b.mis", ThreeWaypoints("Bravo again"));
    emit Window().RouteRequested();
    QApplication::processEvents();
    EXPECT_EQ(Route().lblRouteMission->text(), QStringLiteral("Bravo again"));

    // Its size and place last for the run.
    Route().resize(700, 520);
    Route().move(40, 30);
    const QRect kept = Route().geometry();
    Route().close();
    emit Window().RouteRequested();
    QApplication::processEvents();
    EXPECT_EQ(Route().geometry(), kept);
}

TEST_F(RouteWindowTest, NoRouteAndUnreadableFilesAreSaidInTheWindow)
{
    std::filesystem::create_directories(MissionDir());
    TFlight parked; // a flight without waypoints
    Write("empty.mis", TMissionWriter{}.Title("Parked").Flight(parked).Bytes());
    Write("one.mis", ThreeWaypoints("One"));
    ShowMain();
    emit Window().RouteRequested();
    QApplication::processEvents();
    EXPECT_EQ(Route().lblRouteMission->text(), QStringLiteral("Parked"));
    EXPECT_EQ(Summary(), QStringLiteral("No route in this mission."));
    EXPECT_EQ(Route().pbRoute->accessibleDescription(), QStringLiteral("No route in this mission."));

    // A file cut short since the scan: the reader's error, and no box.
    const std::string bytes = ThreeWaypoints("One");
    Write("one.mis", bytes.substr(0, bytes.size() - 20));
    Route().ShowMission(MissionDir() + "one.mis");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("|").toStdString();
    EXPECT_TRUE(Summary().isEmpty());
    EXPECT_NE(Route().pbRoute->accessibleDescription().indexOf(QStringLiteral("Read beyond end of file")), -1)
        << Route().pbRoute->accessibleDescription().toStdString();
    EXPECT_NE(Route().pbRoute->accessibleDescription().indexOf(QStringLiteral("one.mis")), -1);

    // With nothing in the details panel.
    Window().MissionPath = ProgramDir() + "nowhere/";
    Window().sgrdMisList_SetInfo();
    WaitForRefresh();
    EXPECT_EQ(Route().pbRoute->accessibleDescription(), QStringLiteral("No mission selected."));
}

TEST_F(RouteWindowTest, ADialogThatMakesTheMainWindowWaitLeavesItUsable)
{
    std::filesystem::create_directories(MissionDir());
    Write("a.mis", ThreeWaypoints("Alpha"));
    ShowMain();
    emit Window().RouteRequested();
    QApplication::processEvents();
    // It belongs to no window, so no dialog's hold on the main window reaches it.
    ASSERT_NE(Route().windowHandle(), nullptr);
    EXPECT_EQ(Route().windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(Route().parentWidget(), nullptr);

    // The dialog holds the main window as Qt's window modality does: key
    // presses sent through the window system no longer reach it.
    emit Window().FilterRequested();
    QApplication::processEvents();
    QWidget* filter = FilterSelectionForm();
    ASSERT_TRUE(filter->isVisible());
    EXPECT_EQ(filter->windowModality(), Qt::WindowModal);
    Route().close();
    QTest::keyClick(Window().windowHandle(), Qt::Key_R, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(Route().isVisible()) << "the main window took Ctrl+R while its dialog was open";

    // Opened before the dialog, the route window takes the keyboard.
    emit Window().RouteRequested();
    QApplication::processEvents();
    ASSERT_TRUE(Route().isVisible());
    EXPECT_TRUE(Route().isEnabled());
    QTest::keyClick(Route().windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(Route().isVisible());
}

// The picture is built when the window first paints a mission, and again
// only for another mission or size: a repaint (a window passing over it, a
// click in the main window) only copies it.
TEST_F(RouteWindowTest, ThePictureIsBuiltOncePerMissionAndSize)
{
    std::filesystem::create_directories(MissionDir());
    Write("a.mis", ThreeWaypoints("Alpha"));
    Write("b.mis", TwoFlights("Bravo"));
    ShowMain();
    emit Window().RouteRequested();
    QApplication::processEvents();
    ui::TRouteView& view = *Route().pbRoute;
    view.repaint();
    const int first = view.PictureBuilds();
    EXPECT_GE(first, 1);
    for (int i = 0; i < 3; ++i)
        view.repaint();
    ClickRow(0); // the same mission again
    view.repaint();
    EXPECT_EQ(view.PictureBuilds(), first);
    ClickRow(1);
    view.repaint();
    view.repaint();
    EXPECT_EQ(view.PictureBuilds(), first + 1);
    Route().resize(Route().width() + 60, Route().height());
    QApplication::processEvents();
    view.repaint();
    view.repaint();
    EXPECT_EQ(view.PictureBuilds(), first + 2);
}

// Below the picture every flight and every leg has its line, also where
// the picture leaves labels out: a route of 1,000 flights of 200 waypoints
// lists 1,000 flights and 199,000 legs.
TEST_F(RouteWindowTest, TheListBelowThePictureGivesEveryLeg)
{
    std::filesystem::create_directories(MissionDir());
    Write("b.mis", TwoFlights("Bravo"));
    tools::ManyFlightsMission(1000, 200).Save(MissionDir() + "huge.mis");
    ShowMain();
    emit Window().RouteRequested();
    QApplication::processEvents();
    const QAbstractItemModel& legs = *Route().lstRouteLegs->model();
    const auto line = [&](int row) { return legs.index(row, 0).data().toString(); };
    ASSERT_EQ(legs.rowCount(), 2 + 3);
    EXPECT_EQ(line(0), QStringLiteral("Flight 1: 3 waypoints, 2 legs"));
    EXPECT_EQ(line(1), QStringLiteral("    Leg 1, waypoint 1 to 2: 25 units at 10 units/min, 2.5 min"));
    EXPECT_EQ(line(2), QStringLiteral("    Leg 2, waypoint 2 to 3: 10 units at 10 units/min, 1.0 min"));
    EXPECT_EQ(line(3), QStringLiteral("Flight 2: 2 waypoints, 1 leg"));
    EXPECT_TRUE(line(4).startsWith(QStringLiteral("    Leg 1, waypoint 1 to 2: 10 units at ")));

    ClickRow(1);
    ASSERT_EQ(Route().lblRouteMission->text(), QStringLiteral("1000 flights of 200 waypoints"));
    ASSERT_EQ(legs.rowCount(), 1000 + 1000 * 199);
    EXPECT_EQ(line(200), QStringLiteral("Flight 2: 200 waypoints, 199 legs"));
    EXPECT_TRUE(line(legs.rowCount() - 1).startsWith(QStringLiteral("    Leg 199, waypoint 199 to 200: ")));
    EXPECT_TRUE(Summary().startsWith(QStringLiteral("200000 waypoints, 199000 legs.")));
    // The picture's description for screen readers stays short and says
    // where the rest is.
    const QString description = Route().pbRoute->accessibleDescription();
    EXPECT_TRUE(description.endsWith(QStringLiteral(" more legs"))) << description.right(80).toStdString();
    EXPECT_LT(description.size(), 100000);
}

// The labels are placed by the font's published widths; the font the window
// draws them in has the same ones, so a label takes the room it was given.
TEST_F(RouteWindowTest, LabelsTakeTheRoomTheyWerePlacedIn)
{
    const QFontMetricsF metrics{ui::ArialFont(11)};
    for (const char* text : {"1, 5", "3.6 min", "12.5 min", "Flight 17", "+940 more", "255"}) {
        const TDrawBox box = TextBox({0, 0}, text, TTextAnchor::Start, 11);
        EXPECT_NEAR(metrics.horizontalAdvance(QString::fromLatin1(text)), box.Right - box.Left, 0.5) << text;
        EXPECT_LE(metrics.height(), box.Bottom - box.Top + 0.5) << text;
    }
}

// Where the route window opens: beside the main window, on its right where
// the screen's free area has room, else on its left, narrower where the room
// is less than its width but not less than its least, at the main window's
// height as far as the area lets it; nowhere beside it when neither side has
// room.
TEST(RoutePlace, BesideTheMainWindowWhereTheScreenHasRoom)
{
    const QRect screen{0, 0, 1920, 1040}; // 1920 x 1080 without a 40-pixel panel
    const QSize outer{560, 540};
    const QSize least{330, 330};
    struct TCase {
        const char* what;
        QRect main;
        std::optional<QRect> at;
    };
    const TCase cases[] = {
        {"room on the right", {200, 100, 800, 600}, QRect{1008, 100, 560, 540}},
        {"room on the left only", {1000, 100, 800, 600}, QRect{432, 100, 560, 540}},
        {"centred on the screen: 552 pixels on the right", {560, 220, 800, 600}, QRect{1368, 220, 552, 540}},
        {"exactly the least room on the right", {0, 0, 1582, 600}, QRect{1590, 0, 330, 540}},
        {"one pixel less on the right, none on the left", {0, 0, 1583, 600}, std::nullopt},
        {"the least room on the left", {338, 0, 1582, 600}, QRect{0, 0, 330, 540}},
        {"no room on either side", {300, 100, 1300, 600}, std::nullopt},
        {"low on the screen", {200, 700, 800, 300}, QRect{1008, 500, 560, 540}},
        {"above the screen's top", {200, -50, 800, 600}, QRect{1008, 0, 560, 540}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ui::RoutePlace(c.main, screen, outer, least), c.at) << c.what;
    // On a second screen to the right of the first; and a screen lower than
    // the window, which gets the screen's height.
    EXPECT_EQ(ui::RoutePlace(QRect{2000, 50, 800, 600}, QRect{1920, 0, 1920, 1080}, outer, least),
              (QRect{2808, 50, 560, 540}));
    EXPECT_EQ(ui::RoutePlace(QRect{0, 0, 600, 400}, QRect{0, 0, 1280, 450}, outer, least), (QRect{608, 0, 560, 450}));
}

} // namespace
} // namespace kmfm::test
