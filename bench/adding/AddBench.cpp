// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// Adding a pack of missions (500, or KMFM_BENCH_PACK) from one archive (zip,
// tar.gz) to an empty mission directory, next to `bsdtar -x` unpacking the
// same archive into an empty folder and `sync -f` making it durable, in one
// run. The summary gives the ratio per format.
//
// Both write every file; the addition also reads each with the mission
// reader, writes it under no name and flushes it to the disk before it gets
// its name, which bsdtar does not.
#include "adding/AddMissions.h"
#include "bench/scan/BenchMissions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::size_t PackSize()
{
    const char* size = std::getenv("KMFM_BENCH_PACK");
    return size && *size ? std::strtoul(size, nullptr, 10) : 500;
}

class TQuietObserver : public kmfm::TAddObserver {
public:
    bool CancelRequested() override { return false; }
    void Working(const std::string&, double) override {}
    kmfm::TClashReply AskClash(const std::string&) override { return {}; }
    void Trash(const std::string&) override {}
};

int Run(const std::vector<std::string>& args)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The packs, made once: the missions written into a folder, packed by bsdtar.
struct TPacks {
    fs::path root;
    std::map<std::string, std::string> archives; // format -> path
    TPacks()
    {
        // KMFM_BENCH_DIR picks the file system (a tmpfs shows the work
        // without the disk's flushes); /tmp by default.
        const char* base = std::getenv("KMFM_BENCH_DIR");
        std::string pattern = std::string{base && *base ? base : "/tmp"} + "/kmfm-bench-add-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error{"mkdtemp in " + pattern};
        root = pattern;
        const fs::path pack = root / "pack";
        kmfm::bench::WriteBenchMissions(pack.string(), PackSize());
        for (const auto& [format, options] :
             std::map<std::string, std::string>{{"zip", "--format=zip"}, {"tar.gz", "-z"}}) {
            const std::string archive = (root / ("pack." + format)).string();
            if (Run({"bsdtar", "-c", options, "-f", archive, "-C", pack.string(), "."}) != 0)
                throw std::runtime_error{"bsdtar could not pack " + archive};
            archives[format] = archive;
        }
    }
    ~TPacks() { fs::remove_all(root); }
};

TPacks& Packs()
{
    static TPacks packs;
    return packs;
}

fs::path FreshFolder(benchmark::State& state)
{
    state.PauseTiming();
    const fs::path folder = Packs().root / "out";
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    return folder;
}

void Add(benchmark::State& state, const std::string& format)
{
    const std::string archive = Packs().archives.at(format);
    TQuietObserver observer;
    for (auto _ : state) {
        const fs::path folder = FreshFolder(state);
        const kmfm::TAddResult result = kmfm::AddMissions({archive}, folder.string() + "/", observer);
        if (result.Added.size() != PackSize())
            state.SkipWithError("not every mission was added");
    }
}

void Unpack(benchmark::State& state, const std::string& format)
{
    const std::string archive = Packs().archives.at(format);
    for (auto _ : state) {
        const fs::path folder = FreshFolder(state);
        if (Run({"bsdtar", "-x", "-f", archive, "-C", folder.string()}) != 0)
            state.SkipWithError("bsdtar failed");
        // As durable as the addition makes its files.
        if (Run({"sync", "-f", folder.string()}) != 0)
            state.SkipWithError("sync -f failed");
    }
}

BENCHMARK_CAPTURE(Add, zip, std::string{"zip"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Unpack, zip, std::string{"zip"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Add, tar_gz, std::string{"tar.gz"})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Unpack, tar_gz, std::string{"tar.gz"})->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual, then the ratio of the medians (or of the means,
// without repetitions) of each format's two runs.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.aggregate_name == "median";
            if (!median && !(run.aggregate_name.empty() && run.repetitions <= 1))
                continue;
            // "Add/zip", "Unpack/tar_gz"
            const std::string& name = run.run_name.function_name;
            const auto slash = name.find('/');
            times_[name.substr(0, slash)][name.substr(slash + 1)] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* format : {"zip", "tar_gz"}) {
            const double add = times_["Add"][format];
            const double unpack = times_["Unpack"][format];
            if (unpack > 0)
                std::printf("%s: adding %.1f ms, bsdtar -x and sync -f %.1f ms, ratio %.2f\n", format, add, unpack,
                            add / unpack);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
