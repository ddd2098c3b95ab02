// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// make-missions DIR COUNT: writes COUNT benchmark missions into DIR.
#include "bench/scan/BenchMissions.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: kmfm_make_missions DIR COUNT\n", stderr);
        return 2;
    }
    try {
        const std::size_t bytes = kmfm::bench::WriteBenchMissions(argv[1], std::strtoul(argv[2], nullptr, 10));
        std::printf("%zu bytes\n", bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kmfm_make_missions: %s\n", e.what());
        return 1;
    }
    return 0;
}
