// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
// The software x87 arithmetic on cases whose answers follow from the format
// alone: rounding to nearest with ties to even at the 64th bit, gradual
// underflow below 2^-16382, overflow beyond the largest finite value.
#include "mission/Extended.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kmfm {
namespace {

constexpr uint64_t One = uint64_t{1} << 63;
constexpr uint16_t Inf = 0x7fff;

// The value m * 2^(e - 63): m holds the leading bit, whose weight is 2^e.
TExtended X(uint64_t m, int e, bool negative = false)
{
    return TExtended::FromBits(m, static_cast<uint16_t>((e + 16383) | (negative ? 0x8000 : 0)));
}
// n units of the smallest value of the gradual underflow, 2^-16445.
TExtended Units(uint64_t n)
{
    return TExtended::FromBits(n, 0);
}
const TExtended Largest = TExtended::FromBits(~uint64_t{0}, 0x7ffe);
const TExtended Infinity = TExtended::FromBits(One, Inf);

::testing::AssertionResult SameBits(TExtended a, TExtended b)
{
    if (a.Mantissa() == b.Mantissa() && a.SignExponent() == b.SignExponent())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << a.SignExponent() << ":" << a.Mantissa() << " instead of "
                                         << b.SignExponent() << ":" << b.Mantissa();
}

TEST(Extended, RoundsEachOperationOnceToTheNearestTieToEven)
{
    const struct {
        const char* what;
        TExtended result, expected;
    } cases[] = {
        {"1 + 2^-64 is a tie: the even 1", X(One, 0) + X(One, -64), X(One, 0)},
        {"(1 + 2^-63) + 2^-64 is a tie: the even 1 + 2^-62", X(One | 1, 0) + X(One, -64), X(One | 2, 0)},
        {"1 + 2^-64 + 2^-100 is past the tie", (X(One, -64) + X(One, -100)) + X(One, 0), X(One | 1, 0)},
        {"1 - 2^-65 is a tie below 1: the even 1", X(One, 0) - X(One, -65), X(One, 0)},
        {"1 - 2^-64 is exact", X(One, 0) - X(One, -64), X(~uint64_t{0}, -1)},
        {"1 - (2^-65 + 2^-128) lies just below the tie: 1 - 2^-64", X(One, 0) - X(One | 1, -65), X(~uint64_t{0}, -1)},
        {"-(2^-65 + 2^-128) + 1, the same the other way round", -X(One | 1, -65) + X(One, 0), X(~uint64_t{0}, -1)},
        {"1/3", TExtended{1} / TExtended{3}, X(0xAAAAAAAAAAAAAAABu, -2)},
        {"2/3", TExtended{2} / TExtended{3}, X(0xAAAAAAAAAAAAAAABu, -1)},
        {"1/10", TExtended{1} / TExtended{10}, X(0xCCCCCCCCCCCCCCCDu, -4)},
        {"(2^16 + 1)^2 is exact", TExtended{65537} * TExtended{65537}, X(One | (One >> 15) | (One >> 32), 32)},
        {"(2^63 + 1) squared drops its low bits", X(One | 1, 63) * X(One | 1, 63), X(One | 2, 126)},
        {"square root of 2", Sqrt(TExtended{2}), X(0xB504F333F9DE6484u, 0)},
        {"square root of 1/4", Sqrt(X(One, -2)), X(One, -1)},
        {"1 - 1 is +0", TExtended{1} - TExtended{1}, TExtended{}},
        {"-0 + -0 is -0", -TExtended{} + -TExtended{}, X(0, -16383, true)},
        {"-7", TExtended{-7}, X(0xE000000000000000u, 2, true)},
        {"the lowest 32-bit integer", TExtended{INT32_MIN}, X(One, 31, true)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameBits(c.result, c.expected)) << c.what;
}

TEST(Extended, UnderflowsGraduallyAndOverflowsToInfinity)
{
    const TExtended half = X(One, -1);
    const TExtended threeQuarters = X(One | (One >> 1), -1);
    const TExtended smallestNormal = X(One, -16382);
    const struct {
        const char* what;
        TExtended result, expected;
    } cases[] = {
        {"half the smallest normal", smallestNormal * half, Units(One >> 1)},
        {"the smallest normal less one unit", smallestNormal - Units(1), Units(One - 1)},
        {"back to the smallest normal", Units(One - 1) + Units(1), smallestNormal},
        {"half a unit is a tie: the even 0", Units(1) * half, TExtended{}},
        {"three quarters of a unit: one unit", Units(1) * threeQuarters, Units(1)},
        {"one and a half units is a tie: the even 2", Units(3) * half, Units(2)},
        {"two and a half units is a tie: the even 2", Units(5) * half, Units(2)},
        {"a quotient in the underflow", Units(7) / TExtended{2}, Units(4)},
        {"underflow keeps the sign", -Units(1) * half, X(0, -16383, true)},
        {"far below the smallest: 0", smallestNormal * smallestNormal, TExtended{}},
        {"the largest doubled", Largest * TExtended{2}, Infinity},
        {"half a unit above the largest rounds to the even infinity", Largest + X(One, 16383 - 64), Infinity},
        {"less than half a unit above stays", Largest + X(One, 16383 - 65), Largest},
        {"one over the smallest normal", TExtended{1} / smallestNormal, X(One, 16382)},
        {"1/0", TExtended{1} / TExtended{}, Infinity},
        {"-1/0", TExtended{-1} / TExtended{}, -Infinity},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameBits(c.result, c.expected)) << c.what;
    for (const TExtended nan :
         {TExtended{} / TExtended{}, Sqrt(TExtended{-1}), Infinity - Infinity, Infinity * TExtended{}}) {
        EXPECT_TRUE(nan.IsNaN());
        EXPECT_FALSE(nan == nan);
        EXPECT_FALSE(nan < TExtended{1} || nan > TExtended{1} || nan <= nan);
    }
}

TEST(Extended, ComparesFloorsAndConvertsByValue)
{
    EXPECT_TRUE(TExtended{} == -TExtended{});
    EXPECT_TRUE(Units(1) < X(One, -16382));
    EXPECT_TRUE(X(One, -16382, true) < -Units(1));
    EXPECT_TRUE(TExtended{-1} < X(One, -1, true));
    EXPECT_TRUE(Largest < Infinity && -Infinity < -Largest);
    EXPECT_TRUE(TExtended{2} >= TExtended{2} && TExtended{3} > TExtended{2});

    const TExtended twoAndAHalf = X(0xA000000000000000u, 1);
    EXPECT_TRUE(SameBits(Floor(twoAndAHalf), TExtended{2}));
    EXPECT_TRUE(SameBits(Floor(-twoAndAHalf), TExtended{-3}));
    EXPECT_TRUE(SameBits(Floor(X(One, -1)), TExtended{}));
    EXPECT_TRUE(SameBits(Floor(X(One | 1, 63)), X(One | 1, 63))); // whole already

    EXPECT_TRUE(IsOddWhole(TExtended{3}));
    EXPECT_TRUE(IsOddWhole(TExtended{-2147483647}));
    EXPECT_TRUE(IsOddWhole(X(One | 1, 63)));
    EXPECT_FALSE(IsOddWhole(TExtended{2}));
    EXPECT_FALSE(IsOddWhole(twoAndAHalf));
    EXPECT_FALSE(IsOddWhole(X(One, 64)));
    EXPECT_FALSE(IsOddWhole(TExtended{}));

    // 1/3 to double: 0x3FD5555555555555.
    const double third = (TExtended{1} / TExtended{3}).ToDouble();
    uint64_t bits = 0;
    std::memcpy(&bits, &third, sizeof bits);
    EXPECT_EQ(bits, 0x3FD5555555555555u);
    // 1 + 2^-53 + 2^-60 lies past the tie between two doubles.
    EXPECT_EQ(X(One | (One >> 53) | (One >> 60), 0).ToDouble(), 1.0 + 0x1p-52);
    EXPECT_EQ(X(One | (One >> 53), 0).ToDouble(), 1.0); // a tie: the even one
}

} // namespace
} // namespace kmfm
