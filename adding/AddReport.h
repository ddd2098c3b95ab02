// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// What an addition did, told in one message box: how many files were added,
// how many were there already, which were added but are not shown, and each
// file skipped with its reason. A clean addition needs no box.
#include "adding/AddMissions.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm {

// Names listed in the summary itself; the rest are counted, and listed in
// the details.
inline constexpr std::size_t AddReportListed = 8;

struct TAddReport {
    bool Needed{false};  // false: every file was added and is shown
    bool Warning{false}; // something was not added, or may not last
    std::string Summary;
    std::string Details; // empty when the summary lists everything
};

// Where the added files stand in the list that follows the addition.
struct TAddedRows {
    int First{-1};                   // row of the first added file (in the order added) the list shows
    std::vector<std::string> Hidden; // added files it does not show, in the order added
};

// rows: how many the list has; nameAt(row): the file name it shows there.
// One pass over the list, whatever the number added: the end of a large
// addition to a large folder must not stall the window.
TAddedRows LocateAdded(const std::vector<std::string>& added, std::size_t rows,
                       const std::function<std::string_view(std::size_t)>& nameAt);

// hidden: added files that the list, with its current file kind and filter,
// does not show.
TAddReport ReportAddition(const TAddResult& result, const std::vector<std::string>& hidden);

} // namespace kmfm
