#pragma once
// What an addition did, told in one message box: how many files were added,
// how many were there already, which were added but are not shown, and each
// file skipped with its reason. A clean addition needs no box.
#include "adding/AddMissions.h"

#include <cstddef>
#include <string>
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

// hidden: added files that the list, with its current file kind and filter,
// does not show.
TAddReport ReportAddition(const TAddResult& result, const std::vector<std::string>& hidden);

} // namespace kmfm
