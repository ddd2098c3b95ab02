// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The reader object: one mission (*.mis) or track (*.trk) file at a time.
#include "mission/Route.h"
#include "platform/BinaryFile.h"

#include <cstdint>
#include <string>

namespace kmfm {

class TMission {
public:
    // Reads the file named by the full path into this object. Raises
    // platform::EInOutError (naming the file) when the file cannot be opened
    // or is cut short; fields already read then keep the failed file's values.
    //
    // The file is read once, front to back, through one 64 KiB buffer: texts
    // and chunks of any 16-bit length are taken whole. A kind-1 chunk too
    // short to hold byte 10, or a kind-10 chunk too short for byte 50, counts
    // as neither flight nor weather; a route ends at the first waypoint that
    // does not lie wholly inside its chunk; a leg with both speeds 0 takes no
    // time; a total beyond the 32-bit range gives FTime 2147483647.
    //
    // listed, when given, is the folder whose listing has just found
    // FileName there as a regular file (see platform::TBinaryFile).
    void Load(const std::string& FileName, const platform::TListedFolder* listed = nullptr);

    // Load, also keeping the routes in route: every mission-flight chunk's
    // waypoints and legs (see TRoute), read by the same steps that give
    // FTime. On failure route holds the flights read before it.
    void LoadWithRoute(const std::string& FileName, TRoute& route);

    // Fields in the file's order. Header fields marked "kept" are stored
    // because the simulator's layout has them; nothing uses them.
    uint16_t HeaderWord{};      // kept
    int32_t StartTime{};        // sixteenths of a second from midnight
    uint32_t HeaderDWord{};     // kept
    uint8_t Side{};             // side code
    uint8_t MisClass{};         // mission class code
    uint8_t HeaderBytes1[4]{};  // kept
    uint32_t HeaderDWords[3]{}; // kept
    uint16_t HeaderWord2{};     // kept
    uint8_t HeaderBytes2[8]{};  // kept
    uint8_t HeaderByte{};       // kept
    uint16_t TitleLen{};
    std::string Title; // 8-bit text, bytes as stored
    uint16_t BriefingLen{};
    std::string Briefing; // 8-bit text, bytes as stored
    uint8_t WingSize{};   // 0: no mission flight in the file
    uint8_t MisType{};    // mission type code; kept from an earlier file when WingSize is 0
    int32_t FTime{};      // estimated flight time, minutes
    uint8_t Cloudy{};     // 0 or 1

private:
    // route is null for a plain load: the catalogue never pays for routes.
    template <bool KeepRoute>
    void LoadFile(const std::string& FileName, const platform::TListedFolder* listed, TRoute* route);
};

} // namespace kmfm
