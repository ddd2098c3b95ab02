// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "catalogue/StoredScan.h"

namespace kmfm {

TStoredScan ScanToStore(const std::string& directory, TFileKind kind, const TFilterSettings& filter, TMission& reader,
                        TScanOptions options, TMisStore into)
{
    TStoredScan stored;
    stored.Entries = std::move(into);
    options.Sink = [&stored](TMisInfo&& entry) { stored.Entries.Append(entry); };
    TScanOutcome outcome = Scan(directory, kind, filter, reader, options);
    stored.Failures = std::move(outcome.Failures);
    stored.Cancelled = outcome.Cancelled;
    if (stored.Cancelled)
        stored.Entries.Clear();
    else
        stored.Entries.Finish();
    return stored;
}

} // namespace kmfm
