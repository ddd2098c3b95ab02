// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/Briefing.h"

#include "mission/Text1252.h"

namespace kmfm {

std::string BriefingText(std::string_view stored)
{
    stored = stored.substr(0, stored.find('\0'));
    std::string lines;
    lines.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        if (c == '\r') {
            lines += '\n';
            if (i + 1 < stored.size() && stored[i + 1] == '\n')
                ++i;
        } else {
            lines += c;
        }
    }
    return Win1252ToUtf8(lines);
}

} // namespace kmfm
