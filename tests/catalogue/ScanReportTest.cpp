// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The report of a scan's unreadable files: a summary that stays short
// whatever the count, and the whole list behind it.
#include "catalogue/ScanReport.h"
#include "platform/CompilerWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kmfm::ReportScanFailures;
using kmfm::TScanFailure;

std::vector<TScanFailure> Failures(int n)
{
    std::vector<TScanFailure> failures;
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (int i = 0; i < n; ++i) {
        failures.push_back(
            {"f" + std::to_string(i) + ".mis", i % 2 ? "File access denied" : "Read beyond end of file"});
    }
    KMFM_GCC12_FALSE_RESTRICT_END
    return failures;
}

TEST(ScanReportTest, SummaryNamesCountFolderAndTheFirstFiveDetailsTheRest)
{
    const std::string first5 = "\nf0.mis: Read beyond end of file\nf1.mis: File access denied"
                               "\nf2.mis: Read beyond end of file\nf3.mis: File access denied"
                               "\nf4.mis: Read beyond end of file";
    const struct {
        int failures;
        std::string summary;
        std::string details;
    } cases[] = {
        {0, "", ""},
        {1, "1 file in /m/ could not be read:\nf0.mis: Read beyond end of file", ""},
        {5, "5 files in /m/ could not be read:" + first5, ""},
        {6, "6 files in /m/ could not be read:" + first5 + "\nand 1 more",
         first5.substr(1) + "\nf5.mis: File access denied"},
    };
    for (const auto& c : cases) {
        const kmfm::TScanReport report = ReportScanFailures("/m/", Failures(c.failures));
        EXPECT_EQ(report.Summary, c.summary) << c.failures;
        EXPECT_EQ(report.Details, c.details) << c.failures;
    }
}

TEST(ScanReportTest, ThousandsOfFailuresKeepTheSummaryShortAndListEveryOneInOrder)
{
    const kmfm::TScanReport report = ReportScanFailures("/m/", Failures(2000));
    EXPECT_EQ(report.Summary.substr(0, report.Summary.find('\n')), "2000 files in /m/ could not be read:");
    EXPECT_EQ(report.Summary.substr(report.Summary.rfind('\n') + 1), "and 1995 more");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= report.Details.size();) {
        const std::size_t end = std::min(report.Details.find('\n', at), report.Details.size());
        lines.push_back(report.Details.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(lines.front(), "f0.mis: Read beyond end of file");
    EXPECT_EQ(lines[1234], "f1234.mis: Read beyond end of file");
    EXPECT_EQ(lines.back(), "f1999.mis: File access denied");
}

} // namespace
