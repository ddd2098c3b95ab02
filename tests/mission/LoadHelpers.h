// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Writing a file and loading it, for the reader's tests.
#include "mission/TMission.h"
#include "tests/support/TempDir.h"
#include "tools/MissionWriter.h"

#include <string>
#include <vector>

namespace kmfm::test {

// A two-waypoint route.
inline tools::TFlight Leg(tools::TWaypoint a, tools::TWaypoint b)
{
    tools::TFlight f;
    f.Waypoints = {a, b};
    return f;
}

// Loads bytes written to a temporary file into mission (a fresh one by default).
inline TMission LoadBytes(const std::string& bytes, TMission mission = {})
{
    TTempDir dir;
    mission.Load(dir.Write("m.mis", bytes));
    return mission;
}

inline int32_t FlightTimeOf(const tools::TFlight& flight)
{
    return LoadBytes(tools::TMissionWriter{}.Flight(flight).Bytes()).FTime;
}

} // namespace kmfm::test
