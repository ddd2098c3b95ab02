// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/CodeTables.h"

#include <array>
#include <cstdio>

namespace kmfm {

namespace {

constexpr std::array<const char*, 5> SideTexts{"Unknown", "Russia", "Ukraine", "USA", "Turkey"};
constexpr const char* SideOther = "Error";

constexpr std::array<const char*, 5> MisClassTexts{"Unclassified", "Training Mission", "Pilot Mission",
                                                   "Squadron Leader Mission", "General Mission"};
constexpr const char* MisClassOther = "Unknown";

constexpr std::array<const char*, 13> MisTypeTexts{"Nothing",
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
constexpr const char* MisTypeOther = "Error";

// Start times in sixteenths of a second from midnight.
constexpr int32_t DawnFrom = 273600;  // 04:45:00
constexpr int32_t DayFrom = 388800;   // 06:45:00
constexpr int32_t DuskFrom = 1152000; // 20:00:00
constexpr int32_t DuskTo = 1224000;   // 21:15:00, still dusk

template <std::size_t N>
std::string Lookup(const std::array<const char*, N>& table, uint8_t code, const char* other)
{
    return code < N ? table[code] : other;
}

} // namespace

std::string SideToStr(uint8_t code)
{
    return Lookup(SideTexts, code, SideOther);
}
std::string MisClassToStr(uint8_t code)
{
    return Lookup(MisClassTexts, code, MisClassOther);
}
std::string MisTypeToStr(uint8_t code)
{
    return Lookup(MisTypeTexts, code, MisTypeOther);
}

int TimeOfDayOf(int32_t startTime)
{
    if (startTime >= DawnFrom && startTime < DayFrom)
        return tdDawn;
    if (startTime >= DayFrom && startTime < DuskFrom)
        return tdDay;
    if (startTime >= DuskFrom && startTime <= DuskTo)
        return tdDusk;
    return tdNight;
}

std::string StartTimeToStr(int32_t startTime)
{
    const int32_t s = startTime / 16;
    char text[40];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", static_cast<int>(s / 3600), static_cast<int>((s % 3600) / 60),
                  static_cast<int>(s % 60));
    return text;
}

std::string WeatherToStr(uint8_t cloudy)
{
    return cloudy == 1 ? "Cloudy" : "Clear";
}

std::string TimeOfDayToStr(int timeOfDay)
{
    switch (timeOfDay) {
    case tdDay: return "Day";
    case tdNight: return "Night";
    case tdDawn: return "Dawn";
    case tdDusk: return "Dusk";
    default: return "Unknown";
    }
}

} // namespace kmfm
