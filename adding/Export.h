// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Hands missions out: the given mission and recording files packed into one
// zip archive, the counterpart of adding from an archive. The archive is
// written whole under a hidden temporary name beside its place, flushed, and
// only then given its name, so a failure or a cancel never leaves a partial
// archive, and an existing file is replaced only when the caller says so.
#include "platform/Errors.h"

#include <string>
#include <vector>

namespace kmfm {

// The caller's side of an export; called on the thread that exports.
class TExportObserver {
public:
    virtual ~TExportObserver() = default;
    // Asked between files and between blocks of one: true ends the export
    // and nothing is left of the archive.
    virtual bool CancelRequested() = 0;
    // The file being packed now ("a.mis") and how far the export has come,
    // 0 ... 1.
    virtual void Working(const std::string& current, double fraction) = 0;
};

// The archive's name is taken and the caller did not say to replace it.
class EExportTargetTaken : public platform::Exception {
public:
    explicit EExportTargetTaken(std::string archive);
    const std::string& Archive() const noexcept { return archive_; }

private:
    std::string archive_;
};

struct TExportResult {
    int Files{0};          // packed into the archive
    bool Cancelled{false}; // then there is no archive
    // The name may not last a power cut: the system's reason why the folder
    // could not be flushed; empty when it was.
    std::string NotFlushed;
};

// files: full paths of regular files, packed under their own names (two
// with the same name are refused before anything is written). archive: the
// zip file's full path. Raises EExportTargetTaken when archive exists and
// replace is false (also when it appears while the archive is written),
// platform::EInOutError naming the file that could not be read or written,
// with the system's reason; nothing is left behind then.
TExportResult ExportMissions(const std::vector<std::string>& files, const std::string& archive,
                             TExportObserver& observer, bool replace = false);

} // namespace kmfm
