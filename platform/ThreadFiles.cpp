// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "platform/ThreadFiles.h"

#include <sched.h>
#include <unistd.h>

namespace kmfm::platform {

bool UseOwnDescriptorTable([[maybe_unused]] int keep) noexcept
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer takes a descriptor's number for the same descriptor in
    // every thread and would report two tables' descriptor 7 as one raced on;
    // what it checks, the memory shared between threads, is the same either way.
    return false;
#else
    constexpr unsigned First = 3;
    constexpr unsigned Last = ~0U;
    // An empty range tells whether close_range is there (Linux 5.9): without
    // it the copies could not be closed, and the thread keeps sharing.
    if (::close_range(Last, Last, 0) != 0 || ::unshare(CLONE_FILES) != 0)
        return false;
    const auto kept = static_cast<unsigned>(keep);
    if (keep < static_cast<int>(First)) {
        ::close_range(First, Last, 0);
        return true;
    }
    if (kept > First)
        ::close_range(First, kept - 1, 0);
    if (kept < Last)
        ::close_range(kept + 1, Last, 0);
    return true;
#endif
}

} // namespace kmfm::platform
