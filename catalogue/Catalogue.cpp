// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/Catalogue.h"

#include "catalogue/Filter.h"
#include "catalogue/Scan.h"

namespace kmfm {

TMisEntries MisTable(InitialMisTableSize);
int MisCount{0};
TFileKind FileType{TFileKind::Mission};
TFilterSettings Filter{};

bool PassFilter(const TMisInfo& entry)
{
    return PassFilter(entry, Filter);
}

TScanResult ScanMisFiles(const std::string& Dir, TMission& Mission)
{
    TScanOutcome outcome = Scan(Dir, FileType, Filter, Mission);
    const std::size_t count = outcome.Entries.size();
    if (MisTable.size() < count)
        MisTable.resize(count);
    std::move(outcome.Entries.begin(), outcome.Entries.end(), MisTable.begin());
    return {static_cast<int>(count), std::move(outcome.Failures)};
}

} // namespace kmfm
