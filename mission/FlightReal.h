// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The number type of the flight-time estimate: x87 extended precision. Where
// the processor has an x87 (x86), its long double is that format and may do
// the work; everywhere else, and in a build that asks for it
// (KMFM_PORTABLE_ARITHMETIC), TExtended computes the same bits in software.
#include "mission/Extended.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define KMFM_HAVE_X87 1
#else
#define KMFM_HAVE_X87 0
#endif

#if KMFM_X87_HARDWARE && !KMFM_HAVE_X87
#error "the hardware path of the flight-time estimate needs an x87"
#endif

namespace kmfm {

#if KMFM_HAVE_X87
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64, "long double is the x87 format here");

inline TExtended ToExtended(long double v)
{
    uint64_t mantissa;
    uint16_t signExponent;
    std::memcpy(&mantissa, &v, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    return TExtended::FromBits(mantissa, signExponent);
}

inline long double ToLongDouble(TExtended e)
{
    long double v = 0.0L; // the padding bytes beyond the ten stay zero
    const uint64_t mantissa = e.Mantissa();
    const uint16_t signExponent = e.SignExponent();
    std::memcpy(&v, &mantissa, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &signExponent, 2);
    return v;
}

// The operations the estimate needs, by the names TExtended gives them.
inline long double Sqrt(long double v)
{
    return std::sqrt(v);
}
inline long double Floor(long double v)
{
    return std::floor(v);
}
inline bool IsOddWhole(long double v)
{
    return std::fmod(v, 2.0L) == 1.0L || std::fmod(v, 2.0L) == -1.0L;
}
inline double ToDouble(long double v)
{
    return static_cast<double>(v);
}
#endif

inline double ToDouble(TExtended v)
{
    return v.ToDouble();
}

#if KMFM_X87_HARDWARE
using TFlightReal = long double;
#else
using TFlightReal = TExtended;
#endif

} // namespace kmfm
