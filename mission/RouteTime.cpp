// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/RouteTime.h"

#include "mission/Real48.h"

namespace kmfm {

namespace {

// Coordinates in 1/32000 units, speeds scaled to distance per minute. The
// fractions are the nearest extended values: a quotient rounded once, as the
// compiler rounds a literal.
template <class T>
struct TFactors {
    T CoordinateScale = T{1} / T{32000};
    T ZeroStartFactor = T{7} / T{10};
    T ZeroEndFactor = T{6} / T{10};
    T MeanFactor = T{1} / T{2};
    T SpeedFactor = T{10};
    T SpeedScale = T{1} / T{333};
};

template <class T>
const TFactors<T>& Factors()
{
    static const TFactors<T> factors;
    return factors;
}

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
template <class T>
[[gnu::always_inline]] inline T StoreCoordinate(int32_t raw, const TFactors<T>& f)
{
    if (raw == 0)
        return T{};
    const T scaled = T(raw) * f.CoordinateScale;
    return raw < 0 ? -RoundToReal48Significand(-scaled) : RoundToReal48Significand(scaled);
}

// The one walk over a route. Keep sees every waypoint of the route and every
// leg's stored figures; the estimate alone passes a Keep whose calls are empty,
// so after inlining it is the bare arithmetic.
template <class T, class Keep>
[[gnu::always_inline]] inline T WalkRoute(T total, std::string_view chunkBytes, Keep& keep)
{
    const TFactors<T>& f = Factors<T>();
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
    T x1 = StoreCoordinate(I32At(a + WaypointX), f);
    T y1 = StoreCoordinate(I32At(a + WaypointY), f);
    for (std::size_t i = 0; i + 1 < count; ++i, a += flight::WaypointSize) {
        const unsigned char* b = a + flight::WaypointSize;
        const uint16_t s1 = U16At(a + WaypointSpeed);
        const uint16_t s2 = U16At(b + WaypointSpeed);
        keep.Waypoint(I32At(b + WaypointX), I32At(b + WaypointY), s2);
        const T x2 = StoreCoordinate(I32At(b + WaypointX), f);
        const T y2 = StoreCoordinate(I32At(b + WaypointY), f);
        const T dy = y2 - y1;
        const T dx = x2 - x1;
        x1 = x2;
        y1 = y2;

        if (s1 == 0 && s2 == 0) {
            // A leg without speed takes no time rather than failing the load.
            keep.StoppedLeg(dx, dy, total);
            continue;
        }
        const T length = RoundToReal48Significand(Sqrt(dy * dy + dx * dx));
        T speed;
        if (s1 == 0)
            speed = T(s2) * f.ZeroStartFactor * f.SpeedFactor * f.SpeedScale;
        else if (s2 == 0)
            speed = T(s1) * f.ZeroEndFactor * f.SpeedFactor * f.SpeedScale;
        else
            speed = T(static_cast<int32_t>(uint32_t{s1} + s2)) * f.MeanFactor * f.SpeedFactor * f.SpeedScale;
        speed = RoundToReal48Significand(speed);
        const T minutes = length / speed;
        total = StoreReal48(total + minutes);
        keep.Leg(length, speed, minutes, total);
    }
    return total;
}

template <class T>
struct TKeepNothing {
    void Waypoint(int32_t, int32_t, uint16_t) {}
    void StoppedLeg(T, T, T) {}
    void Leg(T, T, T, T) {}
};

template <class T>
struct TKeepRoute {
    TFlightRoute& route;
    void Waypoint(int32_t x, int32_t y, uint16_t s) { route.Waypoints.push_back({x, y, s}); }
    void StoppedLeg(T dx, T dy, T total)
    {
        const T length = RoundToReal48Significand(Sqrt(dy * dy + dx * dx));
        route.Legs.push_back({ToDouble(length), 0.0, 0.0, ToDouble(total)});
    }
    void Leg(T length, T speed, T minutes, T total)
    {
        route.Legs.push_back({ToDouble(length), ToDouble(speed), ToDouble(minutes), ToDouble(total)});
    }
};

template <class T>
T AddRouteTimeIn(T total, std::string_view chunk)
{
    TKeepNothing<T> keep;
    return WalkRoute(total, chunk, keep);
}

template <class T>
T AddRouteTimeIn(T total, std::string_view chunk, TFlightRoute& route)
{
    route = {};
    TKeepRoute<T> keep{route};
    return WalkRoute(total, chunk, keep);
}

} // namespace

TExtended AddRouteTime(TExtended total, std::string_view chunk)
{
    return AddRouteTimeIn(total, chunk);
}

TExtended AddRouteTime(TExtended total, std::string_view chunk, TFlightRoute& route)
{
    return AddRouteTimeIn(total, chunk, route);
}

#if KMFM_HAVE_X87
long double AddRouteTime(long double total, std::string_view chunk)
{
    return AddRouteTimeIn(total, chunk);
}

long double AddRouteTime(long double total, std::string_view chunk, TFlightRoute& route)
{
    return AddRouteTimeIn(total, chunk, route);
}
#endif

} // namespace kmfm
