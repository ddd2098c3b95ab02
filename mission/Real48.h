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
// A value as it comes back after being stored in a six-byte real.
long double StoreReal48(long double value);

} // namespace kmfm
