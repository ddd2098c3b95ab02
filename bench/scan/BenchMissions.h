// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Folders of believable mission files for the scan benchmarks: a title, a
// briefing of a couple of kilobytes, a route of a dozen waypoints, weather
// and a few chunks the reader passes over, as the simulator's own files have.
#include <cstddef>
#include <string>

namespace kmfm::bench {

// The bytes of mission number i (sizes and values vary with i).
std::string BenchMission(std::size_t i);

// Writes count missions "m00000.mis" ... into dir (created when missing).
// Returns the total number of bytes written.
std::size_t WriteBenchMissions(const std::string& dir, std::size_t count);

} // namespace kmfm::bench
