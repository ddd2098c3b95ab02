// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The library store's load at RECORDS records (100,000 by default), as the
// program loads it before the favourites and the last starts can be shown:
// the median of RUNS loads of a warm file. Exits non-zero past 5 ms.
// Usage: kmfm_bench_library [RECORDS RUNS]
#include "platform/LibraryStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv)
{
    const std::size_t records = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 21;
    char pattern[] = "/tmp/kmfm-library-bench-XXXXXX";
    if (records == 0 || runs <= 0 || mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "usage: %s [RECORDS RUNS]\n", argv[0]);
        return 2;
    }
    const std::string file = std::string{pattern} + "/library";
    {
        // Paths as long as a Wine prefix's mission folders make them.
        kmfm::platform::TLibraryStore store{file};
        char path[160];
        for (std::size_t i = 0; i < records; ++i) {
            std::snprintf(path, sizeof path,
                          "/home/player/.wine/drive_c/Program Files/Korvane/Missions/Pack %04zu/Mission %06zu.mis",
                          i / 100, i);
            store.SetFavourite(path, i % 7 == 0);
            if (i % 3 != 0)
                store.RecordStart(path, 1'700'000'000 + static_cast<int64_t>(i));
        }
        store.Save();
    }
    std::vector<double> times;
    for (int r = 0; r <= runs; ++r) {
        kmfm::platform::TLibraryStore store{file};
        const auto start = std::chrono::steady_clock::now();
        const auto report = store.Load();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (report || store.Records().size() != records) {
            std::fprintf(stderr, "load gave %zu records of %zu\n", store.Records().size(), records);
            return 1;
        }
        if (r > 0) // the first warms the cache
            times.push_back(took.count());
    }
    std::sort(times.begin(), times.end());
    std::printf("library of %zu records (%ju bytes): load median %.2f ms, fastest %.2f, slowest %.2f (at most 5)\n",
                records, static_cast<uintmax_t>(std::filesystem::file_size(file)), times[times.size() / 2],
                times.front(), times.back());
    std::filesystem::remove_all(pattern);
    return times[times.size() / 2] <= 5.0 ? 0 : 3;
}
