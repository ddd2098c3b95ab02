// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Renaming a file without ever replacing another one: the check that the new
// name is free and the rename are one step, so a file that appears in
// between is never overwritten.
#include "platform/Errors.h"

#include <functional>
#include <string>

namespace kmfm::platform {

// A rename that did not happen. what() names both files and the reason.
class ERenameError : public Exception {
public:
    ERenameError(int errnoValue, std::string from, std::string to);

    // The system's error number: EEXIST when the new name is taken, ENOENT
    // when the file is gone, and so on.
    int Errno() const noexcept { return errno_; }
    const std::string& From() const noexcept { return from_; }
    const std::string& To() const noexcept { return to_; }
    // The system's own words for Errno ("File exists", ...).
    std::string Reason() const;

private:
    int errno_;
    std::string from_;
    std::string to_;
};

// Renames from to to (full paths) and raises ERenameError when it cannot,
// also when to already exists. Uses renameat2 with RENAME_NOREPLACE; where
// the file system refuses the flag (NFS and others answer EINVAL), a hard
// link under the new name and then the removal of the old one, which refuses
// an existing name just as atomically.
void RenameNoReplace(const std::string& from, const std::string& to);

// The fallback alone, for file systems that refuse the flag; tests call it
// directly. On any failure nothing is left changed.
void RenameByLink(const std::string& from, const std::string& to);

// Tests run this between a caller's own look at the new name and the rename
// itself, to put a file there in the meantime. Empty removes it.
void SetBeforeRenameHookForTesting(std::function<void()> hook);

} // namespace kmfm::platform
