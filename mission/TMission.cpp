#include "mission/TMission.h"

#include "mission/Real48.h"
#include "platform/BinaryFile.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kmfm {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the flight-time estimate needs long double with a 64-bit mantissa (x87)");

namespace {

// Route-time estimate: coordinates in 1/32000 units, speeds scaled to
// distance per minute. The fractions are the nearest long double values.
constexpr long double CoordinateScale = 3.125e-5L; // 1/32000
constexpr long double ZeroStartFactor = 0.7L;
constexpr long double ZeroEndFactor = 0.6L;
constexpr long double MeanFactor = 0.5L;
constexpr long double SpeedFactor = 10.0L;
constexpr long double SpeedScale = 1.0L / 333.0L;

// Mission-flight chunk layout.
constexpr uint8_t FlightKind = 1;
constexpr uint8_t FlightMarker = 4;
constexpr std::size_t WingByte = 6;
constexpr std::size_t MisTypeByte = 7;
constexpr std::size_t WaypointCountByte = 8;
constexpr std::size_t PreItemCountByte = 9;
constexpr std::size_t MarkerByte = 10;
constexpr std::size_t RouteStart = 22;
constexpr std::size_t PreItemSize = 4;
constexpr std::size_t WaypointSize = 18;
constexpr std::size_t WaypointX = 0;
constexpr std::size_t WaypointY = 8;
constexpr std::size_t WaypointSpeed = 12;

// Weather chunk layout.
constexpr uint8_t WeatherKind = 10;
constexpr std::size_t CloudyByte = 50;

int32_t I32At(const unsigned char* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

uint16_t U16At(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Adds the legs of one route to the running total. Only waypoints that lie
// wholly inside the chunk take part.
long double AddRoute(long double total, const unsigned char* chunk, std::size_t size)
{
    const std::size_t first = RouteStart + PreItemSize * chunk[PreItemCountByte];
    std::size_t count = chunk[WaypointCountByte];
    const std::size_t fitting = size >= first ? (size - first) / WaypointSize : 0;
    if (count > fitting)
        count = fitting;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const unsigned char* a = chunk + first + WaypointSize * i;
        const unsigned char* b = a + WaypointSize;
        const long double x1 = StoreReal48(I32At(a + WaypointX) * CoordinateScale);
        const long double y1 = StoreReal48(I32At(a + WaypointY) * CoordinateScale);
        const long double x2 = StoreReal48(I32At(b + WaypointX) * CoordinateScale);
        const long double y2 = StoreReal48(I32At(b + WaypointY) * CoordinateScale);
        const long double dy = y2 - y1;
        const long double dx = x2 - x1;
        const long double length = StoreReal48(std::sqrt(dy * dy + dx * dx));

        const uint16_t s1 = U16At(a + WaypointSpeed);
        const uint16_t s2 = U16At(b + WaypointSpeed);
        if (s1 == 0 && s2 == 0)
            continue; // a leg without speed takes no time rather than failing the load
        long double speed;
        if (s1 == 0)
            speed = s2 * ZeroStartFactor * SpeedFactor * SpeedScale;
        else if (s2 == 0)
            speed = s1 * ZeroEndFactor * SpeedFactor * SpeedScale;
        else
            speed = static_cast<long double>(uint32_t{s1} + s2) * MeanFactor * SpeedFactor * SpeedScale;
        speed = StoreReal48(speed);
        total = StoreReal48(total + length / speed);
    }
    return total;
}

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
    return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data())
                : bytes.size();
}

} // namespace

void TMission::Load(const std::string& FileName)
{
    platform::TBinaryFile file{FileName};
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
        const std::string_view view = file.View(size);
        const auto* chunk = reinterpret_cast<const unsigned char*>(view.data());
        // Bytes 10 and 50 are only looked at when the chunk holds them.
        if (chunk[0] == FlightKind && size > MarkerByte && chunk[MarkerByte] == FlightMarker) {
            WingSize = static_cast<uint8_t>(chunk[WingByte] + 1);
            MisType = chunk[MisTypeByte];
            total = AddRoute(total, chunk, size);
        }
        if (chunk[0] == WeatherKind && size > CloudyByte && chunk[CloudyByte] != 0)
            Cloudy = 1;
    }

    FTime = RoundMinutes(total);
}

} // namespace kmfm
