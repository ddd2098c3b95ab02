// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Writes seed files for fuzz_mission into the folder given: fuzz_seeds DIR
#include "tools/MissionWriter.h"

#include <cstdio>
#include <exception>
#include <string>

using kmfm::tools::TFlight;
using kmfm::tools::TMissionWriter;
using kmfm::tools::TWeather;

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = std::string{argv[1]} + "/";
    try {
        TFlight route;
        route.WingSize = 2;
        route.MisType = 6;
        route.PreItems = 2;
        route.Waypoints = {{0, 0, 0}, {3200000, 640000, 500}, {6400000, 0, 520}, {0, 0, 0}};
        TFlight odd = route;
        odd.WaypointCount = 9;
        odd.WingByte = 255;
        odd.Length = 60;
        TFlight enemy = route;
        enemy.Marker = 2;

        TMissionWriter{}.Save(dir + "empty-texts");
        TMissionWriter{}
            .StartTime(604800)
            .Side(3)
            .MisClass(2)
            .Title("Fighter Sweep")
            .Briefing("Go.\r\nNow.\r\n")
            .Flight(route)
            .Weather(true)
            .Save(dir + "typical");
        TMissionWriter{}
            .StartTime(1224000)
            .Side(4)
            .Title("Two flights")
            .Flight(enemy)
            .Flight(route)
            .Flight(route)
            .Weather(false)
            .Save(dir + "two-flights");
        TMissionWriter{}.Title(std::string("Zero\0inside", 11)).Flight(odd).RawChunk("\x0a short").Save(dir + "odd");
        TWeather shortWeather;
        shortWeather.Cloudy = true;
        shortWeather.Length = 50;
        TMissionWriter{}.Weather(shortWeather).RawChunk(std::string(11, '\x01')).Save(dir + "short-chunks");
        TMissionWriter{}.Title("Cut").Flight(route).CutAt(70).Save(dir + "cut");
        TMissionWriter{}.Briefing(std::string(3000, 'b')).Flight(route).Terminator(false).Save(dir + "no-end");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
