// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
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

// The box of a placed label, as the painter will put it.
TDrawBox BoxOf(const TDrawText& t, double fontSize)
{
    return TextBox(t.At, t.Text, t.Anchor, fontSize);
}

bool Meet(const TDrawBox& a, const TDrawBox& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Whether the segment crosses the box (sampled finely: the boxes are a few
// pixels, the samples a tenth of one apart).
bool Crosses(const TDrawLine& l, const TDrawBox& b)
{
    const double len = std::hypot(l.To.X - l.From.X, l.To.Y - l.From.Y);
    const int steps = static_cast<int>(len * 10) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double x = l.From.X + (l.To.X - l.From.X) * i / steps;
        const double y = l.From.Y + (l.To.Y - l.From.Y) * i / steps;
        if (x > b.Left && x < b.Right && y > b.Top && y < b.Bottom)
            return true;
    }
    return false;
}

bool IsLabel(const TDrawText& t)
{
    return t.Role == TTextRole::WaypointNumber || t.Role == TTextRole::LegTime;
}

// Out and back along one line, as a patrol flies it, in four directions:
// the two legs' times sit on either side of the line and never meet, no
// label lies on a line, the shared point has one label, and each leg's head
// points its own way, the two heads apart.
TEST(RouteDrawing, OutAndBackLegsShowTheirWaysAndLabelsThatNeverMeet)
{
    struct TCase {
        const char* name;
        int32_t dx, dy;
    };
    const TCase cases[] = {{"east", 40, 0}, {"north", 0, 30}, {"north-east", 30, 30}, {"south-west", -25, -10}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRoute route;
        route.Flights.push_back(Flight({{0, 0, 333}, {c.dx * Unit, c.dy * Unit, 333}, {0, 0, 333}}, {3.6, 3.6}));
        const TRouteDrawing d = DescribeRoute(route, 520, 380);
        EXPECT_EQ(TextsOf(d, TTextRole::WaypointNumber), (std::vector<std::string>{"1, 3", "2"}));
        EXPECT_EQ(TextsOf(d, TTextRole::LegTime), (std::vector<std::string>{"3.6 min", "3.6 min"}));
        const auto legs = RouteLines(d, 0);
        ASSERT_EQ(legs.size(), 2u);
        std::vector<TDrawBox> labels;
        for (const TDrawText& t : d.Texts)
            if (IsLabel(t)) {
                const TDrawBox box = BoxOf(t, d.FontSize);
                for (const TDrawBox& other : labels)
                    EXPECT_FALSE(Meet(box, other)) << t.Text;
                for (const TDrawLine& l : legs)
                    EXPECT_FALSE(Crosses(l, box)) << t.Text << " lies on a line";
                labels.push_back(box);
            }
        ASSERT_EQ(d.Arrows.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const TDrawArrow& a = d.Arrows[i];
            const TDrawPoint base{(a.Left.X + a.Right.X) / 2, (a.Left.Y + a.Right.Y) / 2};
            const double legX = legs[i].To.X - legs[i].From.X;
            const double legY = legs[i].To.Y - legs[i].From.Y;
            const double len = std::hypot(legX, legY);
            // From its base to its tip along the leg's own way, on the leg.
            const double along = ((a.Tip.X - base.X) * legX + (a.Tip.Y - base.Y) * legY) / len;
            const double across = ((a.Tip.X - legs[i].From.X) * legY - (a.Tip.Y - legs[i].From.Y) * legX) / len;
            EXPECT_GT(along, 4) << "leg " << i + 1;
            EXPECT_NEAR(across, 0, 1e-6) << "leg " << i + 1;
        }
        EXPECT_GT(std::hypot(d.Arrows[0].Tip.X - d.Arrows[1].Tip.X, d.Arrows[0].Tip.Y - d.Arrows[1].Tip.Y), 8);
    }
}

// A route in the style of a fuzzed file: sixty-four flights of 255 waypoints
// anywhere on the map. Every text lies inside the picture and none covers
// another, whatever was left out for it.
TEST(RouteDrawing, ACrowdedRoutePlacesNoTextOverAnother)
{
    TRoute route;
    uint32_t state = 7;
    const auto next = [&state](uint32_t below) {
        state = state * 1664525U + 1013904223U;
        return static_cast<int32_t>((state >> 8) % below);
    };
    for (int f = 0; f < 64; ++f) {
        std::vector<TRouteWaypoint> w;
        for (int i = 0; i < 255; ++i)
            w.push_back({next(200 * Unit), next(150 * Unit), 333});
        route.Flights.push_back(Flight(w, std::vector<double>(254, 1.25)));
    }
    for (const auto& [w, h] : {std::pair{520.0, 380.0}, {320.0, 200.0}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const TRouteDrawing d = DescribeRoute(route, w, h);
        std::vector<TDrawBox> boxes;
        std::size_t labels = 0;
        for (const TDrawText& t : d.Texts) {
            const TDrawBox box = BoxOf(t, d.FontSize);
            EXPECT_GE(box.Left, 0) << t.Text;
            EXPECT_LE(box.Right, w) << t.Text;
            EXPECT_GE(box.Top, 0) << t.Text;
            EXPECT_LE(box.Bottom, h) << t.Text;
            for (const TDrawBox& other : boxes)
                EXPECT_FALSE(Meet(box, other)) << t.Text;
            boxes.push_back(box);
            labels += IsLabel(t);
        }
        EXPECT_GT(labels, 0u); // some found a place
        EXPECT_LE(labels, 300u);
    }
}

// Whatever a file holds, the picture is drawn up to the stated counts: 20,000
// legs (a note says how many of how many), heads on the first 2,000, 300
// labels looked at; the legend lists the flights that fit and the number of
// the others.
TEST(RouteDrawing, AHugeRouteIsDrawnUpToTheStatedCounts)
{
    struct TCase {
        int flights, waypoints;
        std::size_t drawn;
        std::string note; // empty: every leg is drawn
    };
    const TCase cases[] = {
        {80, 251, 20000, ""}, // exactly 20,000 legs
        {80, 252, 20000, "The first 20,000 of 20,080 legs are drawn."},
        {1000, 200, 20000, "The first 20,000 of 199,000 legs are drawn."},
        {3, 10, 27, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flights << " x " << c.waypoints);
        TRoute route;
        for (int f = 0; f < c.flights; ++f) {
            std::vector<TRouteWaypoint> w;
            for (int i = 0; i < c.waypoints; ++i)
                w.push_back({((i * 7 + f * 13) % 97) * Unit, ((i * 11 + f * 5) % 89) * Unit, 333});
            route.Flights.push_back(Flight(w, std::vector<double>(static_cast<std::size_t>(c.waypoints - 1), 2)));
        }
        const TRouteDrawing d = DescribeRoute(route, 520, 380);
        std::size_t routeLines = 0;
        for (const TDrawLine& l : d.Lines)
            routeLines += l.Flight >= 0 && l.Width == 2.0;
        EXPECT_EQ(routeLines, c.drawn);
        EXPECT_EQ(d.LegsDrawn, c.drawn);
        EXPECT_LE(d.Arrows.size(), 2000u);
        EXPECT_EQ(d.Smooth, c.drawn <= 2000);
        const auto messages = TextsOf(d, TTextRole::Message);
        EXPECT_EQ(messages, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
        std::size_t labels = 0;
        for (const TDrawText& t : d.Texts)
            labels += IsLabel(t);
        EXPECT_LE(labels, 300u);
        const auto legend = TextsOf(d, TTextRole::Legend);
        if (c.flights > 1) {
            ASSERT_FALSE(legend.empty());
            // "Flight 1" ... "Flight n" and, when not all fit, "+m more" with
            // n + m the flights of the file.
            std::size_t listed = legend.size();
            if (legend.back()[0] == '+') {
                --listed;
                std::string more = legend.back().substr(1, legend.back().find(' ') - 1);
                more.erase(std::remove(more.begin(), more.end(), ','), more.end());
                EXPECT_EQ(listed + std::stoul(more), std::size_t(c.flights));
            } else {
                EXPECT_EQ(listed, std::size_t(c.flights));
            }
            EXPECT_EQ(legend[listed - 1], "Flight " + std::to_string(listed));
        }
    }
}

// The widths the labels are placed by: the font's own advances (Arial's, and
// Liberation Sans's, its metric twin), in thousandths of the font's size.
TEST(RouteDrawing, TextBoxesHaveTheFontsWidths)
{
    struct TCase {
        std::string text;
        double thousandths;
    };
    const TCase cases[] = {
        {"10.0 min", 556 * 4 + 278 * 2 + 833 + 222}, // 1 0 . 0 space m i n
        {"1, 5", 556 * 2 + 278 * 2},
        {"Flight 12", 611 + 222 + 222 + 556 + 556 + 278 + 278 + 556 * 2},
        {"", 0},
    };
    for (const TCase& c : cases) {
        const TDrawBox b = TextBox({100, 50}, c.text, TTextAnchor::Middle, 11);
        EXPECT_NEAR(b.Right - b.Left, c.thousandths * 11 / 1000, 1e-9) << c.text;
        EXPECT_NEAR((b.Left + b.Right) / 2, 100, 1e-9) << c.text;
        EXPECT_NEAR((b.Top + b.Bottom) / 2, 50, 1e-9) << c.text;
    }
    EXPECT_NEAR(TextBox({10, 0}, "1", TTextAnchor::Start, 10).Left, 10, 1e-9);
    EXPECT_NEAR(TextBox({10, 0}, "1", TTextAnchor::End, 10).Left, 10 - 5.56, 1e-9);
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
    // Only the first legs, then how many more: whole flights only.
    route.Flights.push_back(Flight({{0, 0, 333}, {25 * Unit, 0, 333}, {0, 0, 333}}, {2.5, 2.5}));
    EXPECT_EQ(RouteLegsText(route, 2), "Flight 1: 2 waypoints, 1 leg\n"
                                       "Leg 1, waypoint 1 to 2: 25 units at 10 units/min, 2.5 min\n"
                                       "Flight 2: 1 waypoint, 0 legs\n"
                                       "and 2 more legs");
    EXPECT_EQ(RouteLegsText(route, 3), RouteLegsText(route));
}

} // namespace
} // namespace kmfm
