// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The reader against a second, deliberately plain reading of the same bytes:
// the whole file in memory, a cursor, and its own six-byte rounding.
#include "tests/mission/LoadHelpers.h"

#include "mission/RouteTime.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace kmfm {
namespace {

// The reference computes in the x87's own long double where there is one,
// and in the software type everywhere, each with its own six-byte rounding.
#if KMFM_HAVE_X87
TExtended Bits(long double v)
{
    return ToExtended(v);
}
#endif
TExtended Bits(TExtended v)
{
    return v;
}

struct TFacts {
    int32_t StartTime{};
    uint8_t Side{};
    uint8_t MisClass{};
    std::string Title;
    std::string Briefing;
    uint8_t WingSize{};
    std::optional<uint8_t> MisType; // set when the file has a mission flight
    int32_t FTime{};
    uint8_t Cloudy{};
    TExtended Total{};                     // the route time before rounding
    std::vector<std::string> FlightChunks; // to check the total step by step
    TRoute Route;                          // every figure of every leg, as a route load keeps them
};

#if KMFM_HAVE_X87
// Six-byte real rounding through frexp/ldexp: 40 significant bits, ties away
// from zero, exponent range 2^-128 .. below 2^127.
long double Real6(long double v)
{
    if (v == 0)
        return 0;
    int e = 0;
    long double f = std::frexp(std::fabs(v), &e); // [0.5, 1)
    long double m = std::floor(std::ldexp(f, 40) + 0.5L);
    if (m == std::ldexp(1.0L, 40)) {
        m = std::ldexp(1.0L, 39);
        ++e;
    }
    if (e + 128 < 1)
        return 0;
    if (e + 128 > 255)
        throw std::overflow_error("six-byte real overflow");
    return std::copysign(std::ldexp(m, e - 40), v);
}
#endif

// The same on the format's fields: the significand's top 40 bits, a half or
// more of the 41st rounding up in size.
TExtended Real6(TExtended v)
{
    const int exponent = (v.SignExponent() & 0x7fff) - 16383; // weight of the leading bit
    if ((v.SignExponent() & 0x7fff) == 0)
        return TExtended{};                // zero, and the extended format's gradual underflow
    uint64_t m = (v.Mantissa() >> 23) + 1; // 41 bits plus a half of the last
    m >>= 1;
    int e = exponent;
    if (m == uint64_t{1} << 40) {
        m >>= 1;
        ++e;
    }
    if (e + 129 < 1)
        return TExtended{};
    if (e + 129 > 255)
        throw std::overflow_error("six-byte real overflow");
    return TExtended::FromBits(m << 24, static_cast<uint16_t>((e + 16383) | (v.IsNegative() ? 0x8000 : 0)));
}

struct TCursor {
    const std::string& bytes;
    std::size_t pos{0};
    std::string Take(std::size_t n)
    {
        if (bytes.size() - pos < n)
            throw std::out_of_range("beyond end");
        pos += n;
        return bytes.substr(pos - n, n);
    }
    uint32_t Number(int width)
    {
        const std::string b = Take(width);
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= uint32_t{static_cast<unsigned char>(b[i])} << (8 * i);
        return v;
    }
};

uint32_t At(const std::string& b, std::size_t i, int width)
{
    uint32_t v = 0;
    for (int k = 0; k < width; ++k)
        v |= uint32_t{static_cast<unsigned char>(b[i + k])} << (8 * k);
    return v;
}

// Returns nothing when the file is cut short.
template <class TRefReal>
std::optional<TFacts> Reference(const std::string& bytes)
{
    TFacts r;
    TCursor c{bytes};
    TRefReal total{};
    try {
        c.Take(8);
        r.StartTime = static_cast<int32_t>(c.Number(4));
        c.Take(4);
        r.Side = static_cast<uint8_t>(c.Number(1));
        r.MisClass = static_cast<uint8_t>(c.Number(1));
        c.Take(27);
        r.Title = c.Take(c.Number(2)).c_str();
        r.Briefing = c.Take(c.Number(2)).c_str();
        for (;;) {
            const uint32_t n = c.Number(2);
            if (n == 0)
                break;
            const std::string d = c.Take(n);
            if (n >= 11 && d[0] == 1 && d[10] == 4) {
                r.WingSize = static_cast<uint8_t>(static_cast<unsigned char>(d[6]) + 1);
                r.MisType = static_cast<uint8_t>(d[7]);
                r.FlightChunks.push_back(d);
                TFlightRoute& kept = r.Route.Flights.emplace_back();
                struct TPoint {
                    int32_t x, y;
                    uint16_t s;
                };
                std::vector<TPoint> route;
                for (std::size_t i = 0; i < static_cast<unsigned char>(d[8]); ++i) {
                    const std::size_t at = 22 + 4 * static_cast<std::size_t>(static_cast<unsigned char>(d[9])) + 18 * i;
                    if (at + 18 > n)
                        break;
                    route.push_back({static_cast<int32_t>(At(d, at, 4)), static_cast<int32_t>(At(d, at + 8, 4)),
                                     static_cast<uint16_t>(At(d, at + 12, 2))});
                    kept.Waypoints.push_back({route.back().x, route.back().y, route.back().s});
                }
                for (std::size_t i = 1; i < route.size(); ++i) {
                    const TPoint a = route[i - 1], b = route[i];
                    using R = TRefReal;
                    const R k = R(1) / R(32000);
                    const R x1 = Real6(R(a.x) * k), y1 = Real6(R(a.y) * k);
                    const R x2 = Real6(R(b.x) * k), y2 = Real6(R(b.y) * k);
                    const R dist = Real6(Sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1)));
                    R v{};
                    if (a.s == 0 && b.s == 0) {
                        kept.Legs.push_back({ToDouble(dist), 0, 0, ToDouble(total)});
                        continue;
                    }
                    const R perMinute = R(1) / R(333);
                    if (a.s == 0)
                        v = R(b.s) * (R(7) / R(10)) * R(10) * perMinute;
                    else if (b.s == 0)
                        v = R(a.s) * (R(6) / R(10)) * R(10) * perMinute;
                    else
                        v = R(int32_t{a.s} + b.s) * (R(1) / R(2)) * R(10) * perMinute;
                    const R minutes = dist / Real6(v);
                    total = Real6(total + minutes);
                    kept.Legs.push_back({ToDouble(dist), ToDouble(Real6(v)), ToDouble(minutes), ToDouble(total)});
                }
            }
            if (n >= 51 && d[0] == 10 && d[50] != 0)
                r.Cloudy = 1;
        }
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    r.Total = Bits(total);
    // Half to even, by the double nearest the total (beyond the tie's
    // noise: the totals are six-byte reals).
    const double rounded = std::nearbyint(ToDouble(total));
    r.FTime = rounded >= 2147483648.0 ? 2147483647 : static_cast<int32_t>(rounded);
    return r;
}

class TGenerator {
public:
    explicit TGenerator(uint32_t seed) : rng_{seed} {}

    std::string File()
    {
        tools::TMissionWriter w;
        std::string header(tools::HeaderSize, '\0');
        for (auto& b : header)
            b = static_cast<char>(Pick(0, 255));
        w.HeaderBytes(header);
        const int32_t times[] = {Pick(0, 1382399), Pick(273590, 273610), Pick(1223990, 1224010),
                                 static_cast<int32_t>(rng_())};
        w.StartTime(times[Pick(0, 3)])
            .Side(static_cast<uint8_t>(Pick(0, 6)))
            .MisClass(static_cast<uint8_t>(Pick(0, 6)));
        w.Title(Text()).Briefing(Text());
        const int chunks = Pick(0, 6);
        for (int i = 0; i < chunks; ++i) {
            switch (Pick(0, 5)) {
            case 0:
            case 1:
            case 2: w.Flight(Flight()); break;
            case 3: {
                tools::TWeather weather;
                weather.Cloudy = Pick(0, 1) == 1;
                weather.CloudyByte = static_cast<uint8_t>(Pick(1, 255));
                if (Pick(0, 3) == 0)
                    weather.Length = Pick(1, 80);
                w.Weather(weather);
                break;
            }
            default: w.RawChunk(Bytes(Pick(Pick(0, 8) == 0 ? 0 : 1, 300))); break;
            }
        }
        switch (Pick(0, 12)) {
        case 0: w.Terminator(false); break;
        case 1: w.CutAt(static_cast<std::size_t>(Pick(0, 400))); break;
        case 2: w.TrailingGarbage(Bytes(Pick(1, 40))); break;
        default: break;
        }
        return w.Bytes();
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>{lo, hi}(rng_); }

    std::string Bytes(int n)
    {
        std::string s(static_cast<std::size_t>(n), '\0');
        for (auto& b : s)
            b = static_cast<char>(Pick(0, 255));
        return s;
    }

    std::string Text()
    {
        std::string s =
            Pick(0, 20) == 0 ? std::string(static_cast<std::size_t>(Pick(0, 5000)), 'x') : Bytes(Pick(0, 30));
        if (Pick(0, 1) == 0) // mostly texts without zero bytes
            for (auto& b : s)
                if (b == 0)
                    b = ' ';
        return s;
    }

    int32_t Coordinate()
    {
        switch (Pick(0, 4)) {
        case 0: return static_cast<int32_t>(rng_());
        case 1: return Pick(-100, 100);
        case 2: { // the ends of the range and the smallest steps
            const int32_t ends[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX, -1, 1, 0};
            return ends[Pick(0, 5)];
        }
        default: return Pick(-3000000, 3000000);
        }
    }

    tools::TFlight Flight()
    {
        tools::TFlight f;
        if (Pick(0, 10) == 0)
            f.WingByte = static_cast<uint8_t>(Pick(250, 255));
        else
            f.WingSize = Pick(1, 4);
        f.MisType = static_cast<uint8_t>(Pick(0, 15));
        f.PreItems = static_cast<uint8_t>(Pick(0, 4) == 0 ? Pick(0, 255) : Pick(0, 5));
        f.Marker = Pick(0, 8) == 0 ? static_cast<uint8_t>(Pick(0, 255)) : tools::FlightMarker;
        f.Fill = static_cast<uint8_t>(Pick(0, 255));
        const int n = Pick(0, 12);
        for (int i = 0; i < n; ++i) {
            const int speedKind = Pick(0, 9);
            const uint16_t s = static_cast<uint16_t>(speedKind < 2   ? 0
                                                     : speedKind < 4 ? Pick(1, 65535)
                                                                     : Pick(150, 900));
            f.Waypoints.push_back({Coordinate(), Coordinate(), s});
        }
        if (Pick(0, 5) == 0)
            f.WaypointCount = static_cast<uint8_t>(Pick(0, 255));
        if (Pick(0, 5) == 0)
            f.Length = static_cast<std::size_t>(Pick(0, 300));
        f.TrailingBytes = static_cast<std::size_t>(Pick(0, 2) == 0 ? Pick(0, 40) : 0);
        return f;
    }

    std::mt19937 rng_;
};

::testing::AssertionResult SameBits(TExtended a, TExtended b)
{
    if (a.Mantissa() == b.Mantissa() && a.SignExponent() == b.SignExponent())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << a.SignExponent() << ":" << a.Mantissa() << " vs "
                                         << b.SignExponent() << ":" << b.Mantissa();
}

uint64_t Fnv(uint64_t h, TExtended v)
{
    unsigned char bytes[10];
    const uint64_t m = v.Mantissa();
    const uint16_t se = v.SignExponent();
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(m >> (8 * i));
    bytes[8] = static_cast<unsigned char>(se);
    bytes[9] = static_cast<unsigned char>(se >> 8);
    for (const unsigned char b : bytes)
        h = (h ^ b) * 0x100000001b3u;
    return h;
}

TEST(Reference, ReaderAgreesOnGeneratedFiles)
{
    uint64_t digest = 0xcbf29ce484222325u;
    test::TTempDir dir;
    TGenerator generate{20261222};
    TMission m; // one reader for every file, as the program has
    int loaded = 0, flights = 0, failed = 0, timed = 0;
    std::size_t legs = 0;
    for (int i = 0; i < 6000; ++i) {
        const std::string bytes = generate.File();
        const std::string path = dir.Write("r.mis", bytes);
        const std::optional<TFacts> expected = Reference<TExtended>(bytes);
#if KMFM_HAVE_X87
        const std::optional<TFacts> onX87 = Reference<long double>(bytes);
        ASSERT_EQ(onX87.has_value(), expected.has_value());
        if (expected) {
            EXPECT_TRUE(SameBits(onX87->Total, expected->Total));
            ASSERT_EQ(onX87->Route.Flights.size(), expected->Route.Flights.size());
            for (std::size_t f = 0; f < expected->Route.Flights.size(); ++f)
                EXPECT_EQ(onX87->Route.Flights[f].Legs, expected->Route.Flights[f].Legs);
        }
#endif
        SCOPED_TRACE("file " + std::to_string(i));
        if (!expected) {
            EXPECT_THROW(m.Load(path), platform::EInOutError);
            TRoute route;
            EXPECT_THROW(TMission{}.LoadWithRoute(path, route), platform::EInOutError);
            ++failed;
            continue;
        }
        ASSERT_NO_THROW(m.Load(path));
        ++loaded;
        EXPECT_EQ(m.StartTime, expected->StartTime);
        EXPECT_EQ(m.Side, expected->Side);
        EXPECT_EQ(m.MisClass, expected->MisClass);
        EXPECT_EQ(m.Title, expected->Title);
        EXPECT_EQ(m.Briefing, expected->Briefing);
        EXPECT_EQ(m.WingSize, expected->WingSize);
        if (expected->MisType) {
            ++flights;
            EXPECT_EQ(m.MisType, *expected->MisType);
        }
        EXPECT_EQ(m.FTime, expected->FTime);
        // The unrounded total, to the last bit, in software and on the x87.
        TExtended total{};
        for (const auto& chunk : expected->FlightChunks)
            total = AddRouteTime(total, chunk);
        EXPECT_TRUE(SameBits(total, expected->Total));
#if KMFM_HAVE_X87
        long double hardware = 0;
        for (const auto& chunk : expected->FlightChunks)
            hardware = AddRouteTime(hardware, chunk);
        EXPECT_TRUE(SameBits(ToExtended(hardware), total));
#endif
        digest = Fnv(digest, total);
        timed += expected->FTime > 0;
        EXPECT_EQ(m.Cloudy, expected->Cloudy);

        // A load that keeps the route: the same facts, and every figure of
        // every leg to the last bit.
        TMission withRoute;
        TRoute route;
        ASSERT_NO_THROW(withRoute.LoadWithRoute(path, route));
        EXPECT_EQ(withRoute.FTime, m.FTime);
        EXPECT_EQ(withRoute.WingSize, m.WingSize);
        EXPECT_EQ(withRoute.Title, m.Title);
        ASSERT_EQ(route.Flights.size(), expected->Route.Flights.size());
        for (std::size_t f = 0; f < route.Flights.size(); ++f) {
            EXPECT_EQ(route.Flights[f].Waypoints, expected->Route.Flights[f].Waypoints) << "flight " << f;
            EXPECT_EQ(route.Flights[f].Legs, expected->Route.Flights[f].Legs) << "flight " << f;
            legs += route.Flights[f].Legs.size();
        }
        if (HasFailure())
            break;
    }
    // The generator must exercise every path, or the agreement says little.
    EXPECT_GT(loaded, 3000);
    EXPECT_GT(failed, 300);
    EXPECT_GT(flights, 2000);
    EXPECT_GT(timed, 1000);
    EXPECT_GT(legs, 10000u);
    // Every total's ten bytes, as an x87 computed them (x86-64, the
    // processor's long double): any processor must give the same.
    EXPECT_EQ(digest, 0xd43bfd74b6ec990cu) << std::hex << digest;
}

} // namespace
} // namespace kmfm
