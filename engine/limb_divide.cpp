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
// reduced), or is given a top moved down (under kLargestStep + 2^67, below); a step
// subtracts from each limb of its window a product under kLargestStep (an estimate is
// under twice the base); the limbs are reduced every kStepsBetweenReducing steps.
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
Limb EstimateQuotientLimb(const SignedWide* w, int32_t top, const Reciprocal& divisorTop) {
    constexpr Wide kLowerLimbs = Wide{1} << (kLowerLimbsBits - kEstimateShift);
    Wide x = ShiftedTop(w[top - 1], w[top - 2]);
    if (x <= kLowerLimbs) return 0;
    Limb estimate = DivideWide(High(x - kLowerLimbs), Low(x - kLowerLimbs), divisorTop).quotient;
    assert(estimate < 2 * kLimbBase);
    return estimate;
}

}  // namespace

int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient) {
    assert(countV >= 1 && v[countV - 1] != 0 && countU >= countV && countU <= kMaxLimbs);
    if (countV == 1) return DivideBySmall(u, countU, v[0], quotient);

    // Long division in base 10^18, one quotient limb per step, on signed 128-bit limbs whose
    // carries wait, so that the columns of a step do not wait on each other.
    // Normalise: scale both operands so that the divisor's top limb is at least half the
    // base; the quotient is unchanged, and the remainder is zero exactly when it was.
    Limb factor = kLimbBase / (v[countV - 1] + 1);
    SignedWide vn[kMaxLimbs + 1];
    SignedWide w[kMaxLimbs + 1];  // the running remainder
    Limb q[kMaxLimbs];                  // the quotient limbs, before their carries
    MultiplyBySmall(v, countV, factor, vn);
    // The dividend's limbs times the factor, their carries left to wait like the rest.
    for (int32_t k = 0; k < countU; ++k) w[k] = static_cast<SignedWide>(Wide{u[k]} * factor);
    w[countU] = 0;
    assert(vn[countV] == 0 && vn[countV - 1] >= kBase / 2);
    const Wide divisorTop = static_cast<Wide>(vn[countV - 1] * kBase + vn[countV - 2]);
    const Reciprocal reciprocal(Low((divisorTop >> kEstimateShift) + 1));
    Limb divisor[kMaxLimbs];
    for (int32_t i = 0; i < countV; ++i) divisor[i] = static_cast<Limb>(vn[i]);

    // The scaled dividend, under base^(countU + 1), is under 2 * v * base^(countU - countV + 1)
    // (v here the scaled divisor).
    const int32_t steps = countU - countV + 1;
    for (int32_t j = steps - 1, sinceReduced = 0; j >= 0; --j) {
        const int32_t top = j + countV;  // w holds nothing above top
        MoveTopDown(w, top);
        // Estimate.
        Limb estimate = EstimateQuotientLimb(w, top, reciprocal);
        // Multiply and subtract, each column on its own.
#pragma GCC unroll 4
        for (int32_t i = 0; i < countV; ++i) w[j + i] -= static_cast<SignedWide>(Wide{estimate} * divisor[i]);
        q[j] = estimate;
        if (++sinceReduced == kStepsBetweenReducing) {
            Reduce(w, j, top - 1);
            sinceReduced = 0;
        }
    }

    // Correct: the remainder, under 2v, under v, the quotient by the same unit, once at
    // most (asserted below).
    Settle(w, 0, countV);
    if (NotLessThan(w, vn, countV)) {
        for (int32_t i = 0; i < countV; ++i) w[i] -= vn[i];
        SettleNear(w, 0, countV);
        ++q[0];
    }
    assert(w[countV] == 0 && !NotLessThan(w, vn, countV));
    // The quotient limbs, each under twice the base, carried: with a carry of at most 2 in,
    // a limb is under 3 * base, and its carry out at most 2 again.
    Limb carry = 0;
    for (int32_t k = 0; k < steps; ++k) {
        Limb limb = q[k] + carry;
        carry = (limb >= kLimbBase ? 1 : 0) + (limb >= 2 * kLimbBase ? 1 : 0);
        quotient[k] = limb - carry * kLimbBase;
    }
    assert(carry == 0);  // the quotient has countU - countV + 1 limbs
    for (int32_t k = 0; k < countV; ++k) {
        if (w[k] != 0) return 1;
    }
    return 0;
}

}  // namespace grox
