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
int32_t RoundMinutes(long double total)
{
    constexpr long double Limit = 2147483648.0L;
    const long double whole = std::floor(total);
    const long double rest = total - whole;
    long double rounded = whole;
    if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        rounded = whole + 1.0L;
    if (!(rounded < Limit))
        return std::numeric_limits<int32_t>::max();
    if (rounded < -Limit)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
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

    long double total = 0.0L;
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
