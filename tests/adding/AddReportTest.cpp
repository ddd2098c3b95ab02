// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The one box that tells what an addition did: what stopped it is said once
// with its count, and everything that was not added, or may not last, makes
// it a warning.
#include "adding/AddReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kmfm {
namespace {

TEST(AddReport, SaysOnceWhatStoppedTheAdditionAndWarnsOfWhatMayBeLost)
{
    TAddResult clean;
    clean.Added = {"a.mis", "b.mis"};

    TAddResult full = clean;
    full.Stopped = "The disk is full";
    full.NotAdded = 2771;

    TAddResult gone;
    gone.Stopped = "The mission directory /m/ is gone";
    gone.NotAdded = 1;

    TAddResult unflushed = clean;
    unflushed.NotFlushed = "Input/output error";

    TAddResult cancelled = clean;
    cancelled.Cancelled = true;

    struct TCase {
        const char* Name;
        TAddResult Result;
        bool Needed;
        bool Warning;
        std::string Summary;
    };
    const std::vector<TCase> cases{
        {"clean", clean, false, false, ""},
        {"disk full", full, true, true, "The disk is full: 2771 files were not added.\n2 files added."},
        {"folder gone", gone, true, true,
         "The mission directory /m/ is gone: 1 file was not added.\nNo file was added."},
        {"not flushed", unflushed, true, true,
         "2 files added.\nThe mission directory could not be written to the disk (Input/output error): the files "
         "added may be lost if the power fails."},
        {"cancelled", cancelled, true, false, "Adding was cancelled; the files added before stay.\n2 files added."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAddReport report = ReportAddition(c.Result, {});
        EXPECT_EQ(report.Needed, c.Needed);
        EXPECT_EQ(report.Warning, c.Warning);
        EXPECT_EQ(report.Summary, c.Summary);
    }
}

// The list after an addition, as the grid shows it; the added files in the
// order they were added, which is not the list's.
TEST(AddReport, LocatesTheAddedFilesInTheListInTheOrderAdded)
{
    const std::vector<std::string> list = {"Alpha.mis", "alpha.mis", "Bravo.mis", "Charlie.mis", "Delta.mis"};
    struct TCase {
        const char* Name;
        std::vector<std::string> Added;
        std::size_t Rows; // the rows the list has (fewer than list: a shorter list)
        int First;
        std::vector<std::string> Hidden;
    };
    const TCase cases[] = {
        {"first added, not first listed", {"Delta.mis", "Bravo.mis"}, 5, 4, {}},
        {"hidden ones keep the order added",
         {"Zulu.trk", "Charlie.mis", "Echo.trk", "Alpha.mis"},
         5,
         3,
         {"Zulu.trk", "Echo.trk"}},
        {"names differ by case only", {"alpha.mis"}, 5, 1, {}},
        {"a name that begins another is not it", {"Alph", "Alpha.mis.bak"}, 5, -1, {"Alph", "Alpha.mis.bak"}},
        {"named twice", {"Bravo.mis", "Bravo.mis", "Echo.trk", "Echo.trk"}, 5, 2, {"Echo.trk", "Echo.trk"}},
        {"past the rows the list has", {"Delta.mis", "Alpha.mis"}, 3, 0, {"Delta.mis"}},
        {"an empty list", {"Alpha.mis"}, 0, -1, {"Alpha.mis"}},
        {"nothing added", {}, 5, -1, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TAddedRows placed =
            LocateAdded(c.Added, c.Rows, [&list](std::size_t row) { return std::string_view{list.at(row)}; });
        EXPECT_EQ(placed.First, c.First);
        EXPECT_EQ(placed.Hidden, c.Hidden);
    }
}

} // namespace
} // namespace kmfm
