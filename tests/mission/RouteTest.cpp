// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// What a load that keeps the routes gives: the waypoints as the flight-time
// estimate reads them and each leg's stored figures, with the last total
// being the value FTime is rounded from.
#include "tests/mission/LoadHelpers.h"
#include "tests/support/Reference.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace kmfm {
namespace {

using tools::TFlight;
using tools::TMissionWriter;
using tools::TWaypoint;

struct TLoaded {
    TMission Mission;
    TRoute Route;
};

TLoaded LoadRoute(const std::string& bytes)
{
    test::TTempDir dir;
    TLoaded out;
    out.Mission.LoadWithRoute(dir.Write("m.mis", bytes), out.Route);
    return out;
}

TLoaded LoadRoute(const TFlight& flight)
{
    return LoadRoute(TMissionWriter{}.Flight(flight).Bytes());
}

// Six-byte reals hold 40 significant bits.
constexpr double Real48Step = 0x1p-39;

TEST(Route, WorkedExamplesLegByLeg)
{
    const struct {
        TWaypoint a, b;
        double length, speed, minutes; // minutes: length / speed
        int32_t ftime;
    } cases[] = {
        {{0, 0, 333}, {32000, 0, 333}, 1, 10, 0.1, 0},       {{0, 0, 0}, {320000, 0, 333}, 10, 7, 10.0 / 7.0, 1},
        {{0, 0, 333}, {320000, 0, 0}, 10, 6, 10.0 / 6.0, 2}, {{0, 0, 333}, {192000, 256000, 333}, 10, 10, 1, 1},
        {{0, 0, 333}, {800000, 0, 333}, 25, 10, 2.5, 2},     {{0, 0, 333}, {1120000, 0, 333}, 35, 10, 3.5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.X << "," << c.a.Y << "," << c.a.S << ") -> (" << c.b.X << ","
                                        << c.b.Y << "," << c.b.S << ")");
        const TLoaded l = LoadRoute(test::Leg(c.a, c.b));
        ASSERT_EQ(l.Route.Flights.size(), 1u);
        const TFlightRoute& f = l.Route.Flights[0];
        EXPECT_EQ(f.Waypoints, (std::vector<TRouteWaypoint>{{c.a.X, c.a.Y, c.a.S}, {c.b.X, c.b.Y, c.b.S}}));
        ASSERT_EQ(f.Legs.size(), 1u);
        // Whole lengths and speeds are stored exactly; the time is the quotient
        // of the stored pair.
        EXPECT_EQ(f.Legs[0].Length, c.length);
        EXPECT_EQ(f.Legs[0].Speed, c.speed);
        EXPECT_EQ(f.Legs[0].Minutes, c.minutes);
        EXPECT_NEAR(f.Legs[0].Total, c.minutes, c.minutes * Real48Step);
        EXPECT_EQ(std::nearbyint(f.Legs[0].Total), c.ftime);
        EXPECT_EQ(l.Mission.FTime, c.ftime);
    }
}

TEST(Route, TotalRunsOnAcrossTheFlightsOfAFile)
{
    TFlight first;
    first.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}}; // 2.5, then 1
    TFlight second = test::Leg({-320000, 5, 0}, {-320000, 320005, 333});      // 10 at V 7
    second.PreItems = 3;
    const TLoaded l = LoadRoute(TMissionWriter{}.Flight(first).Weather(true).Flight(second).Bytes());
    ASSERT_EQ(l.Route.Flights.size(), 2u);
    const auto& a = l.Route.Flights[0];
    const auto& b = l.Route.Flights[1];
    EXPECT_EQ(a.Waypoints, (std::vector<TRouteWaypoint>{{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}}));
    EXPECT_EQ(b.Waypoints, (std::vector<TRouteWaypoint>{{-320000, 5, 0}, {-320000, 320005, 333}}));
    ASSERT_EQ(a.Legs.size(), 2u);
    ASSERT_EQ(b.Legs.size(), 1u);
    EXPECT_EQ(a.Legs[0].Total, 2.5);
    EXPECT_EQ(a.Legs[1].Total, 3.5);
    EXPECT_NEAR(b.Legs[0].Total, 3.5 + 10.0 / 7.0, 5 * Real48Step);
    EXPECT_EQ(l.Mission.FTime, 5); // 4.93
    EXPECT_EQ(l.Route.WaypointCount(), 5u);
    EXPECT_EQ(l.Route.LegCount(), 3u);
    EXPECT_EQ(l.Route.Distance(), 25 + 10 + 10);
}

TEST(Route, OnlyWhatTheEstimateReadsBelongsToTheRoute)
{
    const std::vector<TWaypoint> three = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}};
    TFlight claimsMore;
    claimsMore.Waypoints = three;
    claimsMore.WaypointCount = 200;
    TFlight lastCut;
    lastCut.Waypoints = three;
    lastCut.Length = tools::FlightHeaderSize + 3 * tools::WaypointSize - 1;
    TFlight one;
    one.Waypoints = {{7, -9, 400}};
    TFlight none;
    TFlight notAFlight = test::Leg({0, 0, 333}, {800000, 0, 333});
    notAFlight.Marker = 3;
    TFlight wing255 = test::Leg({0, 0, 333}, {800000, 0, 333});
    wing255.WingByte = 255;
    const struct {
        const char* what;
        TFlight flight;
        std::size_t flights, waypoints, legs;
    } cases[] = {
        {"count beyond the chunk", claimsMore, 1, 3, 2},
        {"third waypoint one byte short", lastCut, 1, 2, 1},
        {"one waypoint", one, 1, 1, 0},
        {"no waypoints", none, 1, 0, 0},
        {"byte 10 not 4", notAFlight, 0, 0, 0},
        {"wing byte 255 is still a flight", wing255, 1, 2, 1},
    };
    for (const auto& c : cases) {
        const TLoaded l = LoadRoute(c.flight);
        EXPECT_EQ(l.Route.Flights.size(), c.flights) << c.what;
        EXPECT_EQ(l.Route.WaypointCount(), c.waypoints) << c.what;
        EXPECT_EQ(l.Route.LegCount(), c.legs) << c.what;
    }
    EXPECT_EQ(LoadRoute(one).Route.Flights[0].Waypoints, (std::vector<TRouteWaypoint>{{7, -9, 400}}));

    // A chunk too short to hold byte 10 is no flight, whatever follows it.
    std::string shortFlight(10, '\0');
    shortFlight[0] = 1;
    EXPECT_TRUE(
        LoadRoute(TMissionWriter{}.RawChunk(shortFlight).RawChunk(std::string(4, '\0')).Bytes()).Route.Flights.empty());
}

TEST(Route, ALegWithoutSpeedKeepsItsLengthAndTakesNoTime)
{
    TFlight f;
    f.Waypoints = {{0, 0, 333}, {320000, 0, 333}, {320000, 640000, 0}, {320000, 0, 0}, {0, 0, 333}};
    const TLoaded l = LoadRoute(f);
    const auto& legs = l.Route.Flights.at(0).Legs;
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_EQ(legs[0].Total, 1);                              // 10 at V 10
    EXPECT_EQ(legs[1].Speed, 6);                              // 20 at V 6
    EXPECT_EQ(legs[2], (TRouteLeg{20, 0, 0, legs[1].Total})); // stopped at both ends
    EXPECT_EQ(legs[3].Speed, 7);                              // 10 at V 7
    EXPECT_EQ(l.Mission.FTime, 6);                            // 1 + 3.33 + 0 + 1.43
}

TEST(Route, AFailedLoadRaisesAsAPlainOne)
{
    const std::string bytes = test::SimpleMission("Cut", 3);
    test::TTempDir dir;
    const std::string path = dir.Write("cut.mis", bytes.substr(0, bytes.size() - 3));
    TMission m;
    TRoute route;
    route.Flights.resize(4); // left over from an earlier file
    EXPECT_THROW(m.LoadWithRoute(path, route), platform::EInOutError);
    EXPECT_EQ(route.Flights.size(), 1u); // the flight read before the file ran out
}

// The generated folders the scan is checked against: each mission's route
// load gives the reference's flight time, the plain load's too, and the last
// leg's total is the value that rounds to it.
TEST(Route, LastTotalIsTheValueTheEstimateRoundsOverGeneratedMissions)
{
    int compared = 0;
    std::size_t legs = 0;
    for (const uint32_t seed : {24u, 2024u, 777u}) {
        test::TTempDir dir;
        test::GenerateDirectory(dir.Path(), seed, {400, false});
        for (const bool video : {false, true}) {
            const test::TRefCatalogue ref = test::ReferenceCatalogue(dir.Path(), video);
            for (const test::TRefEntry& e : ref.Entries) {
                SCOPED_TRACE(e.FileName);
                const std::string path = (dir.Path() / e.FileName).string();
                TMission plain;
                plain.Load(path);
                TMission m;
                TRoute route;
                m.LoadWithRoute(path, route);
                EXPECT_EQ(m.FTime, plain.FTime);
                if (!e.FTimeNearHalf) {
                    EXPECT_EQ(m.FTime, e.FTime);
                }
                double last = 0;
                for (const TFlightRoute& f : route.Flights) {
                    EXPECT_EQ(f.Legs.size(), f.Waypoints.empty() ? 0 : f.Waypoints.size() - 1);
                    for (const TRouteLeg& leg : f.Legs) {
                        EXPECT_GE(leg.Total, last); // a running total
                        last = leg.Total;
                    }
                    legs += f.Legs.size();
                }
                EXPECT_EQ(std::nearbyint(last), m.FTime) << "last total " << last;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 600);
    EXPECT_GT(legs, 2000u);
}

} // namespace
} // namespace kmfm
