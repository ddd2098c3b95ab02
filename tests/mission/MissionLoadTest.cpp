// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/mission/LoadHelpers.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace kmfm {
namespace {

using test::FlightTimeOf;
using test::Leg;
using test::LoadBytes;
using tools::TFlight;
using tools::TMissionWriter;
using tools::TWaypoint;

TEST(FlightTime, WorkedExamples)
{
    const struct {
        TWaypoint a, b;
        int32_t minutes;
    } cases[] = {
        {{0, 0, 333}, {32000, 0, 333}, 0},        // D 1, V 10: 0.1
        {{0, 0, 0}, {320000, 0, 333}, 1},         // V 7: 1.43
        {{0, 0, 333}, {320000, 0, 0}, 2},         // V 6: 1.67
        {{0, 0, 333}, {192000, 256000, 333}, 1},  // D = sqrt(8^2 + 6^2)
        {{0, 0, 333}, {800000, 0, 333}, 2},       // 2.5 goes to the even 2
        {{0, 0, 333}, {1120000, 0, 333}, 4},      // 3.5 goes to the even 4
        {{320000, 0, 333}, {0, 0, 333}, 1},       // direction does not matter
        {{0, -320000, 333}, {0, 320000, 333}, 2}, // D 20, V 10
        {{-5, 7, 500}, {-5, 7, 500}, 0},          // zero length
        // The speed sum is formed without 16-bit wrap-around: V = 131070 * 5 / 333,
        // D chosen for 3 minutes (a wrapped sum would give about 6).
        {{0, 0, 65535}, {188940540, 0, 65535}, 3},
        // Extreme coordinates stay finite.
        {{INT32_MIN, INT32_MIN, 1}, {INT32_MAX, INT32_MAX, 1}, 6320757},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlightTimeOf(Leg(c.a, c.b)), c.minutes)
            << "(" << c.a.X << "," << c.a.Y << "," << c.a.S << ") -> (" << c.b.X << "," << c.b.Y << "," << c.b.S << ")";
}

TEST(FlightTime, OneSpeedZeroUsesAShareOfTheOtherNeverTheMean)
{
    // Distance 70 at 70% of 333 (V 7): 10 minutes; the mean would give 20.
    EXPECT_EQ(FlightTimeOf(Leg({0, 0, 0}, {2240000, 0, 333})), 10);
    // Distance 60 at 60% of 333 (V 6): 10 minutes.
    EXPECT_EQ(FlightTimeOf(Leg({0, 0, 333}, {1920000, 0, 0})), 10);
}

TEST(FlightTime, LegsAddUpAcrossTheRouteAndAcrossChunks)
{
    TFlight route;
    route.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}}; // 2.5 + 1
    EXPECT_EQ(FlightTimeOf(route), 4);

    // Two chunks share one total: 2.5 + 1 = 3.5 gives 4 (per chunk it would be 2 + 1).
    TFlight first = Leg({0, 0, 333}, {800000, 0, 333});
    first.WingSize = 2;
    first.MisType = 3;
    TFlight second = Leg({0, 0, 333}, {320000, 0, 333});
    second.WingSize = 4;
    second.MisType = 9;
    const TMission m = LoadBytes(TMissionWriter{}.Flight(first).Weather(false).Flight(second).Bytes());
    EXPECT_EQ(m.FTime, 4);
    EXPECT_EQ(m.WingSize, 4);
    EXPECT_EQ(m.MisType, 9);
}

TEST(FlightTime, RoutesWithoutLegsOrWithoutSpeedAddNothing)
{
    TFlight none;
    EXPECT_EQ(FlightTimeOf(none), 0);
    TFlight one;
    one.Waypoints = {{0, 0, 333}};
    EXPECT_EQ(FlightTimeOf(one), 0);
    // The first leg has no speed at all and counts 0; the second is 10 at V 7.
    TFlight stopped;
    stopped.Waypoints = {{0, 0, 0}, {9999999, 0, 0}, {10319999, 0, 333}};
    EXPECT_EQ(FlightTimeOf(stopped), 1);
    TFlight parked;
    parked.Waypoints = {{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(FlightTimeOf(parked), 0);
}

TEST(FlightTime, RouteStartsAfterThePreItems)
{
    TFlight f = Leg({0, 0, 333}, {800000, 0, 333});
    f.PreItems = 7;
    f.Fill = 0x55; // pre-items and unused waypoint bytes hold junk that must not be read
    EXPECT_EQ(FlightTimeOf(f), 2);
}

TEST(FlightTime, OnlyWaypointsWhollyInsideTheChunkCount)
{
    TFlight f;
    f.Waypoints = {{0, 0, 333}, {800000, 0, 333}, {800000, 320000, 333}};
    f.WaypointCount = 200; // claims far more than the chunk holds
    EXPECT_EQ(FlightTimeOf(f), 4);

    // The third waypoint lacks its last byte: the route ends after the second.
    f.WaypointCount.reset();
    f.Length = tools::FlightHeaderSize + 3 * tools::WaypointSize - 1;
    EXPECT_EQ(FlightTimeOf(f), 2);

    // Waypoint bytes past the chunk are not taken from the next chunk.
    TFlight cut = Leg({0, 0, 333}, {800000, 0, 333});
    cut.Length = tools::FlightHeaderSize + tools::WaypointSize + 13;
    const TMission m = LoadBytes(TMissionWriter{}.Flight(cut).RawChunk(std::string(100, '\x01')).Bytes());
    EXPECT_EQ(m.FTime, 0);
    EXPECT_EQ(m.WingSize, 1);

    // Pre-items alone reaching past the chunk leave no route.
    TFlight crowded = Leg({0, 0, 333}, {800000, 0, 333});
    crowded.PreItems = 255;
    crowded.Length = 60;
    EXPECT_EQ(FlightTimeOf(crowded), 0);
}

TEST(FlightTime, TotalBeyondThirtyTwoBitsGivesTheLargestValue)
{
    // Each leg from one corner to the other at speed 1 takes about 6320757 minutes;
    // 254 legs per chunk, and enough chunks to pass 2^31 minutes.
    TFlight zigzag;
    for (int i = 0; i < 255; ++i)
        zigzag.Waypoints.push_back(i % 2 ? TWaypoint{INT32_MAX, INT32_MAX, 1} : TWaypoint{INT32_MIN, INT32_MIN, 1});
    TMissionWriter w;
    for (int i = 0; i < 2; ++i)
        w.Flight(zigzag);
    EXPECT_EQ(LoadBytes(w.Bytes()).FTime, 2147483647);
    // One chunk (about 1.6e9 minutes) still fits.
    EXPECT_LT(FlightTimeOf(zigzag), 2147483647);
    EXPECT_GT(FlightTimeOf(zigzag), 1600000000);
}

TEST(MissionFlight, WingSizeAndTypeComeFromBytesSixAndSeven)
{
    TFlight f;
    f.WingSize = 4;
    f.MisType = 11;
    TMission m = LoadBytes(TMissionWriter{}.Flight(f).Bytes());
    EXPECT_EQ(m.WingSize, 4);
    EXPECT_EQ(m.MisType, 11);

    f.WingByte = 255; // wing size wraps to 0
    EXPECT_EQ(LoadBytes(TMissionWriter{}.Flight(f).Bytes()).WingSize, 0);
    f.WingByte = 254;
    EXPECT_EQ(LoadBytes(TMissionWriter{}.Flight(f).Bytes()).WingSize, 255);
}

TEST(MissionFlight, OtherChunksAreNotMissionFlights)
{
    TFlight wrongMarker = Leg({0, 0, 333}, {800000, 0, 333});
    wrongMarker.Marker = 5;
    wrongMarker.WingSize = 3;
    std::string shortKind1(10, '\0'); // byte 10 lies outside
    shortKind1[0] = 1;
    shortKind1[6] = 3;
    std::string otherKind = tools::FlightChunkData(Leg({0, 0, 333}, {800000, 0, 333}));
    otherKind[0] = 2;

    TMission earlier;
    earlier.MisType = 77;
    const TMission m =
        LoadBytes(TMissionWriter{}.Flight(wrongMarker).RawChunk(shortKind1).RawChunk(otherKind).Bytes(), earlier);
    EXPECT_EQ(m.WingSize, 0);
    EXPECT_EQ(m.FTime, 0);
    EXPECT_EQ(m.MisType, 77); // kept from the earlier file

    // An eleven-byte kind-1 chunk with the marker is a flight without a route.
    std::string minimal(11, '\0');
    minimal[0] = 1;
    minimal[6] = 1;
    minimal[7] = 5;
    minimal[8] = 9;
    minimal[10] = 4;
    const TMission mm = LoadBytes(TMissionWriter{}.RawChunk(minimal).Bytes());
    EXPECT_EQ(mm.WingSize, 2);
    EXPECT_EQ(mm.MisType, 5);
    EXPECT_EQ(mm.FTime, 0);
}

TEST(Weather, ByteFiftyOfAWeatherChunkMakesItCloudy)
{
    const auto cloudy = [](const TMissionWriter& w) { return LoadBytes(w.Bytes()).Cloudy; };
    EXPECT_EQ(cloudy(TMissionWriter{}), 0);
    EXPECT_EQ(cloudy(TMissionWriter{}.Weather(false)), 0);
    EXPECT_EQ(cloudy(TMissionWriter{}.Weather(true)), 1);
    tools::TWeather odd;
    odd.Cloudy = true;
    odd.CloudyByte = 0x80;
    EXPECT_EQ(cloudy(TMissionWriter{}.Weather(odd)), 1);
    // Once cloudy, a later clear weather chunk does not clear it.
    EXPECT_EQ(cloudy(TMissionWriter{}.Weather(true).Weather(false)), 1);
    // A weather chunk too short to hold byte 50 is not cloudy, whatever follows.
    tools::TWeather shortOne;
    shortOne.Length = 50;
    EXPECT_EQ(cloudy(TMissionWriter{}.Weather(shortOne).RawChunk(std::string(60, '\x01'))), 0);
    // Longer weather chunks still use byte 50.
    tools::TWeather longOne;
    longOne.Cloudy = true;
    longOne.Length = 4000;
    EXPECT_EQ(cloudy(TMissionWriter{}.Weather(longOne)), 1);
    // Byte 50 of another kind of chunk means nothing.
    std::string other(51, '\0');
    other[0] = 11;
    other[50] = 1;
    EXPECT_EQ(cloudy(TMissionWriter{}.RawChunk(other)), 0);
}

TEST(Header, EveryFieldComesFromItsOffset)
{
    std::string header(tools::HeaderSize, '\0');
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<char>(0xA0 + i);
    const TMission m = LoadBytes(TMissionWriter{}.HeaderBytes(header).Bytes());
    EXPECT_EQ(m.HeaderWord, 0xA7A6);
    EXPECT_EQ(static_cast<uint32_t>(m.StartTime), 0xABAAA9A8u);
    EXPECT_EQ(m.HeaderDWord, 0xAFAEADACu);
    EXPECT_EQ(m.Side, 0xB0);
    EXPECT_EQ(m.MisClass, 0xB1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.HeaderBytes1[i], 0xB2 + i);
    EXPECT_EQ(m.HeaderDWords[0], 0xB9B8B7B6u);
    EXPECT_EQ(m.HeaderDWords[1], 0xBDBCBBBAu);
    EXPECT_EQ(m.HeaderDWords[2], 0xC1C0BFBEu);
    EXPECT_EQ(m.HeaderWord2, 0xC3C2);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.HeaderBytes2[i], 0xC4 + i);
    EXPECT_EQ(m.HeaderByte, 0xCC);

    const TMission t = LoadBytes(TMissionWriter{}.StartTime(-16).Side(4).MisClass(3).Bytes());
    EXPECT_EQ(t.StartTime, -16);
    EXPECT_EQ(t.Side, 4);
    EXPECT_EQ(t.MisClass, 3);
}

TEST(Texts, KeptUpToTheFirstZeroByte)
{
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""},
        {"Red Dawn", "Red Dawn"},
        {std::string("Red\0Dawn", 8), "Red"},
        {std::string("\0Dawn", 5), ""},
        {"Caf\xE9 \x93"
         "Bravo\x94\r\n",
         "Caf\xE9 \x93"
         "Bravo\x94\r\n"},
        {std::string(65534, 'T'), std::string(65534, 'T')},
    };
    for (const auto& c : cases) {
        const TMission m = LoadBytes(TMissionWriter{}.Title(c.bytes).Briefing(c.bytes + "!").Bytes());
        EXPECT_EQ(m.Title, c.text);
        EXPECT_EQ(m.TitleLen, c.bytes.size());
        EXPECT_EQ(m.Briefing, c.text.size() == c.bytes.size() ? c.bytes + "!" : c.text);
        EXPECT_EQ(m.BriefingLen, c.bytes.size() + 1);
    }
}

TEST(Texts, LargeTextsAndChunksAreReadWhole)
{
    // Sizes beyond any fixed buffer, and a file larger than the read buffer.
    std::string chunk(65535, '\x07');
    chunk[0] = 10;
    chunk[50] = 1;
    TFlight f = Leg({0, 0, 333}, {800000, 0, 333});
    f.TrailingBytes = 60000;
    const TMission m = LoadBytes(TMissionWriter{}
                                     .Title(std::string(40000, 'a'))
                                     .Briefing(std::string(65535, 'b'))
                                     .RawChunk(std::string(65535, '\x02'))
                                     .RawChunk(chunk)
                                     .Flight(f)
                                     .Bytes());
    EXPECT_EQ(m.Title.size(), 40000u);
    EXPECT_EQ(m.Briefing.size(), 65535u);
    EXPECT_EQ(m.Cloudy, 1);
    EXPECT_EQ(m.FTime, 2);
}

TEST(Load, NothingAfterTheTerminatorIsRead)
{
    // Zero chunk length right after the texts.
    const TMission m = LoadBytes(TMissionWriter{}.Title("T").Briefing("B").Bytes());
    EXPECT_EQ(m.WingSize, 0);
    EXPECT_EQ(m.FTime, 0);
    EXPECT_EQ(m.Cloudy, 0);
    // What follows the terminator, even a flight chunk, is ignored.
    TMissionWriter garbage;
    garbage.TrailingGarbage(TMissionWriter{}.Flight(Leg({0, 0, 333}, {800000, 0, 333})).Bytes().substr(49));
    garbage.Weather(false);
    EXPECT_EQ(LoadBytes(garbage.Bytes()).WingSize, 0);
}

TEST(Load, OnlyWingSizeCloudyAndTotalAreResetBetweenFiles)
{
    TFlight f = Leg({0, 0, 333}, {800000, 0, 333});
    f.WingSize = 3;
    f.MisType = 6;
    TMission m;
    m.Load(test::TTempDir{}.Write("a.mis", TMissionWriter{}.Title("A").Flight(f).Weather(true).Bytes()));
    test::TTempDir dir;
    m.Load(dir.Write("b.mis", TMissionWriter{}.Title("B").Briefing("b").StartTime(5).Bytes()));
    EXPECT_EQ(m.Title, "B");
    EXPECT_EQ(m.Briefing, "b");
    EXPECT_EQ(m.StartTime, 5);
    EXPECT_EQ(m.WingSize, 0);
    EXPECT_EQ(m.Cloudy, 0);
    EXPECT_EQ(m.FTime, 0);
    EXPECT_EQ(m.MisType, 6);
}

} // namespace
} // namespace kmfm
