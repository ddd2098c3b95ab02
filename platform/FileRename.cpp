// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/FileRename.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kmfm::platform {

namespace {
std::function<void()>& BeforeRenameHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

ERenameError::ERenameError(int errnoValue, std::string from, std::string to)
    : Exception{"Cannot rename \"" + from + "\" to \"" + to + "\": " + std::strerror(errnoValue)},
      errno_{errnoValue},
      from_{std::move(from)},
      to_{std::move(to)}
{
}

std::string ERenameError::Reason() const
{
    return std::strerror(errno_);
}

void RenameByLink(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) != 0)
        throw ERenameError{errno, from, to};
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        // Both names lead to the file now; take the new one back so that
        // nothing is left half-done.
        ::unlink(to.c_str());
        throw ERenameError{error, from, to};
    }
}

void RenameNoReplace(const std::string& from, const std::string& to)
{
    if (BeforeRenameHook())
        BeforeRenameHook()();
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    const int error = errno;
    // EINVAL: this file system does not know the flag (the kernel answers
    // the same for a bad flag). ENOSYS: the kernel does not know the call.
    if (error == EINVAL || error == ENOSYS) {
        RenameByLink(from, to);
        return;
    }
    throw ERenameError{error, from, to};
}

void SetBeforeRenameHookForTesting(std::function<void()> hook)
{
    BeforeRenameHook() = std::move(hook);
}

} // namespace kmfm::platform
