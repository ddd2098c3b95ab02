// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The scan with several reading threads: the same entries, the same figures
// and the same failures, in the same order, as the independent reading, also
// when they go straight into the compact store; a cancelled scan says so.
#include "catalogue/Scan.h"
#include "catalogue/StoredScan.h"
#include "mission/TMission.h"
#include "tests/support/Reference.h"
#include "tests/support/RefusedThreads.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kmfm::test {
namespace {

template <typename TOutcome>
void ExpectSame(const TOutcome& got, const TRefCatalogue& want, const TFilterSettings& filter,
                const std::string& context)
{
    std::vector<const TRefEntry*> passing;
    for (const TRefEntry& e : want.Entries)
        if (ReferencePass(e, filter))
            passing.push_back(&e);
    ASSERT_EQ(got.Entries.size(), passing.size()) << context;
    for (std::size_t i = 0; i < passing.size(); ++i) {
        const auto g = got.Entries[i]; // an entry of a table, or a view into a store
        const TRefEntry& w = *passing[i];
        EXPECT_EQ(g.FileName, w.FileName) << context << " row " << i;
        EXPECT_EQ(g.StartTime, w.StartTime) << context << " row " << i;
        EXPECT_EQ(g.TimeOfDay, w.TimeOfDay) << context << " row " << i;
        EXPECT_EQ(g.Cloudy, w.Cloudy) << context << " row " << i;
        EXPECT_EQ(g.Side, w.Side) << context << " row " << i;
        EXPECT_EQ(g.MisClass, w.MisClass) << context << " row " << i;
        EXPECT_EQ(g.MisName, w.MisName) << context << " row " << i;
        EXPECT_EQ(g.MisType, w.MisType) << context << " row " << i;
        if (!w.FTimeNearHalf) {
            EXPECT_EQ(g.FTime, w.FTime) << context << " row " << i;
        }
        EXPECT_EQ(g.WingSize, w.WingSize) << context << " row " << i;
    }
    ASSERT_EQ(got.Failures.size(), want.Failures.size()) << context;
    for (std::size_t i = 0; i < want.Failures.size(); ++i) {
        EXPECT_EQ(got.Failures[i].FileName, want.Failures[i].FileName) << context << " failure " << i;
        EXPECT_EQ(got.Failures[i].Message, want.Failures[i].Reason) << context << " failure " << i;
    }
}

// Enough files for every thread to take several batches, with cut-short and
// unreadable files among them.
TEST(ParallelScan, AnyNumberOfThreadsGivesTheReferenceCatalogueInListingOrder)
{
    TFilterSettings sideFilter;
    sideFilter.FilterSD = true;
    sideFilter.cbSDRussia = true;
    sideFilter.cbSDUSA = true;
    for (const uint32_t seed : {3U, 11U}) {
        TTempDir tmp;
        GenerateDirectory(tmp.Path(), seed, {.Files = 700});
        for (const bool video : {false, true}) {
            const TRefCatalogue want = ReferenceCatalogue(tmp.Path(), video);
            const TFileKind kind = video ? TFileKind::Video : TFileKind::Mission;
            for (const TFilterSettings& filter : {TFilterSettings{}, sideFilter}) {
                for (const unsigned threads : {1U, 3U, 16U}) {
                    const std::string context = "seed " + std::to_string(seed) + (video ? " video" : " mission") +
                                                (filter.FilterSD ? " side filter" : "") + ", " +
                                                std::to_string(threads) + " threads";
                    TMission reader;
                    ExpectSame(Scan(tmp.Dir(), kind, filter, reader, {threads, nullptr}), want, filter, context);
                    ExpectSame(ScanToStore(tmp.Dir(), kind, filter, reader, {threads, nullptr}), want, filter,
                               context + ", into the store");
                }
            }
        }
    }
}

// A system at its limit of threads starts none of the readers asked for, not
// even the thread that starts them, or only some: the calling thread reads
// what they would have, and no scan fails for want of threads.
TEST(ParallelScan, ThreadsTheSystemRefusesLeaveTheOutcomeAsItIs)
{
    TTempDir tmp;
    GenerateDirectory(tmp.Path(), 7, {.Files = 700});
    const TRefCatalogue want = ReferenceCatalogue(tmp.Path(), false);
    for (const int allowed : {0, 1, 2}) {
        const std::string context = std::to_string(allowed) + " threads started, the others refused";
        TMission reader;
        // Whether a scan still asks for its later threads depends on how far
        // the calling thread has read by then (on a loaded machine it may read
        // everything first), so the scans go on until one was refused; each
        // must give the whole outcome.
        bool sawRefusal = false;
        for (int attempt = 0; attempt < 50 && !sawRefusal; ++attempt) {
            const TRefusedThreads refused{allowed};
            TScanOutcome got;
            ASSERT_NO_THROW(got = Scan(tmp.Dir(), TFileKind::Mission, {}, reader, {8, nullptr})) << context;
            sawRefusal = refused.Refused() > 0;
            ExpectSame(got, want, {}, context);
        }
        EXPECT_TRUE(sawRefusal) << context;
        const TRefusedThreads refused{allowed};
        TStoredScan stored;
        ASSERT_NO_THROW(stored = ScanToStore(tmp.Dir(), TFileKind::Mission, {}, reader, {8, nullptr})) << context;
        ExpectSame(stored, want, {}, context + ", into the store");
    }
}

// The figures come out of threads other than the caller's: the flight times
// of the reader's own examples agree with a load on the calling thread, bit
// for bit, whichever thread read them.
TEST(ParallelScan, FlightTimesReadOnOtherThreadsAreTheCallersFigures)
{
    TTempDir tmp;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%03d.mis", i);
        tmp.Write(name, SimpleMission("Leg test", 1 + i % 37, 1, 2, 2, 500000 + 977 * i));
    }
    TMission reader;
    const TScanOutcome got = Scan(tmp.Dir(), TFileKind::Mission, {}, reader, {8, nullptr});
    ASSERT_EQ(got.Entries.size(), 300U);
    TMission here;
    for (const TMisInfo& e : got.Entries) {
        here.Load(tmp.Dir() + e.FileName);
        EXPECT_EQ(e.FTime, here.FTime) << e.FileName;
        EXPECT_EQ(e.StartTime, here.StartTime) << e.FileName;
    }
}

TEST(ParallelScan, ACancelledScanStopsAndSaysSo)
{
    TTempDir tmp;
    GenerateDirectory(tmp.Path(), 5, {.Files = 300});
    for (const unsigned threads : {1U, 4U}) {
        TScanControl control;
        control.Cancel();
        TMission reader;
        const TScanOutcome got = Scan(tmp.Dir(), TFileKind::Mission, {}, reader, {threads, &control});
        EXPECT_TRUE(got.Cancelled) << threads;
        EXPECT_TRUE(got.Entries.empty()) << threads;
        // What was listed is known even so.
        EXPECT_GT(control.Listed(), 0U) << threads;
        const TStoredScan stored = ScanToStore(tmp.Dir(), TFileKind::Mission, {}, reader, {threads, &control});
        EXPECT_TRUE(stored.Cancelled) << threads;
        EXPECT_TRUE(stored.Entries.empty()) << threads;
    }
    // Not cancelled: every listed file is counted as read.
    TScanControl control;
    TMission reader;
    const TScanOutcome got = Scan(tmp.Dir(), TFileKind::Mission, {}, reader, {4, &control});
    EXPECT_FALSE(got.Cancelled);
    EXPECT_EQ(control.Read(), control.Listed());
}

// The files read so far once the readers have stopped (no more for a while).
std::size_t ReadWhenSettled(const TScanControl& control)
{
    std::size_t read = control.Read();
    for (int quiet = 0, polls = 0; quiet < 5 && polls < 500; ++polls) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
        const std::size_t now = control.Read();
        quiet = now == read ? quiet + 1 : 0;
        read = now;
    }
    return read;
}

// The scan on a thread of its own. Readers that wait for room while the
// scan is cancelled must be woken, or the scan never ends: after a minute
// (a hundred times what the slowest machine takes) the run stops with that
// said, instead of hanging until the suite's own limit.
TScanOutcome ScanThatEnds(const std::string& dir, const TScanOptions& options)
{
    auto result = std::make_shared<std::promise<TScanOutcome>>();
    std::future<TScanOutcome> ended = result->get_future();
    std::thread{[dir, options, result] {
        try {
            TMission reader;
            result->set_value(Scan(dir, TFileKind::Mission, {}, reader, options));
        } catch (...) {
            result->set_exception(std::current_exception());
        }
    }}.detach();
    if (ended.wait_for(std::chrono::minutes{1}) != std::future_status::ready) {
        std::fprintf(stderr, "the scan did not end: its readers were not woken\n");
        std::_Exit(EXIT_FAILURE);
    }
    return ended.get();
}

// A sink that holds the first entry holds the readers back: they stop short of
// the folder's end, so what waits to be handed on stays bounded. Then either
// the sink goes on and gets every entry in listing order, or the scan is
// cancelled while the readers wait, and ends.
TEST(ParallelScan, ASinkThatHoldsAnEntryHoldsTheReadersBack)
{
    constexpr std::size_t Files = 4000;
    TTempDir tmp;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Files; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m%04zu.mis", i);
        names.emplace_back(name);
        tmp.Write(name, SimpleMission("Held", 1 + static_cast<int>(i % 5)));
    }
    for (const bool cancel : {false, true}) {
        TScanControl control;
        std::vector<std::string> got;
        std::size_t readWhileHeld = 0;
        TScanOptions options{2, &control, [&](TMisInfo&& entry) {
                                 if (got.empty()) {
                                     readWhileHeld = ReadWhenSettled(control);
                                     if (cancel)
                                         control.Cancel();
                                 }
                                 got.push_back(entry.FileName);
                             }};
        const TScanOutcome outcome = ScanThatEnds(tmp.Dir(), options);
        EXPECT_GT(readWhileHeld, 0U) << cancel;
        EXPECT_LT(readWhileHeld, Files) << cancel;
        EXPECT_EQ(outcome.Cancelled, cancel);
        if (cancel) {
            EXPECT_LT(got.size(), Files);
        } else {
            EXPECT_EQ(got, names);
            EXPECT_EQ(control.Read(), Files);
        }
    }
}

} // namespace
} // namespace kmfm::test
