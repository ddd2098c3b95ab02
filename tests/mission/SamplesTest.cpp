// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The sample missions and recordings beside the built program: the
// demonstration a first run shows must load and show a spread of everything.
#include "mission/CodeTables.h"
#include "mission/TMission.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace kmfm {
namespace {

// Loads each .mis and .trk in the folder test::BinDir() names into one reused TMission, checks its
// fields, and gathers the values met in sets. Only after the loop are the set sizes compared, so
// the spread is judged over all the samples together.
TEST(Samples, LoadAndCoverSidesClassesTypesTimesAndWeather)
{
    std::set<std::string> kinds;
    std::set<int> sides, classes, types, times, weather, wings;
    int missions = 0, recordings = 0;
    TMission m;
    for (const auto& entry : std::filesystem::directory_iterator(test::BinDir())) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".mis" && ext != ".trk")
            continue;
        SCOPED_TRACE(entry.path().string());
        // A throw ends the whole test here, so no field checks or totals follow a failed load; a
        // failed EXPECT below still lets the loop go on.
        ASSERT_NO_THROW(m.Load(entry.path().string()));
        (ext == ".mis" ? missions : recordings)++;
        EXPECT_GT(m.WingSize, 0);
        EXPECT_GE(m.FTime, 5);
        EXPECT_LE(m.FTime, 120);
        EXPECT_FALSE(m.Title.empty());
        EXPECT_NE(m.Briefing.find("\r\n"), std::string::npos);
        EXPECT_NE(SideToStr(m.Side), "Error");
        EXPECT_NE(MisTypeToStr(m.MisType), "Error");
        sides.insert(m.Side);
        classes.insert(m.MisClass);
        types.insert(m.MisType);
        times.insert(TimeOfDayOf(m.StartTime));
        weather.insert(m.Cloudy);
        wings.insert(m.WingSize);
    }
    EXPECT_GE(missions, 10);
    EXPECT_EQ(recordings, 4);
    EXPECT_TRUE(sides.count(3) && sides.count(4)) << "USA and Turkey";
    EXPECT_GE(sides.size(), 4u);
    // Exact sizes fail on an extra value as well as on a missing one: a sample with a sixth class
    // breaks this line.
    EXPECT_EQ(classes.size(), 5u);
    EXPECT_EQ(types.size(), 13u);
    EXPECT_EQ(times.size(), 4u);
    EXPECT_EQ(weather.size(), 2u);
    EXPECT_EQ(wings.size(), 4u);
}

} // namespace
} // namespace kmfm
