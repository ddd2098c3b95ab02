// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once

#include <string>
#include <string_view>

namespace kmfm::platform {

// Only A-Z: the names compared this way (desktop ids, MIME globs, registry
// keys) are matched without regard to case in ASCII alone, whatever the
// player's locale says about other letters.
inline std::string AsciiLower(std::string_view text)
{
    std::string out{text};
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace kmfm::platform
