// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Linked into a test program, every allocation of GuardedBlockBytes or more
// ends right at a page that cannot be touched, so a write or a read one byte
// past a block stops the program at once instead of hitting whatever lies
// behind it. Sanitizer builds do without it (their own checker sees the same).
#include <cstddef>

namespace kmfm::test {

inline constexpr std::size_t GuardedBlockBytes = 65536;

// Whether the allocations are guarded in this build.
bool BlocksAreGuarded();

} // namespace kmfm::test
