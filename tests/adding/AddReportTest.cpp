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

} // namespace
} // namespace kmfm
