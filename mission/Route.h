// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The routes of a mission: each mission-flight chunk's waypoints and, leg by
// leg, the figures the flight-time estimate stores on its way to FTime.
#include <cstdint>
#include <vector>

namespace kmfm {

// A waypoint as the estimate reads it: raw planar coordinates (one unit of
// distance is 32000 of them) and the speed.
struct TRouteWaypoint {
    int32_t X{};
    int32_t Y{};
    uint16_t S{};
    friend bool operator==(const TRouteWaypoint&, const TRouteWaypoint&) = default;
};

// Leg i runs from waypoint i to waypoint i + 1. Length, Speed and Total are
// the estimate's six-byte reals, so each is exact in a double; Minutes is
// Length / Speed rounded to a double. Total is the running total after the
// leg, counted across every flight of the file: the last leg's Total is the
// value FTime is rounded from. A leg with both speeds 0 has Speed 0 and
// Minutes 0 and leaves Total as it was (it takes no time).
struct TRouteLeg {
    double Length{};
    double Speed{};
    double Minutes{};
    double Total{};
    friend bool operator==(const TRouteLeg&, const TRouteLeg&) = default;
};

// One mission-flight chunk, in file order. Only waypoints lying wholly inside
// the chunk belong to the route, as for the estimate.
struct TFlightRoute {
    std::vector<TRouteWaypoint> Waypoints;
    std::vector<TRouteLeg> Legs; // Waypoints.size() - 1 of them, or none
    friend bool operator==(const TFlightRoute&, const TFlightRoute&) = default;
};

struct TRoute {
    std::vector<TFlightRoute> Flights;

    std::size_t WaypointCount() const;
    std::size_t LegCount() const;
    // The sum of the legs' lengths, in units of distance.
    double Distance() const;
    friend bool operator==(const TRoute&, const TRoute&) = default;
};

} // namespace kmfm
