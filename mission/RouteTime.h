// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The flight-time estimate of one mission-flight chunk's route.
#include "mission/FlightReal.h"
#include "mission/Route.h"

#include <cstdint>
#include <string_view>

namespace kmfm {

// Byte offsets of a mission-flight chunk.
namespace flight {
inline constexpr uint8_t Kind = 1;
inline constexpr uint8_t Marker = 4;
inline constexpr std::size_t WingByte = 6;
inline constexpr std::size_t MisTypeByte = 7;
inline constexpr std::size_t WaypointCountByte = 8;
inline constexpr std::size_t PreItemCountByte = 9;
inline constexpr std::size_t MarkerByte = 10;
inline constexpr std::size_t RouteStart = 22;
inline constexpr std::size_t PreItemSize = 4;
inline constexpr std::size_t WaypointSize = 18;
} // namespace flight

// Adds the time of every leg of the chunk's route, in minutes, to total and
// returns the new total. Each intermediate value passes through a six-byte
// real, as the simulator's own estimate does. Only waypoints lying wholly
// inside the chunk take part; chunk must hold at least MarkerByte + 1 bytes.
// In TExtended on every processor; in long double, the x87's own, on x86,
// where both give the same bits.
TExtended AddRouteTime(TExtended total, std::string_view chunk);
// The same, keeping the route's waypoints and legs in route (replacing what
// it held). Same total, to the last bit.
TExtended AddRouteTime(TExtended total, std::string_view chunk, TFlightRoute& route);
#if KMFM_HAVE_X87
long double AddRouteTime(long double total, std::string_view chunk);
long double AddRouteTime(long double total, std::string_view chunk, TFlightRoute& route);
#endif

} // namespace kmfm
