// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The files a scan could not read, told so that any number of them fits in
// an ordinary message box: a summary with the first few, and the whole list
// for a details area.
#include "catalogue/MisInfo.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kmfm {

// Failures named in the summary itself; the rest are counted.
inline constexpr std::size_t ScanReportListed = 5;

struct TScanReport {
    // "<n> file(s) in <dir> could not be read:" and one "<name>: <reason>"
    // line per failure up to ScanReportListed, then "and <m> more". Empty
    // when nothing failed.
    std::string Summary;
    // Every failure, one "<name>: <reason>" line each in listing order; empty
    // when the summary already lists them all.
    std::string Details;
};

// dir: the folder scanned, as it is to be shown (with its final separator).
TScanReport ReportScanFailures(const std::string& dir, const std::vector<TScanFailure>& failures);

} // namespace kmfm
