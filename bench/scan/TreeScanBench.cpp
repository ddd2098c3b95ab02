// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The scan with its subfolders against the scan of one folder, in one run:
// MISSIONS files in one folder, and the same files (hard links, so the same
// bytes and the same page cache) spread evenly over FOLDERS folders, each
// scanned into the compact store the list shows, in file-name order.
// Usage: kmfm_bench_tree_scan [MISSIONS FOLDERS RUNS]  (500000 5000 5)
// KMFM_BENCH_DIR keeps the folders between runs.
#include "bench/scan/BenchMissions.h"
#include "catalogue/StoredScan.h"
#include "mission/TMission.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

double Seconds(const std::string& dir, bool subfolders, std::size_t expected)
{
    kmfm::TMission reader;
    kmfm::TScanOptions options;
    options.Threads = kmfm::DefaultScanThreads();
    options.Subfolders = subfolders;
    const auto start = std::chrono::steady_clock::now();
    const kmfm::TStoredScan stored = kmfm::ScanToStore(dir, kmfm::TFileKind::Mission, {}, reader, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (stored.Entries.size() != expected || !stored.Failures.empty()) {
        std::fprintf(stderr, "%s: %zu entries, %zu failures; %zu expected\n", dir.c_str(), stored.Entries.size(),
                     stored.Failures.size(), expected);
        std::exit(1);
    }
    return took.count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t missions = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500000;
    const std::size_t folders = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 5000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    if (missions == 0 || folders == 0 || runs <= 0) {
        std::fprintf(stderr, "usage: %s [MISSIONS FOLDERS RUNS]\n", argv[0]);
        return 2;
    }
    const char* given = std::getenv("KMFM_BENCH_DIR");
    char pattern[] = "/tmp/kmfm-tree-bench-XXXXXX";
    const std::string root = given && *given ? given : (mkdtemp(pattern) ? pattern : "");
    if (root.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string flat = root + "/flat" + std::to_string(missions) + "/";
    const std::string tree = root + "/tree" + std::to_string(missions) + "x" + std::to_string(folders) + "/";
    if (!fs::exists(flat + "done")) {
        std::fprintf(stderr, "writing %zu missions under %s ...\n", missions, flat.c_str());
        kmfm::bench::WriteBenchMissions(flat, missions);
        std::FILE* done = std::fopen((flat + "done").c_str(), "w");
        if (done)
            std::fclose(done);
    }
    if (!fs::exists(tree + "done")) {
        std::fprintf(stderr, "linking them into %zu folders under %s ...\n", folders, tree.c_str());
        fs::remove_all(tree);
        std::size_t i = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(flat)) {
            if (e.path().extension() != ".mis")
                continue;
            char sub[32];
            std::snprintf(sub, sizeof sub, "Pack %04zu", i++ % folders);
            fs::create_directories(tree + sub);
            fs::create_hard_link(e.path(), tree + sub + "/" + e.path().filename().string());
        }
        std::FILE* done = std::fopen((tree + "done").c_str(), "w");
        if (done)
            std::fclose(done);
    }

    // A warm-up of each, then the two alternate, so that neither has the
    // machine to itself while the other waits on a busy moment.
    Seconds(flat, false, missions);
    Seconds(tree, true, missions);
    std::vector<double> one;
    std::vector<double> spread;
    for (int r = 0; r < runs; ++r) {
        one.push_back(Seconds(flat, false, missions));
        spread.push_back(Seconds(tree, true, missions));
    }
    const double a = Median(one);
    const double b = Median(spread);
    std::printf("%zu missions, median of %d runs, %u threads\n", missions, runs, kmfm::DefaultScanThreads());
    std::printf("  one folder            %8.1f ms\n", a * 1e3);
    std::printf("  over %5zu folders     %8.1f ms\n", folders, b * 1e3);
    std::printf("  ratio                 %8.2f (at most 1.30)\n", b / a);
    if (!given || !*given) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    return b / a <= 1.3 ? 0 : 3;
}
