// The route picture's description: the map's geometry (one scale, X right,
// Y up, all inside the box), the texts and where they go.
#include "mission/RouteDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kmfm {
namespace {

// Units of distance in file coordinates: 32000 steps each.
constexpr int32_t Unit = 32000;

TFlightRoute Flight(std::vector<TRouteWaypoint> waypoints, std::vector<double> minutes)
{
    TFlightRoute f;
    f.Waypoints = std::move(waypoints);
    for (double m : minutes)
        f.Legs.push_back({1, 1, m, m});
    return f;
}

std::vector<std::string> TextsOf(const TRouteDrawing& d, TTextRole role)
{
    std::vector<std::string> out;
    for (const auto& t : d.Texts)
        if (t.Role == role)
            out.push_back(t.Text);
    return out;
}

std::vector<TDrawLine> RouteLines(const TRouteDrawing& d, int flight)
{
    std::vector<TDrawLine> out;
    for (const auto& l : d.Lines)
        if (l.Flight == flight && l.Width == d.Lines.front().Width)
            out.push_back(l);
    return out;
}

TEST(RouteDrawing, OneScaleForBothAxesXRightYUpInsideAnyBox)
{
    // 10 units east, then 20 units north, then back to the start.
    TRoute route;
    route.Flights.push_back(
        Flight({{0, 0, 333}, {10 * Unit, 0, 333}, {10 * Unit, 20 * Unit, 333}, {0, 0, 333}}, {1, 2, 2.2}));
    for (const auto& [w, h] : {std::pair{480.0, 360.0}, {200.0, 600.0}, {900.0, 220.0}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const TRouteDrawing d = DescribeRoute(route, w, h);
        ASSERT_FALSE(d.NoRoute);
        const auto legs = RouteLines(d, 0);
        ASSERT_EQ(legs.size(), 3u);
        const double eastX = legs[0].To.X - legs[0].From.X;
        const double eastY = legs[0].To.Y - legs[0].From.Y;
        const double northX = legs[1].To.X - legs[1].From.X;
        const double northY = legs[1].To.Y - legs[1].From.Y;
        EXPECT_GT(eastX, 0); // east is to the right
        EXPECT_NEAR(eastY, 0, 1e-9);
        EXPECT_NEAR(northX, 0, 1e-9);
        EXPECT_LT(northY, 0); // north is up
        EXPECT_NEAR(-northY / 20, eastX / 10, 1e-9);
        EXPECT_NEAR(eastX / 10, d.PixelsPerUnit, 1e-9);
        // The map fills the box on its tighter side.
        EXPECT_GT(std::max(eastX / w, -northY / h), 0.5);
        for (const auto& l : d.Lines)
            for (const TDrawPoint p : {l.From, l.To}) {
                EXPECT_GE(p.X, 0);
                EXPECT_LE(p.X, w);
                EXPECT_GE(p.Y, 0);
                EXPECT_LE(p.Y, h);
            }
        for (const auto& t : d.Texts) {
            EXPECT_GT(t.At.X, 0) << t.Text;
            EXPECT_LT(t.At.X, w) << t.Text;
            EXPECT_GT(t.At.Y, 0) << t.Text;
            EXPECT_LT(t.At.Y, h) << t.Text;
        }
    }
}

TEST(RouteDrawing, WaypointsNumberedFromOneAndLegsLabelledWithTheirTimes)
{
    TRoute route;
    route.Flights.push_back(
        Flight({{0, 0, 333}, {25 * Unit, 0, 333}, {25 * Unit, 10 * Unit, 333}, {0, 0, 333}}, {2.5, 1, 10.0 / 7.0}));
    const TRouteDrawing d = DescribeRoute(route, 400, 300);
    // The last waypoint lies on the first: one label for both.
    EXPECT_EQ(TextsOf(d, TTextRole::WaypointNumber), (std::vector<std::string>{"1, 4", "2", "3"}));
    EXPECT_EQ(TextsOf(d, TTextRole::LegTime), (std::vector<std::string>{"2.5 min", "1.0 min", "1.4 min"}));
    EXPECT_EQ(d.Dots.size(), 4u);
    EXPECT_TRUE(TextsOf(d, TTextRole::Legend).empty()); // one flight: no legend

    // A leg's label sits beside its middle, off the line.
    const auto legs = RouteLines(d, 0);
    const auto label = std::find_if(d.Texts.begin(), d.Texts.end(), [](const auto& t) { return t.Text == "2.5 min"; });
    EXPECT_NEAR(label->At.X, (legs[0].From.X + legs[0].To.X) / 2, 1e-9);
    EXPECT_LT(label->At.Y, legs[0].From.Y - d.FontSize / 2); // above a leg running east

    EXPECT_EQ(LegTimeText(3.4), "3.4 min");
    EXPECT_EQ(LegTimeText(0.1), "0.1 min");
    EXPECT_EQ(LegTimeText(59.96), "60.0 min");
}

TEST(RouteDrawing, SeveralFlightsGetTheirOwnColoursAndALegend)
{
    TRoute route;
    route.Flights.push_back(Flight({{0, 0, 333}, {10 * Unit, 0, 333}}, {1}));
    route.Flights.push_back(
        Flight({{0, 5 * Unit, 333}, {10 * Unit, 5 * Unit, 333}, {10 * Unit, 9 * Unit, 0}}, {1, 0.7}));
    const TRouteDrawing d = DescribeRoute(route, 400, 300);
    EXPECT_EQ(d.Flights, 2);
    EXPECT_EQ(TextsOf(d, TTextRole::Legend), (std::vector<std::string>{"Flight 1", "Flight 2"}));
    EXPECT_EQ(TextsOf(d, TTextRole::WaypointNumber), (std::vector<std::string>{"1", "2", "1", "2", "3"}));
    int first = 0, second = 0;
    for (const auto& dot : d.Dots)
        (dot.Flight == 0 ? first : second)++;
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 3);
    for (const bool dark : {false, true})
        EXPECT_NE(FlightColour(0, dark), FlightColour(1, dark));
}

// Seventeen flights (a fuzzed file had them): one legend entry each, none on
// another, and the map and the legend stay inside the picture.
TEST(RouteDrawing, ManyFlightsKeepTheLegendAndTheMapInsideThePicture)
{
    TRoute route;
    for (int i = 0; i < 17; ++i)
        route.Flights.push_back(Flight({{0, i * Unit, 333}, {10 * Unit, i * Unit, 333}}, {1}));
    const TRouteDrawing d = DescribeRoute(route, 400, 300);
    EXPECT_EQ(TextsOf(d, TTextRole::Legend).size(), 17U);
    std::vector<TDrawPoint> legendAt;
    for (const auto& text : d.Texts)
        if (text.Role == TTextRole::Legend)
            legendAt.push_back(text.At);
    for (std::size_t i = 0; i < legendAt.size(); ++i)
        for (std::size_t j = i + 1; j < legendAt.size(); ++j)
            EXPECT_FALSE(legendAt[i].X == legendAt[j].X && legendAt[i].Y == legendAt[j].Y) << i << " and " << j;
    for (const auto& line : d.Lines)
        for (const auto& p : {line.From, line.To}) {
            EXPECT_GE(p.X, 0);
            EXPECT_LE(p.X, 400);
            EXPECT_GE(p.Y, 0);
            EXPECT_LE(p.Y, 300);
        }
}

// Contrast as the accessibility guidelines count it.
double Luminance(TRgb c)
{
    const auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.R) + 0.7152 * lin(c.G) + 0.0722 * lin(c.B);
}
double Contrast(TRgb a, TRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(RouteDrawing, FlightColoursReadOnLightAndDarkBackgrounds)
{
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(Contrast(FlightColour(i, false), {255, 255, 255}), 4.5) << i;
        EXPECT_GE(Contrast(FlightColour(i, true), {0x20, 0x20, 0x20}), 4.5) << i;
    }
}

TEST(RouteDrawing, ScaleBarIsARoundLengthAtTheMapsScale)
{
    TRoute route;
    route.Flights.push_back(Flight({{0, 0, 333}, {100 * Unit, 30 * Unit, 333}}, {10}));
    const TRouteDrawing d = DescribeRoute(route, 500, 300);
    // A round length (1, 2 or 5 times a power of ten) of at most a quarter of
    // the map, but more than a tenth of it.
    const double power = std::pow(10.0, std::floor(std::log10(d.ScaleBarUnits)));
    const double lead = d.ScaleBarUnits / power;
    EXPECT_TRUE(lead == 1 || lead == 2 || lead == 5) << d.ScaleBarUnits;
    EXPECT_LE(d.ScaleBarUnits, 100 / 4.0);
    EXPECT_GT(d.ScaleBarUnits, 100 / 10.0);
    const auto bar = std::find_if(d.Lines.begin(), d.Lines.end(), [](const auto& l) { return l.Flight < 0; });
    ASSERT_NE(bar, d.Lines.end());
    EXPECT_NEAR(bar->To.X - bar->From.X, d.ScaleBarUnits * d.PixelsPerUnit, 1e-9);
    EXPECT_EQ(TextsOf(d, TTextRole::ScaleBar), (std::vector<std::string>{DistanceText(d.ScaleBarUnits)}));
    EXPECT_EQ(DistanceText(20), "20 units");
    EXPECT_EQ(DistanceText(1), "1 unit");
    EXPECT_EQ(DistanceText(0.5), "0.5 units");
}

TEST(RouteDrawing, RoutesWithoutExtentOrWithoutWaypoints)
{
    TRoute parked;
    parked.Flights.push_back(Flight({{5, 5, 0}}, {}));
    const TRouteDrawing one = DescribeRoute(parked, 300, 200);
    EXPECT_FALSE(one.NoRoute);
    ASSERT_EQ(one.Dots.size(), 1u);
    EXPECT_NEAR(one.Dots[0].At.X, 150, 20); // in the middle of the map
    EXPECT_TRUE(std::isfinite(one.PixelsPerUnit));
    EXPECT_GT(one.PixelsPerUnit, 0);

    TRoute none;
    none.Flights.emplace_back(); // a flight without waypoints
    for (const TRoute& r : {none, TRoute{}}) {
        const TRouteDrawing d = DescribeRoute(r, 300, 200);
        EXPECT_TRUE(d.NoRoute);
        EXPECT_TRUE(d.Lines.empty());
        EXPECT_EQ(TextsOf(d, TTextRole::Message), (std::vector<std::string>{"No route in this mission."}));
    }
}

TEST(RouteDrawing, LegsAsText)
{
    TRoute route;
    route.Flights.push_back(Flight({{0, 0, 333}, {25 * Unit, 0, 333}}, {2.5}));
    route.Flights[0].Legs[0] = {25, 10, 2.5, 2.5};
    route.Flights.push_back(Flight({{0, 0, 333}}, {}));
    EXPECT_EQ(RouteLegsText(route), "Flight 1: 2 waypoints, 1 leg\n"
                                    "Leg 1, waypoint 1 to 2: 25 units at 10 units/min, 2.5 min\n"
                                    "Flight 2: 1 waypoint, 0 legs");
    EXPECT_EQ(RouteLegsText({}), "No route in this mission.");
}

} // namespace
} // namespace kmfm
