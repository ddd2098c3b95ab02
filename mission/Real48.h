#pragma once
// The six-byte real the flight-time estimate stores its steps in.
#include <array>
#include <cstdint>

namespace kmfm {

// Byte 0: exponent, bias 129 (0 means the value 0). Bytes 1..5: the 39-bit
// fraction below an implied leading 1, low byte first, sign in the top bit of
// byte 5.
using TReal48 = std::array<uint8_t, 6>;

// Rounds to the nearest 40-bit significand, ties away from zero; values too
// small for the exponent become 0; too large raise platform::EOverflow.
TReal48 ToReal48(long double value);
long double FromReal48(const TReal48& r);
// A value as it comes back after being stored in a six-byte real: the same
// bits as FromReal48(ToReal48(value)), and the same errors.
inline long double StoreReal48(long double value);

// Raises what storing value meets: EInvalidOp for a NaN, else EOverflow.
[[noreturn]] void RaiseStoreReal48Range(long double value);

namespace real48_detail {

// Rounds a to nearest with 64 - s significant bits, the way Veltkamp's
// splitting does: exact in 64-bit-mantissa arithmetic for any finite a far
// from the format's limits, but a tie may go either way.
inline long double Split(long double a, long double twoToSPlusOne)
{
    const long double c = a * twoToSPlusOne;
    return c - (c - a);
}

inline constexpr long double Smallest = 0x1p-128L;
inline constexpr long double TooLarge = 0x1p127L;

} // namespace real48_detail

// The six-byte real's rounding alone, for a value a >= 0 that is known to
// lie well inside the format's range (at least Smallest, below TooLarge once
// rounded) or to be 0: the nearest 40-bit significand, a tie away from zero.
[[gnu::always_inline]] inline long double RoundToReal48Significand(long double a)
{
    using namespace real48_detail;
    const long double r = Split(a, 0x1p24L + 1.0L);
    // A value with exactly 41 significant bits lies half-way: away from zero.
    if (r != a && Split(a, 0x1p23L + 1.0L) == a)
        return a + (a > r ? a - r : r - a);
    return r;
}

// The flight-time estimate stores five values per leg. Taking the extended
// value apart in integer registers, as ToReal48 does, costs a store-forwarding
// stall each way (a ten-byte store read back as eight and two bytes, and the
// reverse), and so does passing it to a function that is not inlined: these
// stores were the largest cost of a directory scan besides the system calls.
// This form stays in the floating-point registers.
[[gnu::always_inline]] inline long double StoreReal48(long double value)
{
    using namespace real48_detail;
    const long double a = value < 0 ? -value : value;
    if (!(a < TooLarge))
        RaiseStoreReal48Range(value);
    if (a < Smallest / 2)
        return 0.0L; // also keeps the splitting away from subnormals
    const long double r = RoundToReal48Significand(a);
    if (!(r < TooLarge))
        RaiseStoreReal48Range(r);
    if (r < Smallest)
        return 0.0L;
    return value < 0 ? -r : r;
}

} // namespace kmfm
