// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/Route.h"

namespace kmfm {

std::size_t TRoute::WaypointCount() const
{
    std::size_t n = 0;
    for (const auto& f : Flights)
        n += f.Waypoints.size();
    return n;
}

std::size_t TRoute::LegCount() const
{
    std::size_t n = 0;
    for (const auto& f : Flights)
        n += f.Legs.size();
    return n;
}

double TRoute::Distance() const
{
    double sum = 0;
    for (const auto& f : Flights)
        for (const auto& leg : f.Legs)
            sum += leg.Length;
    return sum;
}

} // namespace kmfm
