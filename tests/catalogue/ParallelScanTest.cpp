// The scan with several reading threads: the same entries, the same figures
// and the same failures, in the same order, as the independent reading, also
// when they go straight into the compact store; a cancelled scan says so.
#include "catalogue/Scan.h"
#include "catalogue/StoredScan.h"
#include "mission/TMission.h"
#include "tests/support/Reference.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
} // namespace kmfm::test
