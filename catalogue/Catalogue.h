// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The program-wide state the dialogs write and ScanMisFiles reads: a thin
// adapter over the scan (catalogue/Scan.h), which takes all of this as
// parameters.
#include "catalogue/FilterSettings.h"
#include "catalogue/MisInfo.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kmfm {

class TMission;

// MisTable never shrinks: entries past the last scan's count keep what an
// earlier scan left, and it grows when a directory holds more entries.
extern TMisEntries MisTable;
extern int MisCount;
extern TFileKind FileType;

// Program-wide filter state: all off at start-up, never saved.
extern TFilterSettings Filter;
// PassFilter of the program-wide settings.
bool PassFilter(const TMisInfo& entry);

// A usual mission folder fits without the table growing during a scan.
inline constexpr std::size_t InitialMisTableSize = 513;

struct TScanResult {
    int Count{};
    std::vector<TScanFailure> Failures; // in listing order
};

// Fills MisTable from index 0 with the accepted entries of Dir (a folder with
// a final separator) for FileType and the program-wide Filter, and returns
// their count. A file that fails to load is recorded in Failures and the scan
// goes on.
TScanResult ScanMisFiles(const std::string& Dir, TMission& Mission);

} // namespace kmfm
