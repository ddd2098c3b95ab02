// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// One JSON shape for one mission, in the listing and in --info alike: the
// catalogue entry's fields with the class and type as text. --info adds what
// only it reads (the briefing and the stored codes) after them.
#include "tools/kmfm-list/Json.h"

#include "catalogue/MisInfo.h"
#include "mission/Text1252.h"

#include <string>
#include <string_view>

namespace kmfm::tools {

// "FileName": the name as UTF-8; a name that is not UTF-8 is shown as
// Windows-1252, which another name may read the same as, so its bytes follow
// in hexadecimal ("FileNameBytes") to tell them apart and open the file.
inline std::string FileNameFields(std::string_view name)
{
    std::string out = "\"FileName\": " + JsonString(NameToUtf8(name));
    if (!IsUtf8(name)) {
        static constexpr char Hex[] = "0123456789abcdef";
        std::string hex;
        for (const char c : name) {
            hex += Hex[static_cast<unsigned char>(c) >> 4];
            hex += Hex[static_cast<unsigned char>(c) & 15];
        }
        out += ", \"FileNameBytes\": " + JsonString(hex);
    }
    return out;
}

// The fields of one mission, without the braces, of an entry held (TMisInfo)
// or seen in the store (TMisView). missionType is the type's JSON value: its
// text, or null for a file without a mission flight (which only --info shows).
template <typename TEntry>
std::string MissionFields(const TEntry& e, const std::string& missionType)
{
    std::string out = FileNameFields(e.FileName);
    out += ", \"StartTime\": " + std::to_string(e.StartTime);
    out += ", \"TimeOfDay\": " + std::to_string(e.TimeOfDay);
    out += ", \"Cloudy\": " + std::to_string(e.Cloudy);
    out += ", \"Side\": " + std::to_string(e.Side);
    out += ", \"MisClass\": " + JsonString(Win1252ToUtf8(e.MisClass));
    out += ", \"MisName\": " + JsonString(Win1252ToUtf8(e.MisName));
    out += ", \"MisType\": " + missionType;
    out += ", \"FTime\": " + std::to_string(e.FTime);
    out += ", \"WingSize\": " + std::to_string(e.WingSize);
    return out;
}

template <typename TEntry>
std::string MissionFields(const TEntry& e)
{
    return MissionFields(e, JsonString(Win1252ToUtf8(e.MisType)));
}

} // namespace kmfm::tools
