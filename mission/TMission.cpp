// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/TMission.h"

#include "mission/RouteTime.h"
#include "platform/BinaryFile.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kmfm {

namespace {

constexpr uint8_t WeatherKind = 10;
constexpr std::size_t CloudyByte = 50;

// Nearest integer, a half going to the even neighbour; totals beyond the
// 32-bit range give the largest value rather than an error.
int32_t RoundMinutes(TFlightReal total)
{
    // 2^31, the half and the one are exact in any binary format.
    const TFlightReal limit = TFlightReal{65536} * TFlightReal{32768};
    const TFlightReal half = TFlightReal{1} / TFlightReal{2};
    const TFlightReal whole = Floor(total);
    const TFlightReal rest = total - whole;
    TFlightReal rounded = whole;
    if (rest > half || (rest == half && IsOddWhole(whole)))
        rounded = whole + TFlightReal{1};
    if (!(rounded < limit))
        return std::numeric_limits<int32_t>::max();
    if (rounded < -limit)
        return std::numeric_limits<int32_t>::min();
    // Whole and well inside the range: the double holds it exactly.
    return static_cast<int32_t>(ToDouble(rounded));
}

std::size_t TextLength(std::string_view bytes)
{
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data()) : bytes.size();
}

} // namespace

void TMission::Load(const std::string& FileName, const platform::TListedFolder* listed)
{
    LoadFile<false>(FileName, listed, nullptr);
}

void TMission::LoadWithRoute(const std::string& FileName, TRoute& route)
{
    route = {};
    LoadFile<true>(FileName, nullptr, &route);
}

template <bool KeepRoute>
void TMission::LoadFile(const std::string& FileName, const platform::TListedFolder* listed, TRoute* route)
{
    platform::TBinaryFile file{FileName, listed};
    unsigned char dropped[4];
    file.BlockRead(dropped, 4);
    file.BlockRead(dropped, 2);

    TFlightReal total{};
    WingSize = 0;
    Cloudy = 0;

    HeaderWord = file.ReadU16();
    StartTime = file.ReadI32();
    HeaderDWord = file.ReadU32();
    Side = file.ReadU8();
    MisClass = file.ReadU8();
    for (auto& b : HeaderBytes1)
        b = file.ReadU8();
    for (auto& d : HeaderDWords)
        d = file.ReadU32();
    HeaderWord2 = file.ReadU16();
    for (auto& b : HeaderBytes2)
        b = file.ReadU8();
    HeaderByte = file.ReadU8();

    // Texts and chunks are looked at in the read buffer itself; only the
    // texts are copied out.
    TitleLen = file.ReadU16();
    {
        const std::string_view text = file.View(TitleLen);
        Title.assign(text.data(), TextLength(text));
    }
    BriefingLen = file.ReadU16();
    {
        const std::string_view text = file.View(BriefingLen);
        Briefing.assign(text.data(), TextLength(text));
    }

    for (uint16_t size = file.ReadU16(); size != 0; size = file.ReadU16()) {
        const std::string_view chunk = file.View(size);
        const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(chunk[i]); };
        // Bytes 10 and 50 count only when the chunk holds them.
        if (byte(0) == flight::Kind && size > flight::MarkerByte && byte(flight::MarkerByte) == flight::Marker) {
            WingSize = static_cast<uint8_t>(byte(flight::WingByte) + 1);
            MisType = byte(flight::MisTypeByte);
            if constexpr (KeepRoute)
                total = AddRouteTime(total, chunk, route->Flights.emplace_back());
            else
                total = AddRouteTime(total, chunk);
        }
        if (byte(0) == WeatherKind && size > CloudyByte && byte(CloudyByte) != 0)
            Cloudy = 1;
    }

    FTime = RoundMinutes(total);
}

} // namespace kmfm
