// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The six-byte real the flight-time estimate stores its steps in.
#include "mission/FlightReal.h"

#include <array>
#include <cstdint>

namespace kmfm {

// Byte 0: exponent, bias 129 (0 means the value 0). Bytes 1..5: the 39-bit
// fraction below an implied leading 1, low byte first, sign in the top bit of
// byte 5.
using TReal48 = std::array<uint8_t, 6>;

// Rounds to the nearest 40-bit significand, ties away from zero; values too
// small for the exponent become 0; too large raise platform::EOverflow, a NaN
// platform::EInvalidOp.
TReal48 ToReal48(TExtended value);
TExtended FromReal48(const TReal48& r);

// Raises what storing a value meets: EInvalidOp for a NaN, else EOverflow.
[[noreturn]] void RaiseStoreReal48Range(bool nan);

namespace real48_detail {

template <class T>
inline constexpr T Smallest{}; // 2^-128
template <class T>
inline constexpr T HalfSmallest{}; // 2^-129
template <class T>
inline constexpr T TooLarge{}; // 2^127
template <>
inline constexpr TExtended Smallest<TExtended> = TExtended::FromBits(uint64_t{1} << 63, TExtended::Bias - 128);
template <>
inline constexpr TExtended HalfSmallest<TExtended> = TExtended::FromBits(uint64_t{1} << 63, TExtended::Bias - 129);
template <>
inline constexpr TExtended TooLarge<TExtended> = TExtended::FromBits(uint64_t{1} << 63, TExtended::Bias + 127);

// Rounds the significand to its top 40 bits, a tie away from zero. The
// exponent grows when the rounding carries out of the top bit.
constexpr TExtended Round40(TExtended a)
{
    constexpr int Dropped = 64 - 40;
    constexpr uint64_t Half = uint64_t{1} << (Dropped - 1);
    const uint64_t m = a.Mantissa();
    if ((m >> 63) == 0)
        return a; // zero
    if (m >= ~uint64_t{0} - Half + 1)
        return TExtended::FromBits(uint64_t{1} << 63, static_cast<uint16_t>(a.SignExponent() + 1));
    return TExtended::FromBits((m + Half) >> Dropped << Dropped, a.SignExponent());
}

#if KMFM_HAVE_X87
template <>
inline constexpr long double Smallest<long double> = 0x1p-128L;
template <>
inline constexpr long double HalfSmallest<long double> = 0x1p-129L;
template <>
inline constexpr long double TooLarge<long double> = 0x1p127L;

// Rounds a to nearest with 64 - s significant bits, the way Veltkamp's
// splitting does: exact in 64-bit-mantissa arithmetic for any finite a far
// from the format's limits, but a tie may go either way.
inline long double Split(long double a, long double twoToSPlusOne)
{
    const long double c = a * twoToSPlusOne;
    return c - (c - a);
}
#endif

} // namespace real48_detail

// The six-byte real's rounding alone, for a value a >= 0 that is known to
// lie well inside the format's range (at least Smallest, below TooLarge once
// rounded) or to be 0: the nearest 40-bit significand, a tie away from zero.
[[gnu::always_inline]] inline TExtended RoundToReal48Significand(TExtended a)
{
    return real48_detail::Round40(a);
}

#if KMFM_HAVE_X87
// The same in the x87's registers: taking the extended value apart in
// integer registers costs a store-forwarding stall each way (a ten-byte store
// read back as eight and two bytes, and the reverse), and these stores were
// the largest cost of a directory scan besides the system calls.
[[gnu::always_inline]] inline long double RoundToReal48Significand(long double a)
{
    using real48_detail::Split;
    const long double r = Split(a, 0x1p24L + 1.0L);
    // A value with exactly 41 significant bits lies half-way: away from zero.
    if (r != a && Split(a, 0x1p23L + 1.0L) == a)
        return a + (a > r ? a - r : r - a);
    return r;
}

inline TReal48 ToReal48(long double value)
{
    return ToReal48(ToExtended(value));
}
#endif

// A value as it comes back after being stored in a six-byte real: the same
// bits as FromReal48(ToReal48(value)), and the same errors. Inlined, so that
// the hardware path stays in the floating-point registers.
template <class T>
[[gnu::always_inline]] inline T StoreReal48(T value)
{
    using namespace real48_detail;
    const T a = value < T{} ? -value : value;
    if (!(a < TooLarge<T>))
        RaiseStoreReal48Range(!(a == a));
    if (a < HalfSmallest<T>)
        return T{}; // also keeps the splitting away from subnormals
    const T r = RoundToReal48Significand(a);
    if (!(r < TooLarge<T>))
        RaiseStoreReal48Range(false);
    if (r < Smallest<T>)
        return T{};
    return value < T{} ? -r : r;
}

} // namespace kmfm
