// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/Real48.h"

#include "platform/Errors.h"

namespace kmfm {

namespace {

constexpr int ExtendedBias = TExtended::Bias;
constexpr int Real48Bias = 129;
constexpr int DroppedBits = 64 - 40;

} // namespace

TReal48 ToReal48(TExtended value)
{
    const int biased = value.SignExponent() & TExtended::ExponentMask;
    if (biased == TExtended::ExponentMask)
        RaiseStoreReal48Range(value.IsNaN());
    TReal48 out{};
    // Zero and the extended format's subnormals lie far below the smallest
    // six-byte real.
    if (biased == 0 || (value.Mantissa() >> 63) == 0)
        return out;
    const TExtended r = real48_detail::Round40(value);
    const int exponent = (r.SignExponent() & TExtended::ExponentMask) - ExtendedBias + Real48Bias;
    if (exponent > 255)
        throw platform::EOverflow{};
    if (exponent < 1)
        return out;
    out[0] = static_cast<uint8_t>(exponent);
    const uint64_t fraction = (r.Mantissa() >> DroppedBits) & ((uint64_t{1} << 39) - 1);
    for (int i = 0; i < 5; ++i)
        out[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
    if (value.IsNegative())
        out[5] |= 0x80;
    return out;
}

TExtended FromReal48(const TReal48& r)
{
    if (r[0] == 0)
        return TExtended{};
    uint64_t fraction = 0;
    for (int i = 4; i >= 0; --i)
        fraction = (fraction << 8) | r[1 + i];
    const bool negative = (fraction >> 39) != 0;
    const uint64_t significand = (fraction & ((uint64_t{1} << 39) - 1)) | (uint64_t{1} << 39);
    return TExtended::FromBits(significand << DroppedBits,
                               static_cast<uint16_t>((r[0] - Real48Bias + ExtendedBias) | (negative ? 0x8000 : 0)));
}

void RaiseStoreReal48Range(bool nan)
{
    if (nan)
        throw platform::EInvalidOp{};
    throw platform::EOverflow{};
}

} // namespace kmfm
