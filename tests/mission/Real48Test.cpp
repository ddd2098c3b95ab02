// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/Real48.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace kmfm {
namespace {

// A value from the extended format's own fields: the 64-bit significand m
// (leading bit included) and the weight 2^e of its leading bit.
TExtended X(uint64_t m, int e, bool negative = false)
{
    return TExtended::FromBits(m, static_cast<uint16_t>((e + 16383) | (negative ? 0x8000 : 0)));
}

constexpr uint64_t One = uint64_t{1} << 63;
// The significand bit of weight 2^-k relative to the leading bit.
constexpr uint64_t Bit(int k)
{
    return uint64_t{1} << (63 - k);
}

struct TConversion {
    const char* what;
    TExtended value;
    TReal48 bytes;
};

const TConversion Conversions[] = {
    {"zero", X(0, -16383), {0, 0, 0, 0, 0, 0}},
    {"negative zero", X(0, -16383, true), {0, 0, 0, 0, 0, 0}},
    {"one", X(One, 0), {0x81, 0, 0, 0, 0, 0}},
    {"minus one", X(One, 0, true), {0x81, 0, 0, 0, 0, 0x80}},
    {"half", X(One, -1), {0x80, 0, 0, 0, 0, 0}},
    {"three", X(One | Bit(1), 1), {0x82, 0, 0, 0, 0, 0x40}},
    {"0.1", X(0xCCCCCCCCCCCCCCCDu, -4), {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"-0.1", X(0xCCCCCCCCCCCCCCCDu, -4, true), {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
    {"lowest fraction bit", X(One | Bit(39), 0), {0x81, 1, 0, 0, 0, 0}},
    {"just under a tie rounds down", X(One | (Bit(40) - 1), 0), {0x81, 0, 0, 0, 0, 0}},
    {"tie goes away from zero", X(One | Bit(40), 0), {0x81, 1, 0, 0, 0, 0}},
    {"negative tie goes away from zero", X(One | Bit(40), 0, true), {0x81, 1, 0, 0, 0, 0x80}},
    {"tie to an even neighbour still goes away", X(One | Bit(38) | Bit(40), 0), {0x81, 3, 0, 0, 0, 0}},
    {"rounding carries into the exponent", X(~uint64_t{0} << 22, 0), {0x82, 0, 0, 0, 0, 0}},
    {"largest", X(~uint64_t{0} << 24, 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"largest negative", X(~uint64_t{0} << 24, 126, true), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"smallest", X(One, -128), {0x01, 0, 0, 0, 0, 0}},
    {"half-way below the smallest rounds up to it", X(~uint64_t{0} << 23, -129), {0x01, 0, 0, 0, 0, 0}},
    {"just under the smallest's rounding range", X((~uint64_t{0} << 23) - 1, -129), {0, 0, 0, 0, 0, 0}},
    {"tiny", X(One, -129), {0, 0, 0, 0, 0, 0}},
    {"tiny negative", X(One, -140, true), {0, 0, 0, 0, 0, 0}},
    {"extended subnormal", TExtended::FromBits(1, 0), {0, 0, 0, 0, 0, 0}},
};

// Bitwise equality; +0 and -0 differ.
::testing::AssertionResult SameBits(TExtended a, TExtended b)
{
    if (a.Mantissa() == b.Mantissa() && a.SignExponent() == b.SignExponent())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << a.SignExponent() << ":" << a.Mantissa() << " vs "
                                         << b.SignExponent() << ":" << b.Mantissa();
}

// Storing runs on the processor's own x87 where there is one, and in
// software everywhere: both are checked against the byte conversion.
template <class T>
class Real48Store : public ::testing::Test {
public:
    static T From(TExtended v)
    {
        if constexpr (std::is_same_v<T, TExtended>)
            return v;
#if KMFM_HAVE_X87
        else
            return ToLongDouble(v);
#endif
    }
    static TExtended Back(T v)
    {
        if constexpr (std::is_same_v<T, TExtended>)
            return v;
#if KMFM_HAVE_X87
        else
            return ToExtended(v);
#endif
    }
};
#if KMFM_HAVE_X87
using StoreTypes = ::testing::Types<TExtended, long double>;
#else
using StoreTypes = ::testing::Types<TExtended>;
#endif
TYPED_TEST_SUITE(Real48Store, StoreTypes);

TYPED_TEST(Real48Store, ConvertsToTheNearestFortyBitSignificandWithTiesAwayFromZero)
{
    for (const auto& c : Conversions) {
        EXPECT_EQ(ToReal48(c.value), c.bytes) << c.what;
        const TExtended stored = FromReal48(c.bytes);
        EXPECT_TRUE(SameBits(this->Back(StoreReal48(this->From(c.value))), stored)) << c.what;
        // What comes back from the bytes converts to the same bytes.
        EXPECT_EQ(ToReal48(stored), c.bytes) << c.what;
    }
}

TEST(Real48, ReadsBackExactValues)
{
    EXPECT_TRUE(SameBits(FromReal48({0x81, 0, 0, 0, 0, 0}), X(One, 0)));
    EXPECT_TRUE(SameBits(FromReal48({0x81, 0, 0, 0, 0, 0x80}), X(One, 0, true)));
    EXPECT_TRUE(SameBits(FromReal48({0x84, 0, 0, 0, 0, 0x20}), X(One | Bit(2), 3))); // 10
    EXPECT_TRUE(SameBits(FromReal48({0x81, 1, 0, 0, 0, 0}), X(One | Bit(39), 0)));
    EXPECT_TRUE(SameBits(FromReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), X(~uint64_t{0} << 24, 126)));
    EXPECT_TRUE(SameBits(FromReal48({0x01, 0, 0, 0, 0, 0}), X(One, -128)));
    // Exponent 0 is the value 0 whatever the other bytes hold.
    EXPECT_TRUE(SameBits(FromReal48({0, 0xFF, 0x12, 0, 0, 0x80}), TExtended{}));
}

TYPED_TEST(Real48Store, TooLargeValuesOverflow)
{
    const TExtended infinity = TExtended::FromBits(One, 0x7fff);
    const TExtended tooLarge[] = {X(One, 127), X(One, 127, true), X(~uint64_t{0} << 23, 126),
                                  X(One, 996), infinity,          -infinity};
    for (const TExtended v : tooLarge) {
        EXPECT_THROW(ToReal48(v), platform::EOverflow) << v.ToDouble();
        EXPECT_THROW(StoreReal48(this->From(v)), platform::EOverflow) << v.ToDouble();
    }
    const TExtended nan = TExtended::FromBits(0xC000000000000000u, 0x7fff);
    EXPECT_THROW(ToReal48(nan), platform::EInvalidOp);
    EXPECT_THROW(StoreReal48(this->From(nan)), platform::EInvalidOp);
}

uint64_t XorShift(uint64_t& state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

TEST(Real48, RandomValuesRoundTripWithinHalfAUnit)
{
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        const uint64_t m = XorShift(state) | One;
        const int e = static_cast<int>(XorShift(state) % 200) - 100;
        const TExtended v = X(m, e);
        const TExtended back = FromReal48(ToReal48(v));
        if (e < -128)
            continue; // below the smallest six-byte real
        // Half a unit of the 40th bit, in units of the 64th: 2^23.
        const uint64_t b = back.Mantissa();
        const int be = (back.SignExponent() & 0x7fff) - 16383;
        const uint64_t diff = be == e ? (b > m ? b - m : m - b) : uint64_t{0} - m; // carried: back is 2^(e+1)
        EXPECT_LE(diff, uint64_t{1} << 23) << i;
        EXPECT_EQ(ToReal48(back), ToReal48(v)) << i;
    }
}

// The flight-time estimate stores its steps with StoreReal48, which rounds in
// floating-point registers on the x87; the byte conversion rounds in
// integers. Both must give the same bits for every value, ties and near-ties
// above all.
TYPED_TEST(Real48Store, StoringGivesTheBitsOfARoundTripThroughTheBytes)
{
    uint64_t state = 987654321;
    auto same = [this](TExtended v) {
        TExtended viaBytes;
        bool bytesOverflow = false;
        try {
            viaBytes = FromReal48(ToReal48(v));
        } catch (const platform::EOverflow&) {
            bytesOverflow = true;
        }
        if (bytesOverflow) {
            EXPECT_THROW(StoreReal48(this->From(v)), platform::EOverflow) << v.ToDouble();
            return;
        }
        EXPECT_TRUE(SameBits(this->Back(StoreReal48(this->From(v))), viaBytes)) << v.ToDouble();
    };
    for (int i = 0; i < 200000; ++i) {
        // A 64-bit significand with its leading bit set, at exponents from
        // below the smallest six-byte real to beyond the largest.
        const uint64_t bits = XorShift(state) | One;
        const int e = static_cast<int>(XorShift(state) % 270) - 137;
        const bool negative = (XorShift(state) & 1) != 0;
        same(X(bits, e, negative));
        // The same significand cut to 41 bits with the 41st set: a tie; and
        // its neighbours one unit of the 64-bit significand away.
        const uint64_t tie = (bits & ~(Bit(40) - 1)) | Bit(40);
        same(X(tie, e, negative));
        same(X(tie + 1, e, negative));
        same(X(tie - 1, e, negative));
    }
    // The edges of the range, where rounding changes the exponent.
    for (const int e : {-130, -129, -128, 125, 126}) {
        for (const uint64_t m :
             {~uint64_t{0}, ~uint64_t{0} << 23, (~uint64_t{0} << 24) | Bit(40), One, One | Bit(40)}) {
            same(X(m, e));
            same(X(m, e, true));
        }
    }
}

} // namespace
} // namespace kmfm
