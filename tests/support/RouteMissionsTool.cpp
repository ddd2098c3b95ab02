// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// kmfm_route_missions FLIGHTS WAYPOINTS FILE: writes a mission of that many
// flights of that many waypoints each, anywhere on the map (see
// tools/RouteMissions.h), for the real-window checks of the route window.
#include "tools/RouteMissions.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kmfm_route_missions FLIGHTS WAYPOINTS FILE\n");
        return 2;
    }
    try {
        kmfm::tools::ManyFlightsMission(std::atoi(argv[1]), std::atoi(argv[2])).Save(argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kmfm_route_missions: %s\n", e.what());
        return 1;
    }
    return 0;
}
