#include "engine/limb_divide.h"

#include <cassert>
#include <cmath>

namespace grox {

namespace {

// w[0, count] := v[0, count) * factor, the top limb at w[count]. factor < kLimbBase.
void MultiplyBySmall(const Limb* v, int32_t count, Limb factor, Limb* w) {
    uint64_t carry = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t t = static_cast<uint64_t>(v[i]) * factor + carry;
        w[i] = static_cast<Limb>(t % kLimbBase);
        carry = t / kLimbBase;
    }
    w[count] = static_cast<Limb>(carry);
}

// Short division by one limb; returns 1 when the remainder is not zero.
int32_t DivideBySmall(const Limb* u, int32_t count, Limb divisor, Limb* quotient) {
    uint64_t remainder = 0;
    for (int32_t j = count - 1; j >= 0; --j) {
        uint64_t current = remainder * kLimbBase + u[j];
        quotient[j] = static_cast<Limb>(current / divisor);
        remainder = current % divisor;
    }
    return remainder != 0;
}

// floor(value / base) for |value| < 9 * 10^18: shifted to a multiple of the base that
// makes it positive, it divides unsigned, by multiplication.
constexpr uint64_t kShift = 9000000000000000000ULL;
constexpr int64_t kCarryRange = static_cast<int64_t>(kShift);
static_assert(kShift % kLimbBase == 0, "the shift is a multiple of the base");
int64_t CarryOf(int64_t value) {
    return static_cast<int64_t>((static_cast<uint64_t>(value) + kShift) / kLimbBase) -
           static_cast<int64_t>(kShift / kLimbBase);
}

// Carries w[from, to) into w[to] so that each of those limbs lies in [0, base).
void Settle(int64_t* w, int32_t from, int32_t to) {
    for (int32_t k = from; k < to; ++k) {
        int64_t carry = CarryOf(w[k]);
        w[k] -= carry * kLimbBase;
        w[k + 1] += carry;
    }
}

// Shrinks w[from, to) to limbs under twice the base in size, carrying into w[to]: each
// limb's carry is taken from its own value, so no carry waits on another.
void Reduce(int64_t* w, int32_t from, int32_t to) {
    int64_t carryIn = 0;
#pragma GCC unroll 4
    for (int32_t k = from; k < to; ++k) {
        int64_t carry = CarryOf(w[k]);
        w[k] += carryIn - carry * kLimbBase;
        carryIn = carry;
    }
    w[to] += carryIn;
}

// Whether the settled w[0, count] is at least v[0, count) (w[count] is the carry above).
bool NotLessThan(const int64_t* w, const Limb* v, int32_t count) {
    if (w[count] != 0) return w[count] > 0;
    for (int32_t k = count - 1; k >= 0; --k) {
        if (w[k] != static_cast<int64_t>(v[k])) return w[k] > static_cast<int64_t>(v[k]);
    }
    return true;
}

}  // namespace

int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient) {
    assert(countV >= 1 && v[countV - 1] != 0 && countU >= countV && countU <= kMaxLimbs);
    if (countV == 1) return DivideBySmall(u, countU, v[0], quotient);

    // Long division in base 10^9, one quotient limb per step, on signed limbs whose carries
    // wait, so that the columns of a step do not wait on each other.
    // Normalise: scale both operands so that the divisor's top limb is at least half the
    // base; the quotient is unchanged, and the remainder is zero exactly when it was.
    Limb factor = kLimbBase / (v[countV - 1] + 1);
    Limb vn[kMaxLimbs + 1];
    Limb un[kMaxLimbs + 1];
    MultiplyBySmall(v, countV, factor, vn);
    MultiplyBySmall(u, countU, factor, un);
    int64_t w[kMaxLimbs + 2];  // the running remainder
    int64_t q[kMaxLimbs + 2];  // the quotient limbs, before their carries
    for (int32_t k = 0; k <= countU; ++k) w[k] = un[k];
    w[countU + 1] = 0;

    const int32_t steps = countU - countV + 2;  // u has gained a limb
    const double base = kLimbBase;
    const double divisorTop = vn[countV - 1] + vn[countV - 2] / base + (countV > 2 ? vn[countV - 3] / (base * base) : 0.0);
    // An estimate lies in [-base - 1, 2 * base], so a step moves a limb by under 2 * 10^18;
    // four steps on a reduced limb (under twice the base, with what the top passes down)
    // stay under the 9 * 10^18 that CarryOf takes.
    constexpr int64_t kLargestEstimate = 2 * int64_t{kLimbBase};
    constexpr int64_t kLargestStep = kLargestEstimate * (kLimbBase - 1);
    constexpr int64_t kReducedLimb = 4 * int64_t{kLimbBase};
    constexpr int32_t kStepsBetweenSettling = 4;
    static_assert(kStepsBetweenSettling * kLargestStep + kReducedLimb < kCarryRange,
                  "limbs between settlings stay within what CarryOf takes");

    for (int32_t j = steps - 1, sinceSettled = 0; j >= 0; --j) {
        const int32_t top = j + countV;  // w holds nothing above top
        // Estimate: the remainder's top limbs, settled, over the divisor's top, both read
        // at the place of the divisor's top limb. The estimate is off by at most one either
        // way; the remainder then stays within (-v, 2v) at this place, and the next limb,
        // which may be negative or pass the base, makes up for it.
        Settle(w, top - 2, top);  // top >= countV >= 2
        double remainderTop = static_cast<double>(w[top]) * base + static_cast<double>(w[top - 1]) +
                              static_cast<double>(w[top - 2]) / base;
        int64_t estimate = static_cast<int64_t>(std::floor(remainderTop / divisorTop));
        assert(estimate >= -int64_t{kLimbBase} - 1 && estimate <= kLargestEstimate);
        // Multiply and subtract, each column on its own.
#pragma GCC unroll 4
        for (int32_t i = 0; i < countV; ++i) w[j + i] -= estimate * static_cast<int64_t>(vn[i]);
        // What is left at the top belongs one place down.
        w[top - 1] += w[top] * kLimbBase;
        w[top] = 0;
        q[j] = estimate;
        if (++sinceSettled == kStepsBetweenSettling) {
            Reduce(w, j, top - 1);
            sinceSettled = 0;
        }
    }

    // Correct: the remainder, within (-v, 2v), into [0, v), the quotient by the same unit.
    w[countV] = 0;
    Settle(w, 0, countV);
    if (w[countV] < 0) {
        for (int32_t i = 0; i < countV; ++i) w[i] += vn[i];
        Settle(w, 0, countV);
        --q[0];
    } else if (NotLessThan(w, vn, countV)) {
        for (int32_t i = 0; i < countV; ++i) w[i] -= vn[i];
        Settle(w, 0, countV);
        ++q[0];
    }
    assert(w[countV] == 0 && !NotLessThan(w, vn, countV));
    q[steps] = 0;
    Settle(q, 0, steps);
    assert(q[steps] == 0 && q[steps - 1] == 0);  // the quotient has countU - countV + 1 limbs
    for (int32_t k = 0; k < steps - 1; ++k) quotient[k] = static_cast<Limb>(q[k]);
    for (int32_t k = 0; k < countV; ++k) {
        if (w[k] != 0) return 1;
    }
    return 0;
}

}  // namespace grox
