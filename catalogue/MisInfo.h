// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// A catalogue entry and the file kind scanned: the types every layer above the
// reader shares, with none of the program-wide state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kmfm {

class TMission;

struct TMisInfo {
    std::string FileName; // name as listed, without folder
    int32_t StartTime{};
    int TimeOfDay{}; // TTimeOfDay
    uint8_t Cloudy{};
    uint8_t Side{};       // side code itself
    std::string MisClass; // MisClassToStr
    std::string MisName;  // title without leading characters <= 32
    std::string MisType;  // MisTypeToStr
    int FTime{};          // minutes
    int WingSize{};       // 1..255
};

// The entry a scan makes of a file the reader loaded: the listing and
// kmfm-list --info describe a mission alike.
TMisInfo EntryOf(const std::string& fileName, const TMission& mission);

// The file kind of a catalogue: mission files or flight recordings.
enum class TFileKind { Mission, Video };
inline constexpr TFileKind FileTypeMission = TFileKind::Mission;
inline constexpr TFileKind FileTypeVideo = TFileKind::Video;
inline constexpr std::string_view MissionPattern = "*.mis";
inline constexpr std::string_view VideoPattern = "*.trk";

// The search pattern of a file kind ("*.mis" / "*.trk").
std::string PatternOf(TFileKind kind);

// The accepted entries of one scan, in listing order.
using TMisEntries = std::vector<TMisInfo>;

struct TScanFailure {
    std::string FileName; // name as listed, without folder
    std::string Message;  // the failure, e.g. "Read beyond end of file"
};

} // namespace kmfm
