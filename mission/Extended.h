// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#pragma once
// The x87's extended precision, computed in software so that the flight-time
// estimate gives the same bits on every processor: a 64-bit significand with
// an explicit leading bit, 15 exponent bits (bias 16383) and the sign, the
// x87's range with its gradual underflow, and every operation rounded once to
// the nearest value, a tie to the even one.
#include <cstdint>

namespace kmfm {

class TExtended {
public:
    constexpr TExtended() = default; // +0
    // Every 32-bit integer is exact.
    constexpr TExtended(int32_t v) // NOLINT(google-explicit-constructor): an integer is a value
    {
        if (v == 0)
            return;
        uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        int shift = 0;
        while ((magnitude >> 63) == 0) {
            magnitude <<= 1;
            ++shift;
        }
        mantissa_ = magnitude;
        signExponent_ = static_cast<uint16_t>((63 - shift + Bias) | (v < 0 ? SignBit : 0));
    }

    // The ten bytes of the x87 format: the significand, then sign and exponent.
    static constexpr TExtended FromBits(uint64_t mantissa, uint16_t signExponent)
    {
        TExtended e;
        e.mantissa_ = mantissa;
        e.signExponent_ = signExponent;
        return e;
    }
    constexpr uint64_t Mantissa() const { return mantissa_; }
    constexpr uint16_t SignExponent() const { return signExponent_; }

    constexpr bool IsNaN() const { return (signExponent_ & ExponentMask) == ExponentMask && (mantissa_ << 1) != 0; }
    constexpr bool IsNegative() const { return (signExponent_ & SignBit) != 0; }

    friend TExtended operator+(TExtended a, TExtended b);
    friend TExtended operator-(TExtended a, TExtended b);
    friend TExtended operator*(TExtended a, TExtended b);
    friend TExtended operator/(TExtended a, TExtended b);
    friend TExtended Sqrt(TExtended a);
    // The largest whole number not above a.
    friend TExtended Floor(TExtended a);
    constexpr TExtended operator-() const { return FromBits(mantissa_, signExponent_ ^ SignBit); }
    TExtended& operator+=(TExtended b) { return *this = *this + b; }

    // The nearest double, a tie to the even one.
    double ToDouble() const;

    // IEEE comparisons: a NaN is unordered, -0 equals +0.
    friend constexpr bool operator==(TExtended a, TExtended b)
    {
        return !a.IsNaN() && !b.IsNaN() && a.Ordered() == b.Ordered();
    }
    friend constexpr bool operator<(TExtended a, TExtended b)
    {
        return !a.IsNaN() && !b.IsNaN() && a.Ordered() < b.Ordered();
    }
    friend constexpr bool operator>(TExtended a, TExtended b) { return b < a; }
    friend constexpr bool operator<=(TExtended a, TExtended b) { return a < b || a == b; }
    friend constexpr bool operator>=(TExtended a, TExtended b) { return b <= a; }

    static constexpr int Bias = 16383;
    static constexpr uint16_t ExponentMask = 0x7fff;
    static constexpr uint16_t SignBit = 0x8000;

private:
    // Exponent and significand side by side order the magnitudes, the
    // gradual-underflow values included; the sign mirrors them.
    constexpr __int128 Ordered() const
    {
        const __int128 magnitude = static_cast<__int128>(signExponent_ & ExponentMask) << 64 | mantissa_;
        return IsNegative() ? -magnitude : magnitude;
    }

    uint64_t mantissa_{0};
    uint16_t signExponent_{0};
};

// Whether a whole number is odd; false for everything that is not a whole
// number below 2^64 in size.
bool IsOddWhole(TExtended a);

} // namespace kmfm
