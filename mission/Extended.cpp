// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Korvane Mission File Manager developers
#include "mission/Extended.h"

#include <mpfr.h>

namespace kmfm {

// One limb holds the whole significand.
static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == sizeof(uint64_t));

namespace {

constexpr mpfr_prec_t Precision = 64;
// MPFR writes a value as 0.m * 2^e with 0.5 <= 0.m < 1. The largest finite
// x87 value lies just under 2^16384, the smallest normal one is 2^-16382 and
// the smallest below it, of the gradual underflow, 2^-16445.
constexpr mpfr_exp_t MaxExponent = 16384;
constexpr mpfr_exp_t MinNormalExponent = -16381;
constexpr mpfr_exp_t MinSubnormalExponent = -16444;
// What the x87 gives for an invalid operation (0/0, a square root of a
// negative number): its default quiet NaN.
constexpr TExtended DefaultNaN = TExtended::FromBits(0xC000000000000000u, 0xFFFF);

// An x87 value as MPFR sees it, in place, without an allocation.
class TView {
public:
    TView() { mpfr_custom_init_set(&x_, MPFR_ZERO_KIND, 0, Precision, &limb_); }
    explicit TView(TExtended v)
    {
        const int sign = v.IsNegative() ? -1 : 1;
        const int biased = v.SignExponent() & TExtended::ExponentMask;
        const uint64_t m = v.Mantissa();
        mpfr_kind_t kind = MPFR_REGULAR_KIND;
        mpfr_exp_t e = 0;
        if (biased == TExtended::ExponentMask) {
            kind = (m << 1) != 0 ? MPFR_NAN_KIND : MPFR_INF_KIND;
        } else if (biased == 0) {
            if (m == 0) {
                kind = MPFR_ZERO_KIND;
            } else {
                const int shift = __builtin_clzll(m);
                limb_ = m << shift;
                e = MinNormalExponent - shift;
            }
        } else if ((m >> 63) == 0) {
            // An unnormal, which no operation makes and the x87 refuses.
            kind = MPFR_NAN_KIND;
        } else {
            limb_ = m;
            e = biased - TExtended::Bias + 1;
        }
        mpfr_custom_init_set(&x_, sign * kind, e, Precision, &limb_);
    }
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    mpfr_ptr Get() { return &x_; }

    // The value, rounded to the x87's range: ternary is what the operation
    // that made it returned, so that a value in the gradual underflow is
    // rounded once, not twice.
    TExtended Finish(int ternary)
    {
        if (mpfr_nan_p(&x_))
            return DefaultNaN;
        if (mpfr_regular_p(&x_)) {
            const mpfr_exp_t e = mpfr_get_exp(&x_);
            if (e > MaxExponent || e < MinNormalExponent)
                FitRange(ternary);
        }
        const uint16_t sign = mpfr_signbit(&x_) ? TExtended::SignBit : 0;
        if (mpfr_inf_p(&x_))
            return TExtended::FromBits(uint64_t{1} << 63, sign | TExtended::ExponentMask);
        if (mpfr_zero_p(&x_))
            return TExtended::FromBits(0, sign);
        const int biased = static_cast<int>(mpfr_get_exp(&x_) - 1 + TExtended::Bias);
        if (biased >= 1)
            return TExtended::FromBits(limb_, static_cast<uint16_t>(sign | biased));
        return TExtended::FromBits(limb_ >> (1 - biased), sign);
    }

private:
    // MPFR's way of emulating a format with gradual underflow: the range set
    // to the format's, the value checked against it, then rounded to the
    // bits that are left at its exponent. The range is the thread's own in
    // MPFR and set back at once.
    void FitRange(int ternary)
    {
        const mpfr_exp_t emin = mpfr_get_emin();
        const mpfr_exp_t emax = mpfr_get_emax();
        mpfr_set_emin(MinSubnormalExponent);
        mpfr_set_emax(MaxExponent);
        ternary = mpfr_check_range(&x_, ternary, MPFR_RNDN);
        mpfr_subnormalize(&x_, ternary, MPFR_RNDN);
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }

    mp_limb_t limb_{0};
    __mpfr_struct x_{};
};

template <class Op>
TExtended Binary(TExtended a, TExtended b, Op op)
{
    TView x{a};
    TView y{b};
    TView r;
    const int ternary = op(r.Get(), x.Get(), y.Get(), MPFR_RNDN);
    return r.Finish(ternary);
}

// The common case in integers: normal operands whose result is normal too.
// Anything else (zeros, infinities, NaNs, the gradual underflow, overflow)
// goes to MPFR. The tests hold both against the x87 itself.
using u128 = unsigned __int128;

bool IsNormal(TExtended v)
{
    const int biased = v.SignExponent() & TExtended::ExponentMask;
    return biased != 0 && biased != TExtended::ExponentMask && (v.Mantissa() >> 63) != 0;
}

// hi holds the leading bit; lo and sticky what lies below its last bit.
// Rounds hi to nearest, a tie to even; true when it carried out.
bool RoundToNearestEven(uint64_t& hi, uint64_t lo, bool sticky)
{
    const bool half = (lo >> 63) != 0;
    const bool above = sticky || (lo << 1) != 0;
    if (!half || (!above && (hi & 1) == 0))
        return false;
    if (++hi != 0)
        return false;
    hi = uint64_t{1} << 63;
    return true;
}

bool Finish(bool negative, int biased, uint64_t hi, uint64_t lo, bool sticky, TExtended& r)
{
    if (biased < 1)
        return false; // in the gradual underflow: fewer bits are left
    if (RoundToNearestEven(hi, lo, sticky))
        ++biased;
    if (biased > 0x7ffe)
        return false;
    r = TExtended::FromBits(hi, static_cast<uint16_t>(biased | (negative ? TExtended::SignBit : 0)));
    return true;
}

bool FastMultiply(TExtended a, TExtended b, TExtended& r)
{
    if (!IsNormal(a) || !IsNormal(b))
        return false;
    u128 p = static_cast<u128>(a.Mantissa()) * b.Mantissa();
    int biased = (a.SignExponent() & TExtended::ExponentMask) + (b.SignExponent() & TExtended::ExponentMask) -
                 TExtended::Bias + 1;
    if ((p >> 127) == 0) {
        p <<= 1;
        --biased;
    }
    return Finish(a.IsNegative() != b.IsNegative(), biased, static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p),
                  false, r);
}

bool FastAdd(TExtended a, TExtended b, TExtended& r)
{
    if (!IsNormal(a) || !IsNormal(b))
        return false;
    const int ea = a.SignExponent() & TExtended::ExponentMask;
    const int eb = b.SignExponent() & TExtended::ExponentMask;
    // x the larger in size.
    const bool aLarger = ea > eb || (ea == eb && a.Mantissa() >= b.Mantissa());
    const TExtended x = aLarger ? a : b;
    const TExtended y = aLarger ? b : a;
    const int ex = aLarger ? ea : eb;
    const int d = ex - (aLarger ? eb : ea);
    // 64 guard bits below each significand.
    const u128 big = static_cast<u128>(x.Mantissa()) << 64;
    const u128 full = static_cast<u128>(y.Mantissa()) << 64;
    u128 small = 0;
    bool sticky = false;
    if (d >= 128) {
        sticky = true;
    } else if (d > 0) {
        small = full >> d;
        sticky = (full << (128 - d)) != 0;
    } else {
        small = full;
    }
    int biased = ex;
    u128 sum;
    if (x.IsNegative() == y.IsNegative()) {
        sum = big + small;
        if (sum < big) { // carried out of the top
            sticky = sticky || (sum & 1) != 0;
            sum = (sum >> 1) | (static_cast<u128>(1) << 127);
            ++biased;
        }
    } else {
        // What was shifted out (only beyond the 64 guard bits) makes the
        // difference a little smaller: one less in the last place, with the
        // rest still there below it; at most one bit of normalising follows.
        sum = big - small - (sticky ? 1 : 0);
        if (sum == 0) {
            r = TExtended{}; // x - x is +0
            return true;
        }
        const uint64_t top = static_cast<uint64_t>(sum >> 64);
        const int shift = top != 0 ? __builtin_clzll(top) : 64 + __builtin_clzll(static_cast<uint64_t>(sum));
        sum <<= shift;
        biased -= shift;
    }
    return Finish(x.IsNegative(), biased, static_cast<uint64_t>(sum >> 64), static_cast<uint64_t>(sum), sticky, r);
}

} // namespace

TExtended operator+(TExtended a, TExtended b)
{
    TExtended r;
    if (FastAdd(a, b, r))
        return r;
    return Binary(a, b, mpfr_add);
}

TExtended operator-(TExtended a, TExtended b)
{
    TExtended r;
    if (FastAdd(a, -b, r))
        return r;
    return Binary(a, b, mpfr_sub);
}

TExtended operator*(TExtended a, TExtended b)
{
    TExtended r;
    if (FastMultiply(a, b, r))
        return r;
    return Binary(a, b, mpfr_mul);
}

TExtended operator/(TExtended a, TExtended b)
{
    return Binary(a, b, mpfr_div);
}

TExtended Sqrt(TExtended a)
{
    TView x{a};
    TView r;
    const int ternary = mpfr_sqrt(r.Get(), x.Get(), MPFR_RNDN);
    return r.Finish(ternary);
}

TExtended Floor(TExtended a)
{
    TView x{a};
    TView r;
    // Exact: a whole number below a needs no more bits than a.
    mpfr_floor(r.Get(), x.Get());
    return r.Finish(0);
}

double TExtended::ToDouble() const
{
    TView x{*this};
    return mpfr_get_d(x.Get(), MPFR_RNDN);
}

bool IsOddWhole(TExtended a)
{
    const int biased = a.SignExponent() & TExtended::ExponentMask;
    const int unit = biased - TExtended::Bias; // the weight of the leading bit
    if (biased == 0 || biased == TExtended::ExponentMask || unit < 0 || unit > 63)
        return false;
    const uint64_t m = a.Mantissa();
    const int onesBit = 63 - unit;
    // Bits below the ones make it no whole number.
    if (onesBit > 0 && (m << (64 - onesBit)) != 0)
        return false;
    return ((m >> onesBit) & 1) != 0;
}

} // namespace kmfm
