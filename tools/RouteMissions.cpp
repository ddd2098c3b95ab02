// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tools/RouteMissions.h"

#include <cstdint>
#include <string>

namespace kmfm::tools {

TMissionWriter ManyFlightsMission(int flights, int waypoints)
{
    constexpr int32_t Unit = 32000; // coordinate steps per unit of distance
    // A fixed linear congruential sequence: the same file on every machine.
    uint32_t state = 12345;
    const auto next = [&state](uint32_t below) {
        state = state * 1664525U + 1013904223U;
        return (state >> 8) % below;
    };
    TMissionWriter w;
    w.StartTime(400000).Side(3).MisClass(2).Title(std::to_string(flights) + " flights of " + std::to_string(waypoints) +
                                                  " waypoints");
    w.Briefing("Every flight over the whole map.\r\n");
    for (int f = 0; f < flights; ++f) {
        TFlight flight;
        flight.WingSize = 1 + f % 4;
        flight.MisType = static_cast<uint8_t>(f % 8);
        for (int i = 0; i < waypoints; ++i)
            flight.Waypoints.push_back({static_cast<int32_t>(next(200 * Unit)), static_cast<int32_t>(next(150 * Unit)),
                                        static_cast<uint16_t>(300 + next(100))});
        w.Flight(flight);
    }
    return w;
}

} // namespace kmfm::tools
