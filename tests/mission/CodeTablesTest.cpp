// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/CodeTables.h"
#include "mission/Text1252.h"

#include <gtest/gtest.h>

namespace kmfm {
namespace {

TEST(CodeTables, CodesReadAsTheirWords)
{
    const char* sides[] = {"Unknown", "Russia", "Ukraine", "USA", "Turkey"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(SideToStr(static_cast<uint8_t>(c)), sides[c]);
    const char* classes[] = {"Unclassified", "Training Mission", "Pilot Mission", "Squadron Leader Mission",
                             "General Mission"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(MisClassToStr(static_cast<uint8_t>(c)), classes[c]);
    const char* types[] = {"Nothing",
                           "Escort",
                           "CAP",
                           "Intercept",
                           "GAI",
                           "CAS",
                           "Fighter Sweep",
                           "Ground Attack",
                           "Antiradar",
                           "Pinpoint Strike",
                           "Antiship Strike",
                           "Runway Attack",
                           "Observation"};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(MisTypeToStr(static_cast<uint8_t>(c)), types[c]);
}

TEST(CodeTables, UnlistedCodesReadAsTheFallback)
{
    for (int c = 5; c < 256; ++c) {
        EXPECT_EQ(SideToStr(static_cast<uint8_t>(c)), "Error") << c;
        EXPECT_EQ(MisClassToStr(static_cast<uint8_t>(c)), "Unknown") << c;
    }
    for (int c = 13; c < 256; ++c)
        EXPECT_EQ(MisTypeToStr(static_cast<uint8_t>(c)), "Error") << c;
}

TEST(CodeTables, TimeOfDayBoundaries)
{
    const struct {
        int32_t t;
        int expected;
    } cases[] = {
        {0, tdNight},     {273599, tdNight},  {273600, tdDawn},     {388799, tdDawn},     {388800, tdDay},
        {1151999, tdDay}, {1152000, tdDusk},  {1224000, tdDusk},    {1224001, tdNight},   {1382400, tdNight},
        {-1, tdNight},    {-388800, tdNight}, {INT32_MIN, tdNight}, {INT32_MAX, tdNight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeOfDayOf(c.t), c.expected) << c.t;
    EXPECT_EQ(TimeOfDayToStr(tdDay), "Day");
    EXPECT_EQ(TimeOfDayToStr(tdNight), "Night");
    EXPECT_EQ(TimeOfDayToStr(tdDawn), "Dawn");
    EXPECT_EQ(TimeOfDayToStr(tdDusk), "Dusk");
}

TEST(CodeTables, StartTimeClockText)
{
    const struct {
        int32_t t;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {15, "00:00:00"},
        {16, "00:00:01"},
        {273600, "04:45:00"},
        {1224000, "21:15:00"},
        {1224015, "21:15:00"},
        {1382400, "24:00:00"},
        {16 * (99 * 3600 + 59 * 60 + 59), "99:59:59"},
        {16 * 100 * 3600, "100:00:00"},
        {-15, "00:00:00"},
        {-16, "00:00:-01"},
        {-16 * 3661, "-01:-01:-01"},
        {INT32_MAX, "37282:42:07"},
        {INT32_MIN, "-37282:-42:-08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartTimeToStr(c.t), c.text) << c.t;
}

TEST(CodeTables, WeatherText)
{
    EXPECT_EQ(WeatherToStr(1), "Cloudy");
    EXPECT_EQ(WeatherToStr(0), "Clear");
    EXPECT_EQ(WeatherToStr(2), "Clear");
}

TEST(Text1252, MapsTheCodePageToUtf8)
{
    EXPECT_EQ(Win1252ToUtf8("Plain ASCII\r\n"), "Plain ASCII\r\n");
    EXPECT_EQ(Win1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(Win1252ToUtf8("\x93quoted\x94"), "\u201Cquoted\u201D");
    EXPECT_EQ(Win1252ToUtf8("\x9F\xE9\xFF\xA0"), "\u0178\u00E9\u00FF\u00A0");
    // The code page's holes keep their number as control characters.
    EXPECT_EQ(Win1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(Win1252ToUtf8(std::string_view{"a\0b", 3}), std::string("a\0b", 3));
}

TEST(Text1252, NamesKeepValidUtf8AndReadTheRestAsTheCodePage)
{
    EXPECT_EQ(NameToUtf8("/m/\u00e9t\u00e9 \u2708.mis"), "/m/\u00e9t\u00e9 \u2708.mis");
    EXPECT_EQ(NameToUtf8("/m/\xE9t\xE9.mis"), "/m/\u00e9t\u00e9.mis");
    EXPECT_EQ(NameToUtf8("cut \xC3"), "cut \u00c3");
}

} // namespace
} // namespace kmfm
