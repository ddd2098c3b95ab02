// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A scan straight into the compact store: each entry goes there as the scan
// hands it on, so nothing else holds the catalogue on the way.
#include "catalogue/MisStore.h"
#include "catalogue/Scan.h"

namespace kmfm {

struct TStoredScan {
    TMisStore Entries;                  // accepted, in listing order
    std::vector<TScanFailure> Failures; // in listing order
    bool Cancelled{false};              // stopped early: Entries is empty, Failures partial
};

// Scan() with options.Sink replaced by the store: into, which may be a store
// made by TMisStore::After the one the refresh replaces (it is finished).
TStoredScan ScanToStore(const std::string& directory, TFileKind kind, const TFilterSettings& filter, TMission& reader,
                        TScanOptions options = {}, TMisStore into = {});

} // namespace kmfm
