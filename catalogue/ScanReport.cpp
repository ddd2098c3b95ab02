// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/ScanReport.h"

#include "platform/CompilerWarnings.h"

namespace kmfm {

namespace {
std::string LineOf(const TScanFailure& failure)
{
    return failure.FileName + ": " + failure.Message;
}
} // namespace

TScanReport ReportScanFailures(const std::string& dir, const std::vector<TScanFailure>& failures)
{
    TScanReport report;
    if (failures.empty())
        return report;
    const std::size_t count = failures.size();
    report.Summary = std::to_string(count) + (count == 1 ? " file in " : " files in ") + dir + " could not be read:";
    const std::size_t listed = count > ScanReportListed ? ScanReportListed : count;
    KMFM_GCC12_FALSE_RESTRICT_BEGIN
    for (std::size_t i = 0; i < listed; ++i)
        report.Summary += "\n" + LineOf(failures[i]);
    KMFM_GCC12_FALSE_RESTRICT_END
    if (listed == count)
        return report;
    report.Summary += "\nand " + std::to_string(count - listed) + " more";
    for (const TScanFailure& failure : failures) {
        report.Details += LineOf(failure);
        report.Details += '\n';
    }
    report.Details.pop_back();
    return report;
}

} // namespace kmfm
