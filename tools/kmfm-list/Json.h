// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// Just enough JSON output for one object per line.
#include <string>
#include <string_view>

namespace kmfm::tools {

// A JSON string literal (with quotes) of UTF-8 text.
inline std::string JsonString(std::string_view utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7f) {
                out += "\\u00";
                out += Hex[u >> 4];
                out += Hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace kmfm::tools
