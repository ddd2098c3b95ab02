#include "mission/RouteTime.h"

#include "mission/Real48.h"

#include <cmath>
#include <limits>

namespace kmfm {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the flight-time estimate needs long double with a 64-bit mantissa (x87)");

namespace {

// Coordinates in 1/32000 units, speeds scaled to distance per minute. The
// fractions are the nearest long double values.
constexpr long double CoordinateScale = 3.125e-5L; // 1/32000
constexpr long double ZeroStartFactor = 0.7L;
constexpr long double ZeroEndFactor = 0.6L;
constexpr long double MeanFactor = 0.5L;
constexpr long double SpeedFactor = 10.0L;
constexpr long double SpeedScale = 1.0L / 333.0L;

// Waypoint layout.
constexpr std::size_t WaypointX = 0;
constexpr std::size_t WaypointY = 8;
constexpr std::size_t WaypointSpeed = 12;

int32_t I32At(const unsigned char* p)
{
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

uint16_t U16At(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Scaled coordinates, leg lengths and leg speeds cannot leave the six-byte
// real's range: a coordinate is 0 or between 1/32000 and 2^31/32000 in size,
// a length 0 or between 2^-54 (the finest step between two stored
// coordinates) and about 2^18, a speed between 6/333 and 655350/333. So
// their stores are the rounding alone, giving the same bits as StoreReal48
// without its range checks; only the running total is checked.
// Inlined so that no value of a leg leaves the floating-point registers.
[[gnu::always_inline]] inline long double StoreCoordinate(int32_t raw)
{
    if (raw == 0)
        return 0.0L;
    const long double scaled = raw * CoordinateScale;
    return raw < 0 ? -RoundToReal48Significand(-scaled) : RoundToReal48Significand(scaled);
}

// The one walk over a route. Keep sees every waypoint of the route and every
// leg's stored figures; the estimate alone passes a Keep whose calls are empty,
// so after inlining it is the bare arithmetic.
template <class Keep>
[[gnu::always_inline]] inline long double WalkRoute(long double total, std::string_view chunkBytes, Keep& keep)
{
    const auto* chunk = reinterpret_cast<const unsigned char*>(chunkBytes.data());
    const std::size_t size = chunkBytes.size();
    const std::size_t first = flight::RouteStart + flight::PreItemSize * chunk[flight::PreItemCountByte];
    std::size_t count = chunk[flight::WaypointCountByte];
    const std::size_t fitting = size >= first ? (size - first) / flight::WaypointSize : 0;
    if (count > fitting)
        count = fitting;
    const unsigned char* a = chunk + first;
    if (count == 1)
        keep.Waypoint(I32At(a + WaypointX), I32At(a + WaypointY), U16At(a + WaypointSpeed));
    if (count < 2)
        return total;
    keep.Waypoint(I32At(a + WaypointX), I32At(a + WaypointY), U16At(a + WaypointSpeed));
    // Each waypoint's stored coordinates serve the leg that ends there and the
    // one that starts there; they are computed once.
    long double x1 = StoreCoordinate(I32At(a + WaypointX));
    long double y1 = StoreCoordinate(I32At(a + WaypointY));
    for (std::size_t i = 0; i + 1 < count; ++i, a += flight::WaypointSize) {
        const unsigned char* b = a + flight::WaypointSize;
        const uint16_t s1 = U16At(a + WaypointSpeed);
        const uint16_t s2 = U16At(b + WaypointSpeed);
        keep.Waypoint(I32At(b + WaypointX), I32At(b + WaypointY), s2);
        const long double x2 = StoreCoordinate(I32At(b + WaypointX));
        const long double y2 = StoreCoordinate(I32At(b + WaypointY));
        const long double dy = y2 - y1;
        const long double dx = x2 - x1;
        x1 = x2;
        y1 = y2;

        if (s1 == 0 && s2 == 0) {
            // A leg without speed takes no time rather than failing the load.
            keep.StoppedLeg(dx, dy, total);
            continue;
        }
        const long double length = RoundToReal48Significand(std::sqrt(dy * dy + dx * dx));
        long double speed;
        if (s1 == 0)
            speed = s2 * ZeroStartFactor * SpeedFactor * SpeedScale;
        else if (s2 == 0)
            speed = s1 * ZeroEndFactor * SpeedFactor * SpeedScale;
        else
            speed = static_cast<long double>(uint32_t{s1} + s2) * MeanFactor * SpeedFactor * SpeedScale;
        speed = RoundToReal48Significand(speed);
        const long double minutes = length / speed;
        total = StoreReal48(total + minutes);
        keep.Leg(length, speed, minutes, total);
    }
    return total;
}

struct TKeepNothing {
    void Waypoint(int32_t, int32_t, uint16_t) {}
    void StoppedLeg(long double, long double, long double) {}
    void Leg(long double, long double, long double, long double) {}
};

struct TKeepRoute {
    TFlightRoute& route;
    void Waypoint(int32_t x, int32_t y, uint16_t s) { route.Waypoints.push_back({x, y, s}); }
    void StoppedLeg(long double dx, long double dy, long double total)
    {
        const long double length = RoundToReal48Significand(std::sqrt(dy * dy + dx * dx));
        route.Legs.push_back({static_cast<double>(length), 0.0, 0.0, static_cast<double>(total)});
    }
    void Leg(long double length, long double speed, long double minutes, long double total)
    {
        route.Legs.push_back({static_cast<double>(length), static_cast<double>(speed), static_cast<double>(minutes),
                              static_cast<double>(total)});
    }
};

} // namespace

long double AddRouteTime(long double total, std::string_view chunk)
{
    TKeepNothing keep;
    return WalkRoute(total, chunk, keep);
}

long double AddRouteTime(long double total, std::string_view chunk, TFlightRoute& route)
{
    route = {};
    TKeepRoute keep{route};
    return WalkRoute(total, chunk, keep);
}

} // namespace kmfm
