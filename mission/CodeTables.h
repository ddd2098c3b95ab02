// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The words for the codes of the mission header and the mission-flight chunk.
#include <cstdint>
#include <string>

namespace kmfm {

enum TTimeOfDay : int { tdDay = 0, tdNight = 1, tdDawn = 2, tdDusk = 3 };

std::string SideToStr(uint8_t code);           // "Unknown", "Russia", ... "Error"
std::string MisClassToStr(uint8_t code);       // "Unclassified", ... "Unknown"
std::string MisTypeToStr(uint8_t code);        // "Nothing", ... "Error"
int TimeOfDayOf(int32_t startTime);            // TTimeOfDay
std::string StartTimeToStr(int32_t startTime); // "%.2d:%.2d:%.2d"
std::string WeatherToStr(uint8_t cloudy);      // "Cloudy" / "Clear"
std::string TimeOfDayToStr(int timeOfDay);     // "Day", "Night", "Dawn", "Dusk"

} // namespace kmfm
