// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Missions with many flights of many waypoints, the largest routes a player
// may be handed, for the route window's benchmark and checks: every
// waypoint anywhere in a box of 200 x 150 units, so the legs cross the
// whole map, the hardest picture to draw.
#include "tools/MissionWriter.h"

namespace kmfm::tools {

// flights mission-flight chunks of waypoints waypoints each (at most 255),
// the same for the same arguments.
TMissionWriter ManyFlightsMission(int flights, int waypoints);

} // namespace kmfm::tools
