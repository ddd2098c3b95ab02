// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Text from a file (titles, briefings, file names) on its way to a terminal.
// A control character would let a downloaded mission move the cursor, clear
// the screen, set the window title or forge lines of output, so each one is
// shown as a blank instead. JSON output escapes them on its own.
#include <string>
#include <string_view>

namespace kmfm::tools {

// Replaces every C0 control (0x00-0x1f), DEL and C1 control (U+0080-U+009F,
// which terminals in UTF-8 mode obey too) by one space each. With
// keepLineBreaks, LF and CR stay for the caller to lay out.
inline std::string TerminalText(std::string_view utf8, bool keepLineBreaks = false)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto u = static_cast<unsigned char>(utf8[i]);
        if (u < 0x20 || u == 0x7f) {
            out += keepLineBreaks && (u == '\n' || u == '\r') ? utf8[i] : ' ';
        } else if (u == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            out += ' ';
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

} // namespace kmfm::tools
