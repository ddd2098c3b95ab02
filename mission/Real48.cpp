#include "mission/Real48.h"

#include "platform/Errors.h"

#include <cstring>
#include <limits>

namespace kmfm {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the flight-time estimate needs long double with a 64-bit mantissa (x87)");

namespace {

// The x87 extended format: a 64-bit significand with an explicit leading bit,
// then 15 exponent bits (bias 16383) and the sign.
struct TExtended {
    uint64_t mantissa;
    uint16_t signExp;
};

constexpr int ExtendedBias = 16383;
constexpr int Real48Bias = 129;
constexpr int DroppedBits = 64 - 40;

TExtended Split(long double value)
{
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &value, sizeof value);
    TExtended e;
    std::memcpy(&e.mantissa, raw, 8);
    std::memcpy(&e.signExp, raw + 8, 2);
    return e;
}

long double Join(TExtended e)
{
    unsigned char raw[sizeof(long double)]{};
    std::memcpy(raw, &e.mantissa, 8);
    std::memcpy(raw + 8, &e.signExp, 2);
    long double value;
    std::memcpy(&value, raw, sizeof value);
    return value;
}

// Rounds to 40 significant bits, a tie going away from zero. Returns the
// 40-bit significand (leading bit set) and the biased six-byte exponent, or
// exponent 0 for a value that is stored as 0.
struct TRounded {
    uint64_t significand;
    int exponent;
    bool negative;
};

TRounded Round40(long double value)
{
    const TExtended e = Split(value);
    const bool negative = (e.signExp & 0x8000) != 0;
    const int biased = e.signExp & 0x7fff;
    if (biased == 0x7fff) {
        if ((e.mantissa << 1) != 0)
            throw platform::EInvalidOp{};
        throw platform::EOverflow{};
    }
    // Zero and the extended format's subnormals lie far below the smallest
    // six-byte real.
    if (biased == 0 || (e.mantissa >> 63) == 0)
        return {0, 0, negative};
    constexpr uint64_t half = uint64_t{1} << (DroppedBits - 1);
    uint64_t significand;
    int exponent = biased - ExtendedBias + Real48Bias;
    if (e.mantissa >= ~uint64_t{0} - half + 1) {
        significand = uint64_t{1} << 39; // rounding carried into a new leading bit
        ++exponent;
    } else {
        significand = (e.mantissa + half) >> DroppedBits;
    }
    if (exponent > 255)
        throw platform::EOverflow{};
    if (exponent < 1)
        return {0, 0, negative};
    return {significand, exponent, negative};
}

long double FromParts(uint64_t significand, int exponent, bool negative)
{
    if (exponent == 0)
        return 0.0L;
    TExtended e;
    e.mantissa = significand << DroppedBits;
    e.signExp = static_cast<uint16_t>((exponent - Real48Bias + ExtendedBias) | (negative ? 0x8000 : 0));
    return Join(e);
}

} // namespace

TReal48 ToReal48(long double value)
{
    const TRounded r = Round40(value);
    TReal48 out{};
    if (r.exponent == 0)
        return out;
    out[0] = static_cast<uint8_t>(r.exponent);
    const uint64_t fraction = r.significand & ((uint64_t{1} << 39) - 1);
    for (int i = 0; i < 5; ++i)
        out[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
    if (r.negative)
        out[5] |= 0x80;
    return out;
}

long double FromReal48(const TReal48& r)
{
    if (r[0] == 0)
        return 0.0L;
    uint64_t fraction = 0;
    for (int i = 4; i >= 0; --i)
        fraction = (fraction << 8) | r[1 + i];
    const bool negative = (fraction >> 39) != 0;
    const uint64_t significand = (fraction & ((uint64_t{1} << 39) - 1)) | (uint64_t{1} << 39);
    return FromParts(significand, r[0], negative);
}

void RaiseStoreReal48Range(long double value)
{
    if (value != value)
        throw platform::EInvalidOp{};
    throw platform::EOverflow{};
}

} // namespace kmfm
