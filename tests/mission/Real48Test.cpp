#include "mission/Real48.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kmfm {
namespace {

struct TConversion {
    const char* what;
    long double value;
    TReal48 bytes;
};

// 2^e as a long double.
long double P2(int e)
{
    return std::ldexp(1.0L, e);
}

const TConversion Conversions[] = {
    {"zero", 0.0L, {0, 0, 0, 0, 0, 0}},
    {"negative zero", -0.0L, {0, 0, 0, 0, 0, 0}},
    {"one", 1.0L, {0x81, 0, 0, 0, 0, 0}},
    {"minus one", -1.0L, {0x81, 0, 0, 0, 0, 0x80}},
    {"half", 0.5L, {0x80, 0, 0, 0, 0, 0}},
    {"three", 3.0L, {0x82, 0, 0, 0, 0, 0x40}},
    {"0.1", 0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"-0.1", -0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC}},
    {"lowest fraction bit", 1.0L + P2(-39), {0x81, 1, 0, 0, 0, 0}},
    {"just under a tie rounds down", 1.0L + P2(-40) - P2(-63), {0x81, 0, 0, 0, 0, 0}},
    {"tie goes away from zero", 1.0L + P2(-40), {0x81, 1, 0, 0, 0, 0}},
    {"negative tie goes away from zero", -(1.0L + P2(-40)), {0x81, 1, 0, 0, 0, 0x80}},
    {"tie to an even neighbour still goes away", 1.0L + 5 * P2(-40), {0x81, 3, 0, 0, 0, 0}},
    {"rounding carries into the exponent", 2.0L - P2(-41), {0x82, 0, 0, 0, 0, 0}},
    {"largest", (2.0L - P2(-39)) * P2(126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"largest negative", -(2.0L - P2(-39)) * P2(126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"smallest", P2(-128), {0x01, 0, 0, 0, 0, 0}},
    {"half-way below the smallest rounds up to it", P2(-128) - P2(-169), {0x01, 0, 0, 0, 0, 0}},
    {"just under the smallest's rounding range", P2(-128) - P2(-169) - P2(-190), {0, 0, 0, 0, 0, 0}},
    {"tiny", P2(-129), {0, 0, 0, 0, 0, 0}},
    {"tiny negative", -P2(-140), {0, 0, 0, 0, 0, 0}},
    {"long double subnormal", std::numeric_limits<long double>::denorm_min(), {0, 0, 0, 0, 0, 0}},
};

TEST(Real48, ConvertsToTheNearestFortyBitSignificandWithTiesAwayFromZero)
{
    for (const auto& c : Conversions) {
        EXPECT_EQ(ToReal48(c.value), c.bytes) << c.what;
        const long double stored = FromReal48(c.bytes);
        EXPECT_EQ(StoreReal48(c.value), stored) << c.what;
        // What comes back from the bytes converts to the same bytes.
        EXPECT_EQ(ToReal48(stored), c.bytes) << c.what;
    }
}

TEST(Real48, ReadsBackExactValues)
{
    EXPECT_EQ(FromReal48({0x81, 0, 0, 0, 0, 0}), 1.0L);
    EXPECT_EQ(FromReal48({0x81, 0, 0, 0, 0, 0x80}), -1.0L);
    EXPECT_EQ(FromReal48({0x84, 0, 0, 0, 0, 0x20}), 10.0L);
    EXPECT_EQ(FromReal48({0x81, 1, 0, 0, 0, 0}), 1.0L + P2(-39));
    EXPECT_EQ(FromReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), (2.0L - P2(-39)) * P2(126));
    EXPECT_EQ(FromReal48({0x01, 0, 0, 0, 0, 0}), P2(-128));
    // Exponent 0 is the value 0 whatever the other bytes hold.
    EXPECT_EQ(FromReal48({0, 0xFF, 0x12, 0, 0, 0x80}), 0.0L);
}

TEST(Real48, TooLargeValuesOverflow)
{
    const long double tooLarge[] = {P2(127),
                                    -P2(127),
                                    (2.0L - P2(-41)) * P2(126),
                                    1e300L,
                                    std::numeric_limits<long double>::infinity(),
                                    -std::numeric_limits<long double>::infinity()};
    for (const long double v : tooLarge) {
        EXPECT_THROW(ToReal48(v), platform::EOverflow) << static_cast<double>(v);
        EXPECT_THROW(StoreReal48(v), platform::EOverflow) << static_cast<double>(v);
    }
    EXPECT_THROW(ToReal48(std::numeric_limits<long double>::quiet_NaN()), platform::EMathError);
}

TEST(Real48, RandomValuesRoundTripWithinHalfAUnit)
{
    uint64_t state = 12345;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        const long double v = std::ldexp(static_cast<long double>(next()), static_cast<int>(next() % 200) - 160);
        const long double back = FromReal48(ToReal48(v));
        int e = 0;
        std::frexp(v, &e);
        if (e + 128 < 1) {
            continue; // below the smallest six-byte real
        }
        EXPECT_LE(std::fabs(back - v), std::ldexp(1.0L, e - 41)) << i;
        EXPECT_EQ(ToReal48(back), ToReal48(v)) << i;
    }
}

// The flight-time estimate stores its steps with StoreReal48, which rounds in
// floating-point registers; the byte conversion rounds in integers. Both must
// give the same bits for every value, ties and near-ties above all.
TEST(Real48, StoringGivesTheBitsOfARoundTripThroughTheBytes)
{
    uint64_t state = 987654321;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    auto same = [](long double v) {
        long double viaBytes = 0;
        bool bytesOverflow = false;
        try {
            viaBytes = FromReal48(ToReal48(v));
        } catch (const platform::EOverflow&) {
            bytesOverflow = true;
        }
        if (bytesOverflow) {
            EXPECT_THROW(StoreReal48(v), platform::EOverflow) << static_cast<double>(v);
            return;
        }
        const long double stored = StoreReal48(v);
        EXPECT_EQ(std::signbit(stored), std::signbit(viaBytes)) << static_cast<double>(v);
        EXPECT_EQ(stored, viaBytes) << static_cast<double>(v);
    };
    for (int i = 0; i < 200000; ++i) {
        // A 64-bit significand with its leading bit set, at exponents from
        // below the smallest six-byte real to beyond the largest.
        const uint64_t bits = next() | (uint64_t{1} << 63);
        const int e = static_cast<int>(next() % 270) - 200;
        const long double sign = (next() & 1) ? -1.0L : 1.0L;
        const long double v = sign * std::ldexp(static_cast<long double>(bits), e);
        same(v);
        // The same significand cut to 41 bits with the 41st set: a tie; and
        // its neighbours one unit of the 64-bit significand away.
        const uint64_t tie = (bits & ~((uint64_t{1} << 23) - 1)) | (uint64_t{1} << 23);
        const long double t = sign * std::ldexp(static_cast<long double>(tie), e);
        same(t);
        same(sign * std::ldexp(static_cast<long double>(tie + 1), e));
        same(sign * std::ldexp(static_cast<long double>(tie - 1), e));
    }
    // The edges of the range, where rounding changes the exponent.
    for (const int e : {-130, -129, -128, 125, 126}) {
        for (const uint64_t m : {~uint64_t{0}, ~uint64_t{0} << 23, (~uint64_t{0} << 24) | (uint64_t{1} << 23),
                                 uint64_t{1} << 63, (uint64_t{1} << 63) | (uint64_t{1} << 23)}) {
            same(std::ldexp(static_cast<long double>(m), e - 63));
            same(-std::ldexp(static_cast<long double>(m), e - 63));
        }
    }
    EXPECT_THROW(StoreReal48(std::numeric_limits<long double>::quiet_NaN()), platform::EMathError);
}

} // namespace
} // namespace kmfm
