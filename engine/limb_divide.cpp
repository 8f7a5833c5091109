#include "engine/limb_divide.h"

#include <cassert>

namespace grox {

namespace {

__extension__ typedef __int128 SignedWide;
constexpr SignedWide kBase = kLimbBase;

// A limb factor f with floor(f * 2^64 / base), so that the products of f with many limbs
// split at the base each with one high multiplication and one correction (Shoup's
// multiplication by a precomputed quotient) in place of a division.
struct InvariantFactor {
    Limb factor;
    uint64_t scaled;

    explicit InvariantFactor(Limb f) : factor(f), scaled(SplitAtBase(Join(f, 0)).quotient) { assert(f < kLimbBase); }
};

// {limb * f / base, limb * f % base} for limb < base.
QuotientAndRemainder SplitProduct(Limb limb, const InvariantFactor& f) {
    // scaled * limb / 2^64 lies within (limb * f / base - 2, limb * f / base], so the
    // remainder below is in [0, 2 * base) and one subtraction brings it under the base.
    uint64_t upper = High(Wide{f.scaled} * limb);
    uint64_t remainder = limb * f.factor - upper * kLimbBase;
    uint64_t over = remainder >= kLimbBase ? 1 : 0;
    return {upper + over, remainder - over * kLimbBase};
}

// w[0, count] := v[0, count) * factor, the top limb at w[count]. factor < kLimbBase.
void MultiplyBySmall(const Limb* v, int32_t count, Limb factor, SignedWide* w) {
    const InvariantFactor f(factor);
    Limb carry = 0;
    for (int32_t i = 0; i < count; ++i) {
        QuotientAndRemainder term = SplitProduct(v[i], f);
        Limb sum = term.remainder + carry;  // carry is at most base - 1
        Limb over = sum >= kLimbBase ? 1 : 0;
        w[i] = sum - over * kLimbBase;
        carry = term.quotient + over;
    }
    w[count] = carry;
}

// Short division by one limb; returns 1 when the remainder is not zero.
int32_t DivideBySmall(const Limb* u, int32_t count, Limb divisor, Limb* quotient) {
    const Reciprocal reciprocal(divisor);
    Limb remainder = 0;
    for (int32_t j = count - 1; j >= 0; --j) {
        // Under divisor * base, so its top word is under the divisor.
        Wide current = Wide{remainder} * kLimbBase + u[j];
        QuotientAndRemainder step = DivideWide(High(current), Low(current), reciprocal);
        quotient[j] = step.quotient;
        remainder = step.remainder;
    }
    return remainder != 0;
}

// Division by a divisor of two or three limbs, held as one binary number of three words
// (under 10^54 < 2^180), shifted left until its top bit is bit 191: each step takes the
// remainder times the base plus the next dividend limb (four words, under the divisor
// times the base), estimates the quotient limb from its top three words over the
// divisor's top two by one 3-by-2 word division with a reciprocal worked out once
// (Möller and Granlund, 2011, algorithms 5 and 6), and subtracts the estimate times the
// divisor exactly. The estimate is the quotient limb or one more, so that one addition
// corrects it; every remainder is exact, and nothing is left to settle.
struct ShortDivisor {
    uint64_t d2, d1, d0;  // the shifted divisor, d2 with its top bit set
    uint64_t inverse;     // the 3-by-2 reciprocal of (d2, d1)
    int shift;            // bits the divisor was shifted left by
};

// The reciprocal floor((2^192 - 1) / (d1 * 2^64 + d0)) - 2^64 of a two-word number whose
// top bit is set: the one-word reciprocal of d1, adjusted for d0.
uint64_t ThreeByTwoInverse(uint64_t d1, uint64_t d0) {
    uint64_t v = Reciprocal(d1).inverse;
    uint64_t p = d1 * v + d0;
    if (p < d0) {
        --v;
        if (p >= d1) {
            --v;
            p -= d1;
        }
        p -= d1;
    }
    Wide t = Wide{v} * d0;
    p += High(t);
    if (p < High(t)) {
        --v;
        if (p > d1 || (p == d1 && Low(t) >= d0)) --v;
    }
    return v;
}

ShortDivisor ShortDivisorOf(const Limb* v, int32_t countV) {
    // The value: (v2 * base + v1) * base + v0 in three words.
    Wide upper = Wide{countV == 3 ? v[2] : 0} * kLimbBase + v[1];
    Wide low = Wide{Low(upper)} * kLimbBase + v[0];
    Wide high = Wide{High(upper)} * kLimbBase + High(low);
    uint64_t w2 = High(high), w1 = Low(high), w0 = Low(low);
    // The shift puts the top bit at bit 191: whole words first (the value is at least the
    // base, so at most two).
    int shift = 0;
    while (w2 == 0) {
        w2 = w1;
        w1 = w0;
        w0 = 0;
        shift += 64;
    }
    int bits = __builtin_clzll(w2);
    if (bits > 0) {
        w2 = (w2 << bits) | (w1 >> (64 - bits));
        w1 = (w1 << bits) | (w0 >> (64 - bits));
        w0 <<= bits;
    }
    return {w2, w1, w0, ThreeByTwoInverse(w2, w1), shift + bits};
}

// The quotient q of (n2, n1, n0) by (d2, d1) and its remainder (*r1, *r0), for
// (n2, n1) < (d2, d1).
uint64_t DivideThreeByTwo(uint64_t n2, uint64_t n1, uint64_t n0, const ShortDivisor& d, uint64_t* r1, uint64_t* r0) {
    Wide q = Wide{d.inverse} * n2 + Join(n2, n1);
    uint64_t q1 = High(q), q0 = Low(q);
    uint64_t high = n1 - q1 * d.d2;
    Wide r = Join(high, n0) - Wide{d.d1} * q1 - Join(d.d2, d.d1);
    ++q1;
    if (High(r) >= q0) {
        --q1;
        r += Join(d.d2, d.d1);
    }
    if (r >= Join(d.d2, d.d1)) [[unlikely]] {
        ++q1;
        r -= Join(d.d2, d.d1);
    }
    *r1 = High(r);
    *r0 = Low(r);
    return q1;
}

// value << shift in three words, for value << shift under 2^192.
struct ThreeWords {
    uint64_t w2, w1, w0;
};
ThreeWords ShiftedWords(Wide value, int shift) {
    if (shift >= 128) return {Low(value) << (shift - 128), 0, 0};
    if (shift >= 64) {
        Wide moved = value << (shift - 64);
        return {High(moved), Low(moved), 0};
    }
    Wide moved = value << shift;
    return {shift == 0 ? 0 : High(value) >> (64 - shift), High(moved), Low(moved)};
}

int32_t DivideByShort(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient) {
    const ShortDivisor d = ShortDivisorOf(v, countV);
    // The remainder, shifted like the divisor: under it, so three words. It starts as the
    // dividend's top countV - 1 limbs, under the divisor.
    Wide top = countV == 3 ? Wide{u[countU - 1]} * kLimbBase + u[countU - 2] : Wide{u[countU - 1]};
    ThreeWords r = ShiftedWords(top, d.shift);
    for (int32_t j = countU - countV; j >= 0; --j) {
        // n = r * base + (u[j] << shift), four words, under the divisor times the base
        // (under 2^252), so that its top two words are under the divisor's.
        Wide p0 = Wide{r.w0} * kLimbBase;
        Wide p1 = Wide{r.w1} * kLimbBase;
        Wide p2 = Wide{r.w2} * kLimbBase;
        ThreeWords limb = ShiftedWords(u[j], d.shift);
        Wide low = Join(Low(p1), 0) + p0;
        Wide high = p2 + High(p1) + (low < p0 ? 1 : 0);
        Wide lowSum = low + Join(limb.w1, limb.w0);
        high += limb.w2 + (lowSum < low ? 1 : 0);
        // Estimate from the top three words, then take the estimate times d0 from the
        // remainder (e1, e0, n0); a borrow out means the estimate was one too many.
        uint64_t e1, e0;
        uint64_t q = DivideThreeByTwo(High(high), Low(high), High(lowSum), d, &e1, &e0);
        Wide product = Wide{q} * d.d0;
        unsigned long long rest;
        unsigned long long borrow = __builtin_usubll_overflow(Low(lowSum), Low(product), &rest);
        Wide middle = Join(e1, e0);
        Wide taken = Wide{High(product)} + borrow;
        bool negative = middle < taken;
        middle -= taken;
        if (negative) [[unlikely]] {
            --q;
            unsigned long long c = __builtin_uaddll_overflow(rest, d.d0, &rest);
            middle += Join(d.d2, d.d1) + c;
        }
        quotient[j] = q;
        r = {High(middle), Low(middle), rest};
    }
    return (r.w2 | r.w1 | r.w0) != 0;
}

// value = carry * base + limb with limb in [0, base), for |value| < kCarryRange: shifted
// by a multiple of the base that makes it positive, it divides unsigned.
constexpr Wide kCarryRange = kLimbBase * ((Wide{1} << 127) / kLimbBase);
struct CarryAndLimb {
    SignedWide carry;
    Limb limb;
};
// Most limbs are far smaller: within +-kNearRange = base * 2^63, shifted by kNearRange, a
// limb is under base * 2^64 and divides in one step.
constexpr SignedWide kNearRange = static_cast<SignedWide>(Wide{kLimbBase} << 63);
CarryAndLimb SplitLimb(SignedWide value) {
    if (value >= -kNearRange && value < kNearRange) {
        QuotientAndRemainder split = SplitAtBase(static_cast<Wide>(value + kNearRange));
        return {static_cast<SignedWide>(split.quotient) - (SignedWide{1} << 63), split.remainder};
    }
    Wide shifted = static_cast<Wide>(value) + kCarryRange;
    uint64_t high = High(shifted);
    QuotientAndRemainder low = SplitAtBase(Join(high % kLimbBase, Low(shifted)));
    return {static_cast<SignedWide>(Join(high / kLimbBase, low.quotient) - kCarryRange / kLimbBase), low.remainder};
}

// Shrinks w[from, to) to limbs under kReducedLimb in size, carrying into w[to]: each
// limb's carry is taken from its own value, so no carry waits on another.
constexpr SignedWide kReducedLimb = kBase + kCarryRange / kLimbBase;
void Reduce(SignedWide* w, int32_t from, int32_t to) {
    SignedWide carryIn = 0;
    for (int32_t k = from; k < to; ++k) {
        CarryAndLimb split = SplitLimb(w[k]);
        w[k] = split.limb + carryIn;
        carryIn = split.carry;
    }
    w[to] += carryIn;
}

// Bounds of the running remainder, whose limbs wait for their carries: a limb starts
// under kLargestStep (a limb of the dividend times the factor) or under kReducedLimb (once
// reduced), or is given a top moved down (under kLargestStep + 2^67, below, and a reducing's
// carry, under 2^67); a step subtracts from each limb of its window a product under
// kLargestStep (an estimate is under twice the base); the limbs are reduced every
// kStepsBetweenReducing steps.
constexpr SignedWide kLargestStep = 2 * kBase * kBase;
constexpr int32_t kStepsBetweenReducing = 32;
constexpr SignedWide kLargestLimb = (kStepsBetweenReducing + 2) * kLargestStep + kReducedLimb;
static_assert(kLargestLimb < static_cast<SignedWide>(kCarryRange), "limbs between reducings stay within what SplitLimb takes");
// What the limbs under one place can add or take away, in units of that place: under
// kLargestLimb / base (a little more for the limbs further down), which is under 2^67.
constexpr int kLowerLimbsBits = 67;
static_assert(kLargestLimb / kBase + 1 < SignedWide{1} << kLowerLimbsBits, "the limbs under a place weigh under 2^67 of it");

// Carries w[from, to) into w[to] so that each of those limbs lies in [0, base), for limbs
// each within [-base, 2 * base) with what comes in from below, so that a carry is
// -1, 0 or 1 and settles by comparison.
void SettleNear(SignedWide* w, int32_t from, int32_t to) {
    int64_t carry = 0;
    for (int32_t k = from; k < to; ++k) {
        SignedWide limb = w[k] + carry;
        carry = limb < 0 ? -1 : limb >= kBase ? 1 : 0;
        w[k] = limb - carry * kBase;
    }
    w[to] += carry;
}

// Carries w[from, to) into w[to] so that each of those limbs lies in [0, base).
void Settle(SignedWide* w, int32_t from, int32_t to) {
    for (int32_t k = from; k < to; ++k) {
        CarryAndLimb split = SplitLimb(w[k]);
        w[k] = split.limb;
        w[k + 1] += split.carry;
    }
}

// Whether the settled w[0, count] is at least v[0, count) (w[count] is the carry above).
bool NotLessThan(const SignedWide* w, const SignedWide* v, int32_t count) {
    if (w[count] != 0) return w[count] > 0;
    for (int32_t k = count - 1; k >= 0; --k) {
        if (w[k] != v[k]) return w[k] > v[k];
    }
    return true;
}

// The remainder's top limb moved one place down: w[top - 1] := w[top] * base + w[top - 1],
// w[top] := 0. With the remainder R under 2 * v * base^(top - countV + 1), the new limb is
// under 2 * base^2 plus what the lower limbs weigh, so within kLargestStep + 2^67; the sum
// is taken modulo 2^128, which gives it exactly however large its two terms.
void MoveTopDown(SignedWide* w, int32_t top) {
    Wide moved = static_cast<Wide>(w[top]) * kLimbBase + static_cast<Wide>(w[top - 1]);
    w[top - 1] = static_cast<SignedWide>(moved);
    w[top] = 0;
}

// The estimate works on the top two limbs of the remainder, X = w[top] * base + w[top - 1]
// (under 2^181, whatever the limbs' own sizes), and the divisor's top two, Y = v[n - 1] *
// base + v[n - 2] (at least base^2 / 2 once normalised), both shifted right by
// kEstimateShift bits so that Y fits one word with its top bit among the top two.
constexpr int kEstimateShift = 56;
static_assert((kBase * kBase >> kEstimateShift) < (SignedWide{1} << 64) - 1 &&
                  (kBase * kBase / 2 >> kEstimateShift) >= SignedWide{1} << 62,
              "the divisor's top, shifted, is one word of at least 62 bits");

// The reciprocal the estimates divide by: of Y + 1, Y = (vn[countV - 1] * base +
// vn[countV - 2]) >> kEstimateShift, for the normalised divisor vn.
Reciprocal TopReciprocal(const SignedWide* vn, int32_t countV) {
    const Wide top = static_cast<Wide>(vn[countV - 1] * kBase + vn[countV - 2]);
    return Reciprocal(Low((top >> kEstimateShift) + 1));
}

// X >> kEstimateShift for X = upper * base + lower, or 0 when X is negative; upper and
// lower are any signed 128-bit values with X under 2^181, so that the result fits.
Wide ShiftedTop(SignedWide upper, SignedWide lower) {
    // X = middle * 2^64 + lowest: upper's low word times the base and lower's low word
    // give the lowest word and a carry; upper's high word (signed) times the base, the
    // upper half of the first product and lower's high word (signed) the middle.
    Wide lowProduct = Wide{Low(static_cast<Wide>(upper))} * kLimbBase;
    uint64_t lowest = Low(lowProduct) + Low(static_cast<Wide>(lower));
    uint64_t carry = lowest < Low(lowProduct) ? 1 : 0;
    SignedWide middle = static_cast<int64_t>(High(static_cast<Wide>(upper))) * kBase +
                        static_cast<SignedWide>(High(lowProduct)) +
                        static_cast<int64_t>(High(static_cast<Wide>(lower))) + carry;
    if (middle < 0) return 0;
    static_assert(kEstimateShift < 64, "the shift stays within the lowest word");
    return (static_cast<Wide>(middle) << (64 - kEstimateShift)) | (lowest >> kEstimateShift);
}

// The quotient limb estimate of the remainder in w over the divisor, once its top limb is
// at w[top - 1]: given the remainder R under 2 * v * base^(j + 1) (j = top - countV), q =
// floor(R / (v * base^j)) is under twice the base, and the estimate is q or q - 1, never
// more. It is X, less what the lower limbs might take away, over Y + 1, so never above q;
// and Y cut to one word of 62 bits or more puts it under 2q / 2^62 (under 0.3) plus the
// cuts (under 1) short of X / Y. R then stays under 2 * v * base^j after the step.
Limb EstimateQuotientLimb(const SignedWide* w, int32_t top, const Reciprocal& reciprocal) {
    constexpr Wide kLowerLimbs = Wide{1} << (kLowerLimbsBits - kEstimateShift);
    Wide x = ShiftedTop(w[top - 1], w[top - 2]);
    if (x <= kLowerLimbs) return 0;
    Limb estimate = DivideWide(High(x - kLowerLimbs), Low(x - kLowerLimbs), reciprocal).quotient;
    assert(estimate < 2 * kLimbBase);
    return estimate;
}

// *limb -= estimate * divisorLimb.
[[gnu::always_inline]] inline void SubtractProduct(SignedWide* limb, Limb estimate, Limb divisorLimb) {
    *limb -= static_cast<SignedWide>(Wide{estimate} * divisorLimb);
}

// The columns at the top of a step's window that the next step's estimate reads: its top
// two limbs once the top has moved down, the window's top three.
constexpr int32_t kLeadingColumns = 3;
static_assert(kShortDivisorLimbs >= kLeadingColumns, "a long divisor has more columns than the leading ones");

// w[0, count) -= estimate * divisor[0, count), each column on its own: the bulk of a long
// division, unrolled by four, which the compiler does not do here by itself.
[[gnu::always_inline]] inline void SubtractMultiple(SignedWide* w, const Limb* divisor, int32_t count, Limb estimate) {
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        SubtractProduct(w + i, estimate, divisor[i]);
        SubtractProduct(w + i + 1, estimate, divisor[i + 1]);
        SubtractProduct(w + i + 2, estimate, divisor[i + 2]);
        SubtractProduct(w + i + 3, estimate, divisor[i + 3]);
    }
    for (; i < count; ++i) SubtractProduct(w + i, estimate, divisor[i]);
}

// SubtractMultiple in each way: on Avx512, BMI2's mulx multiplies, which leaves the estimate
// in its register.
[[gnu::noinline]] void SubtractMultipleBaseline(SignedWide* w, const Limb* divisor, int32_t count, Limb estimate) {
    SubtractMultiple(w, divisor, count, estimate);
}
[[gnu::noinline]] GROX_VECTORS_512 void SubtractMultipleAvx512(SignedWide* w, const Limb* divisor, int32_t count,
                                                              Limb estimate) {
    SubtractMultiple(w, divisor, count, estimate);
}

// Normalise: vn[0, countV] and divisor[0, countV) := v * factor, w[0, countU] := u * factor,
// its limbs' carries left to wait like the rest, for factor = base / (v's top limb + 1),
// which puts the divisor's top limb at half the base or above; the quotient is unchanged,
// and the remainder is zero exactly when it was.
void Normalise(const Limb* u, int32_t countU, const Limb* v, int32_t countV, SignedWide* vn, Limb* divisor,
               SignedWide* w) {
    const Limb factor = kLimbBase / (v[countV - 1] + 1);
    MultiplyBySmall(v, countV, factor, vn);
    assert(vn[countV] == 0 && vn[countV - 1] >= kBase / 2);
    for (int32_t i = 0; i < countV; ++i) divisor[i] = static_cast<Limb>(vn[i]);
    for (int32_t k = 0; k < countU; ++k) w[k] = static_cast<SignedWide>(Wide{u[k]} * factor);
    w[countU] = 0;
}

// The steps, one quotient limb q[j] each, from j = steps - 1 down to 0: estimate q[j] from the
// top of the remainder w, multiply the divisor by it and subtract the product from the
// window w[j, j + countV), the carries left to wait, and reduce the limbs every
// kStepsBetweenReducing steps. The scaled dividend, under base^(countU + 1), is under
// 2 * v * base^steps (v the scaled divisor), as EstimateQuotientLimb requires. Each step
// takes its window's top kLeadingColumns columns first and estimates the next step's limb
// from them before it takes the rest: the estimate's long chain of dependent instructions
// runs beside the bulk of the columns instead of after it.
void DivideInSteps(SignedWide* w, const Limb* divisor, int32_t countV, int32_t steps, const Reciprocal& reciprocal,
                   Instructions instructions, Limb* q) {
    const bool avx512 = instructions == Instructions::Avx512;
    // Estimate the first step's limb.
    MoveTopDown(w, steps - 1 + countV);
    Limb estimate = EstimateQuotientLimb(w, steps - 1 + countV, reciprocal);
    for (int32_t j = steps - 1, sinceReduced = 0;; --j) {
        const int32_t top = j + countV;  // w holds nothing above top
        // Multiply and subtract: the leading columns.
        for (int32_t i = countV - kLeadingColumns; i < countV; ++i) SubtractProduct(w + j + i, estimate, divisor[i]);
        q[j] = estimate;
        // Estimate the next step's limb.
        if (j > 0) {
            MoveTopDown(w, top - 1);
            estimate = EstimateQuotientLimb(w, top - 1, reciprocal);
        }
        // Multiply and subtract: the other columns.
        (avx512 ? SubtractMultipleAvx512 : SubtractMultipleBaseline)(w + j, divisor, countV - kLeadingColumns, q[j]);
        if (j == 0) return;
        // Reduce the limbs under the next step's top, now at w[top - 2], which takes their
        // carry.
        if (++sinceReduced == kStepsBetweenReducing) {
            Reduce(w, j, top - 2);
            sinceReduced = 0;
        }
    }
}

// Correct: settles the remainder w[0, countV], under 2 * vn, and when it is still vn or more,
// takes vn from it and raises the quotient by one unit at q[0]; then it lies under vn.
// Returns 1 when it is not zero.
int32_t Correct(SignedWide* w, const SignedWide* vn, int32_t countV, Limb* q) {
    Settle(w, 0, countV);
    if (NotLessThan(w, vn, countV)) {
        for (int32_t i = 0; i < countV; ++i) w[i] -= vn[i];
        SettleNear(w, 0, countV);
        ++q[0];
    }
    assert(w[countV] == 0 && !NotLessThan(w, vn, countV));
    for (int32_t k = 0; k < countV; ++k) {
        if (w[k] != 0) return 1;
    }
    return 0;
}

// quotient[0, steps) := q[0, steps) carried: each limb is under twice the base, so that with
// a carry of at most 2 in it is under 3 * base, and its carry out at most 2 again.
void CarryQuotient(const Limb* q, int32_t steps, Limb* quotient) {
    Limb carry = 0;
    for (int32_t k = 0; k < steps; ++k) {
        Limb limb = q[k] + carry;
        carry = (limb >= kLimbBase ? 1 : 0) + (limb >= 2 * kLimbBase ? 1 : 0);
        quotient[k] = limb - carry * kLimbBase;
    }
    assert(carry == 0);  // the quotient has `steps` limbs
}

}  // namespace

int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient,
                    Instructions instructions) {
    assert(countV >= 1 && v[countV - 1] != 0 && countU >= countV && countU <= kMaxLimbs);
    if (countV == 1) return DivideBySmall(u, countU, v[0], quotient);
    if (countV <= kShortDivisorLimbs) return DivideByShort(u, countU, v, countV, quotient);

    // Long division in base 10^18, one quotient limb per step, on signed 128-bit limbs whose
    // carries wait, so that the columns of a step do not wait on each other.
    SignedWide vn[kMaxLimbs + 1];
    Limb divisor[kMaxLimbs];
    SignedWide w[kMaxLimbs + 1];  // the running remainder
    Limb q[kMaxLimbs];            // the quotient limbs, before their carries
    Normalise(u, countU, v, countV, vn, divisor, w);
    const int32_t steps = countU - countV + 1;
    DivideInSteps(w, divisor, countV, steps, TopReciprocal(vn, countV), instructions, q);
    const int32_t inexact = Correct(w, vn, countV, q);
    CarryQuotient(q, steps, quotient);
    return inexact;
}

}  // namespace grox
