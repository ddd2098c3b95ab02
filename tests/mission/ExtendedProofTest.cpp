// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The software x87 arithmetic against the processor's own, on ten million
// random operations over the whole format (the gradual underflow, overflow,
// cancellation, ties) and on random routes: the same bits every time, so that
// the flight time does not depend on which of the two computed it.
#include "mission/FlightReal.h"
#include "mission/RouteTime.h"
#include "tests/support/Reference.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kmfm {
namespace {

struct TRandom {
    uint64_t state;
    uint64_t Next()
    {
        // splitmix64
        uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

// A significand: random, or with long runs of ones or zeros, where ties and
// carries happen.
uint64_t Significand(TRandom& r)
{
    switch (r.Below(4)) {
    case 0: return ~uint64_t{0} << r.Below(64);
    case 1: return (uint64_t{1} << 63) | (r.Next() & ((uint64_t{1} << r.Below(64)) - 1));
    default: return r.Next() | (uint64_t{1} << 63);
    }
}

// An operand; near holds the biased exponent of the other operand, so that
// sums cancel and quotients land in the gradual underflow.
TExtended Operand(TRandom& r, int near)
{
    const uint16_t sign = (r.Next() & 1) ? 0x8000 : 0;
    switch (r.Below(16)) {
    case 0: return TExtended::FromBits(0, sign);
    case 1: return TExtended::FromBits(r.Next() >> (1 + r.Below(63)), sign); // gradual underflow
    case 2: return TExtended::FromBits(uint64_t{1} << 63, sign | 0x7fff);    // infinity
    case 3: return TExtended::FromBits(Significand(r), static_cast<uint16_t>(sign | (1 + r.Below(70))));
    case 4: return TExtended::FromBits(Significand(r), static_cast<uint16_t>(sign | (0x7ffe - r.Below(70))));
    case 5:
    case 6:
    case 7: return TExtended::FromBits(Significand(r), static_cast<uint16_t>(sign | (1 + r.Below(0x7ffe))));
    default: {
        const int e = near - 70 + r.Below(141);
        return TExtended::FromBits(Significand(r), static_cast<uint16_t>(sign | std::clamp(e, 1, 0x7ffe)));
    }
    }
}

bool Same(TExtended a, TExtended b)
{
    if (a.IsNaN() || b.IsNaN())
        return a.IsNaN() && b.IsNaN();
    return a.Mantissa() == b.Mantissa() && a.SignExponent() == b.SignExponent();
}

TEST(ExtendedProof, TenMillionOperationsGiveTheX87sBits)
{
    TRandom r{20270105};
    int mismatches = 0;
    constexpr int Cases = 10'000'000;
    for (int i = 0; i < Cases && mismatches < 10; ++i) {
        const TExtended a = Operand(r, 1 + r.Below(0x7ffe));
        const TExtended b = Operand(r, a.SignExponent() & 0x7fff);
        const long double x = ToLongDouble(a);
        const long double y = ToLongDouble(b);
        TExtended soft;
        long double hard;
        const int op = i % 5;
        switch (op) {
        case 0: soft = a + b, hard = x + y; break;
        case 1: soft = a - b, hard = x - y; break;
        case 2: soft = a * b, hard = x * y; break;
        case 3: soft = a / b, hard = x / y; break;
        default: soft = Sqrt(a), hard = Sqrt(x); break;
        }
        if (!Same(soft, ToExtended(hard))) {
            ++mismatches;
            ADD_FAILURE() << "operation "
                          << "+-*/s"[op] << std::hex << " on " << a.SignExponent() << ":" << a.Mantissa() << " and "
                          << b.SignExponent() << ":" << b.Mantissa() << " gives " << soft.SignExponent() << ":"
                          << soft.Mantissa() << ", the x87 " << ToExtended(hard).SignExponent() << ":"
                          << ToExtended(hard).Mantissa();
        }
    }
}

std::string Le(uint64_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
    return s;
}

// Random mission-flight chunks: coordinates over the whole 32-bit range and
// near each other, every speed; the running total kept across chunks.
TEST(ExtendedProof, RandomRoutesGiveTheX87sTotals)
{
    TRandom r{7};
    TExtended soft{};
    long double hard = 0;
    for (int i = 0; i < 200'000; ++i) {
        const int waypoints = 2 + r.Below(10);
        std::string chunk(flight::RouteStart, '\0');
        chunk[0] = flight::Kind;
        chunk[flight::MarkerByte] = flight::Marker;
        chunk[flight::WaypointCountByte] = static_cast<char>(waypoints);
        int32_t x = static_cast<int32_t>(r.Next());
        int32_t y = static_cast<int32_t>(r.Next());
        for (int w = 0; w < waypoints; ++w) {
            if (r.Below(3) == 0) {
                x = static_cast<int32_t>(r.Next());
                y = static_cast<int32_t>(r.Next());
            } else {
                x += r.Below(2001) - 1000;
                y += r.Below(2001) - 1000;
            }
            const int speed = r.Below(8) == 0 ? 0 : r.Below(2) ? r.Below(65536) : 150 + r.Below(800);
            chunk += Le(static_cast<uint32_t>(x), 4) + Le(0, 4) + Le(static_cast<uint32_t>(y), 4) +
                     Le(static_cast<uint64_t>(speed), 2) + Le(0, 4);
        }
        try {
            soft = AddRouteTime(soft, chunk);
            hard = AddRouteTime(hard, chunk);
        } catch (const std::exception&) {
            // The total outgrew the six-byte real: both must refuse it.
            EXPECT_THROW(hard = AddRouteTime(hard, chunk), std::exception) << i;
            soft = TExtended{};
            hard = 0;
        }
        ASSERT_TRUE(Same(soft, ToExtended(hard))) << "route " << i;
    }
}

// The folders the catalogue and the routes are checked against: every
// mission flight of every file, both ways, the total running on across the
// flights of a file.
TEST(ExtendedProof, GeneratedFoldersGiveTheX87sTotals)
{
    int flights = 0;
    for (const uint32_t seed : {24u, 2024u, 777u}) {
        test::TTempDir dir;
        test::GenerateDirectory(dir.Path(), seed, {400, false});
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in{entry.path(), std::ios::binary};
            const std::string b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The layout: a 45-byte header, the title and the briefing, each
            // after its 16-bit length, then chunks after theirs, ended by 0.
            auto u16 = [&b](std::size_t at) {
                return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) |
                                                static_cast<unsigned char>(b[at + 1]) << 8);
            };
            std::size_t at = 45;
            for (int text = 0; text < 2 && at + 2 <= b.size(); ++text)
                at += 2 + u16(at);
            TExtended soft{};
            long double hard = 0;
            while (at + 2 <= b.size() && u16(at) != 0 && at + 2 + u16(at) <= b.size()) {
                const std::string_view chunk{b.data() + at + 2, u16(at)};
                at += 2 + chunk.size();
                if (chunk.size() <= flight::MarkerByte || chunk[0] != flight::Kind ||
                    chunk[flight::MarkerByte] != flight::Marker)
                    continue;
                soft = AddRouteTime(soft, chunk);
                hard = AddRouteTime(hard, chunk);
                ASSERT_TRUE(Same(soft, ToExtended(hard))) << entry.path();
                ++flights;
            }
        }
    }
    EXPECT_GT(flights, 600);
}

} // namespace
} // namespace kmfm
