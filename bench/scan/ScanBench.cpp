// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The catalogue scan over folders of 500, 5,000 and 50,000 missions, next to
// the cheapest way to read the same bytes (open, read to the end, close, file
// by file), in one run. The summary gives the ratio, the cost per file at each
// size, and the heap the scan needs per entry.
#include "bench/scan/BenchMissions.h"
#include "catalogue/Catalogue.h"
#include "mission/TMission.h"
#include "platform/DirList.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

// Heap accounting: every allocation of the process goes through here, so the
// scan's peak and retained heap can be read exactly.
namespace {
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void* Track(void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    const long long now = liveBytes += static_cast<long long>(malloc_usable_size(p));
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
    return p;
}
void Untrack(void* p)
{
    if (p != nullptr) {
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);
    }
}
} // namespace

void* operator new(std::size_t n)
{
    return Track(std::malloc(n == 0 ? 1 : n));
}
void* operator new[](std::size_t n)
{
    return Track(std::malloc(n == 0 ? 1 : n));
}
void operator delete(void* p) noexcept
{
    Untrack(p);
}
void operator delete[](void* p) noexcept
{
    Untrack(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Untrack(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Untrack(p);
}

namespace {

const std::size_t Sizes[] = {500, 5000, 50000};

std::string root;
std::map<std::size_t, std::vector<std::string>> pathsOf; // for the plain read loop
std::map<std::size_t, std::size_t> bytesOf;

std::string DirOf(std::size_t n)
{
    return root + "/n" + std::to_string(n) + "/";
}

void BM_Scan(benchmark::State& state, std::size_t n)
{
    kmfm::TMission mission;
    const std::string dir = DirOf(n);
    for (auto _ : state) {
        const auto result = kmfm::ScanMisFiles(dir, mission);
        if (result.Count != static_cast<int>(n) || !result.Failures.empty())
            state.SkipWithError("scan found the wrong number of missions");
        benchmark::DoNotOptimize(result.Count);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesOf[n]));

    // Heap per entry, starting from a table of the start-up size.
    std::vector<kmfm::TMisInfo>(kmfm::InitialMisTableSize).swap(kmfm::MisTable);
    const long long before = liveBytes.load();
    peakBytes = before;
    kmfm::ScanMisFiles(dir, mission);
    state.counters["peak_B_per_entry"] = static_cast<double>(peakBytes.load() - before) / static_cast<double>(n);
    state.counters["kept_B_per_entry"] = static_cast<double>(liveBytes.load() - before) / static_cast<double>(n);
}

void BM_PlainRead(benchmark::State& state, std::size_t n)
{
    static char buffer[64 * 1024];
    const auto& paths = pathsOf[n];
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& p : paths) {
            const int fd = open(p.c_str(), O_RDONLY);
            if (fd < 0) {
                state.SkipWithError("open failed");
                break;
            }
            ssize_t got;
            while ((got = read(fd, buffer, sizeof buffer)) > 0)
                total += static_cast<std::size_t>(got);
            close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesOf[n]));
}

// The two halves of a scan on their own, to show where its time goes: the
// directory listing, and the reader's loads of the listed files.
void BM_ListOnly(benchmark::State& state, std::size_t n)
{
    const std::string pattern = DirOf(n) + "*.mis";
    for (auto _ : state)
        benchmark::DoNotOptimize(kmfm::platform::ListFiles(pattern).size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void BM_LoadOnly(benchmark::State& state, std::size_t n)
{
    kmfm::TMission mission;
    const auto& paths = pathsOf[n];
    const kmfm::platform::TListedFolder folder{DirOf(n)};
    for (auto _ : state) {
        for (const std::string& p : paths)
            mission.Load(p, &folder);
        benchmark::DoNotOptimize(mission.FTime);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// Keeps each run's time per iteration for the summary.
class TCollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // With --benchmark_repetitions the median stands for the size;
            // otherwise the single run does.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if ((r.run_type != Run::RT_Iteration && !median) || r.error_occurred)
                continue;
            std::string name = r.run_name.function_name;
            if (!median && Medians.count(name))
                continue;
            if (median)
                Medians.insert(name);
            // Times come in the run's own unit (milliseconds here).
            Seconds[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [counterName, counter] : r.counters)
                Counters[name][counterName] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::set<std::string> Medians;
    std::map<std::string, double> Seconds;
    std::map<std::string, std::map<std::string, double>> Counters;
};

} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/kmfm-bench-XXXXXX";
    const char* given = std::getenv("KMFM_BENCH_DIR");
    if (given != nullptr && *given != '\0') {
        root = given;
        std::filesystem::create_directories(root);
    } else if (mkdtemp(pattern) != nullptr) {
        root = pattern;
    } else {
        std::perror("mkdtemp");
        return 1;
    }
    std::fprintf(stderr, "writing mission folders under %s ...\n", root.c_str());
    for (const std::size_t n : Sizes) {
        bytesOf[n] = kmfm::bench::WriteBenchMissions(DirOf(n), n);
        for (std::size_t i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "m%05zu.mis", i);
            pathsOf[n].push_back(DirOf(n) + name);
        }
        benchmark::RegisterBenchmark(("Scan/" + std::to_string(n)).c_str(), BM_Scan, n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("PlainRead/" + std::to_string(n)).c_str(), BM_PlainRead, n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("ListOnly/" + std::to_string(n)).c_str(), BM_ListOnly, n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("LoadOnly/" + std::to_string(n)).c_str(), BM_LoadOnly, n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    benchmark::Initialize(&argc, argv);
    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%8s %14s %14s %8s %14s %14s %14s %14s\n", "files", "scan us/file", "read us/file", "ratio",
                "list us/file", "load us/file", "peak B/entry", "kept B/entry");
    double firstScanPerFile = 0;
    for (const std::size_t n : Sizes) {
        const std::string s = "Scan/" + std::to_string(n);
        const std::string r = "PlainRead/" + std::to_string(n);
        if (!reporter.Seconds.count(s) || !reporter.Seconds.count(r))
            continue;
        const double scan = reporter.Seconds[s] / static_cast<double>(n) * 1e6;
        const double read = reporter.Seconds[r] / static_cast<double>(n) * 1e6;
        if (firstScanPerFile == 0)
            firstScanPerFile = scan;
        const double list = reporter.Seconds["ListOnly/" + std::to_string(n)] / static_cast<double>(n) * 1e6;
        const double load = reporter.Seconds["LoadOnly/" + std::to_string(n)] / static_cast<double>(n) * 1e6;
        std::printf("%8zu %14.2f %14.2f %8.2f %14.2f %14.2f %14.0f %14.0f\n", n, scan, read, scan / read, list, load,
                    reporter.Counters[s]["peak_B_per_entry"], reporter.Counters[s]["kept_B_per_entry"]);
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("process peak RSS %ld KiB; scan cost per file at the largest size is %.2fx the smallest\n",
                usage.ru_maxrss,
                firstScanPerFile > 0 ? reporter.Seconds["Scan/50000"] / 50000 * 1e6 / firstScanPerFile : 0.0);

    if (given == nullptr || *given == '\0') {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    benchmark::Shutdown();
    return 0;
}
