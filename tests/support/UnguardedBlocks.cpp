// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "tests/support/GuardedBlocks.h"

namespace kmfm::test {

bool BlocksAreGuarded()
{
    return false;
}

} // namespace kmfm::test
