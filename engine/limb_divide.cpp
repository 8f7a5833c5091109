#include "engine/limb_divide.h"

#include <cassert>

namespace grox {

namespace {

// w[0, count] := v[0, count) * factor, the top limb at w[count]. factor < kLimbBase.
void MultiplyBySmall(const Limb* v, int32_t count, Limb factor, Limb* w) {
    Limb carry = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Under (base - 1)^2 + base, so under base^2.
        QuotientAndRemainder term = SplitAtBase(DoubleWord{v[i]} * factor + carry);
        w[i] = term.remainder;
        carry = term.quotient;
    }
    w[count] = carry;
}

// Short division by one limb; returns 1 when the remainder is not zero.
int32_t DivideBySmall(const Limb* u, int32_t count, Limb divisor, Limb* quotient) {
    const Reciprocal reciprocal(divisor);
    Limb remainder = 0;
    for (int32_t j = count - 1; j >= 0; --j) {
        // Under divisor * base, so its top word is under the divisor.
        DoubleWord current = DoubleWord{remainder} * kLimbBase + u[j];
        QuotientAndRemainder step = DivideWide(High(current), Low(current), reciprocal);
        quotient[j] = step.quotient;
        remainder = step.remainder;
    }
    return remainder != 0;
}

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
    uint64_t upper = High(DoubleWord{f.scaled} * limb);
    uint64_t remainder = limb * f.factor - upper * kLimbBase;
    uint64_t over = remainder >= kLimbBase ? 1 : 0;
    return {upper + over, remainder - over * kLimbBase};
}

// w[0, count] -= v[0, count) * factor; returns 1 when that went below zero, leaving w as
// the difference plus base^(count + 1).
int32_t SubtractMultiple(Limb* w, const Limb* v, int32_t count, const InvariantFactor& factor) {
    // The products split independently of each other; the one thing passed along is a
    // borrow of 0 to 2 base units, without a branch, as the limbs are random.
    constexpr int64_t kBase = static_cast<int64_t>(kLimbBase);
    int64_t borrow = 0;
    int64_t upperBefore = 0;  // the upper limb of the product one place down, under the base
    for (int32_t i = 0; i < count; ++i) {
        QuotientAndRemainder term = SplitProduct(v[i], factor);
        // The limb less both parts of the products that land on it, and the borrow: in
        // (-2 * base, base), as each part is at most base - 1 and the borrow at most 2.
        int64_t difference = static_cast<int64_t>(w[i]) - static_cast<int64_t>(term.remainder) - upperBefore - borrow;
        int64_t belowZero = difference >> 63;                  // -1 or 0
        int64_t belowMinusBase = (difference + kBase) >> 63;  // -1 or 0
        borrow = -(belowZero + belowMinusBase);
        w[i] = static_cast<Limb>(difference + borrow * kBase);
        upperBefore = static_cast<int64_t>(term.quotient);
    }
    int64_t top = static_cast<int64_t>(w[count]) - upperBefore - borrow;
    w[count] = static_cast<Limb>(top);
    return top < 0;
}

// w[0, count] += v[0, count), the carry out of w[count] dropped.
void AddBack(Limb* w, const Limb* v, int32_t count) {
    Limb carry = 0;
    for (int32_t i = 0; i < count; ++i) {
        Limb sum = w[i] + v[i] + carry;
        carry = sum >= kLimbBase ? 1 : 0;
        w[i] = sum - carry * kLimbBase;
    }
    w[count] += carry;
}

// The divisor's top two limbs, with the reciprocal of the top one.
struct DivisorTop {
    Limb top;
    Limb next;
    Reciprocal reciprocal;
};

// The quotient limb of w[0, count] over v, w < v * base: at most one above the true limb.
// The first estimate, w's top two limbs over v's top limb, is at most two above it when
// v's top limb is at least half the base (Knuth, TAOCP 4.3.1, theorem B); the test against
// v's second limb takes it down to at most one above.
Limb EstimateQuotientLimb(const Limb* w, int32_t count, const DivisorTop& divisor) {
    Limb high = w[count];
    Limb middle = w[count - 1];
    Limb low = w[count - 2];
    assert(high <= divisor.top);
    Limb estimate;
    Limb rest;  // w's top two limbs less estimate times v's top limb
    if (high == divisor.top) {
        // The two-limb quotient would reach the base; base - 1 is the largest limb.
        estimate = kLimbBase - 1;
        rest = middle + divisor.top;
    } else {
        DoubleWord top = DoubleWord{high} * kLimbBase + middle;  // under v's top limb * base
        QuotientAndRemainder step = DivideWide(High(top), Low(top), divisor.reciprocal);
        estimate = step.quotient;
        rest = step.remainder;
    }
    constexpr int32_t kLargestExcessBeforeTest = 2;
    for (int32_t k = 0; k < kLargestExcessBeforeTest && rest < kLimbBase &&
                        DoubleWord{estimate} * divisor.next > DoubleWord{rest} * kLimbBase + low;
         ++k) {
        --estimate;
        rest += divisor.top;
    }
    return estimate;
}

}  // namespace

int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient) {
    assert(countV >= 1 && v[countV - 1] != 0 && countU >= countV && countU <= kMaxLimbs);
    if (countV == 1) return DivideBySmall(u, countU, v[0], quotient);

    // Normalise: scale both operands so that the divisor's top limb is at least half the
    // base; the quotient is unchanged, and the remainder is zero exactly when it was.
    Limb factor = kLimbBase / (v[countV - 1] + 1);
    Limb vn[kMaxLimbs + 1];
    Limb un[kMaxLimbs + 1];
    MultiplyBySmall(v, countV, factor, vn);
    MultiplyBySmall(u, countU, factor, un);
    assert(vn[countV] == 0 && vn[countV - 1] >= kLimbBase / 2);
    const DivisorTop divisor{vn[countV - 1], vn[countV - 2], Reciprocal(vn[countV - 1])};

    for (int32_t j = countU - countV; j >= 0; --j) {
        // The window un[j, j + countV] is under vn * base: its top limb is what the last
        // step left, under vn.
        Limb* window = un + j;
        // Estimate.
        Limb estimate = EstimateQuotientLimb(window, countV, divisor);
        // Multiply and subtract.
        if (SubtractMultiple(window, vn, countV, InvariantFactor(estimate)) != 0) {
            // Add back: the estimate was one too large, never more.
            AddBack(window, vn, countV);
            --estimate;
        }
        assert(window[countV] == 0);  // the remainder is under vn
        quotient[j] = estimate;
    }
    for (int32_t k = 0; k < countV; ++k) {
        if (un[k] != 0) return 1;
    }
    return 0;
}

}  // namespace grox
