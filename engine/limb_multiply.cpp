#include "engine/limb_multiply.h"

#include <algorithm>
#include <cassert>

namespace grox {

namespace {

constexpr Wide kLargestTerm = Wide{kLimbBase - 1} * (kLimbBase - 1);

// A narrow column, of a factor of at most kNarrowColumnTerms limbs, and its carry stay
// under base * 2^64: one division by the base takes its last limb, and the carry onward
// fits one word.
constexpr int32_t kNarrowColumnTerms = 18;
static_assert(kNarrowColumnTerms * kLargestTerm + UINT64_MAX < Wide{kLimbBase} << 64,
              "a narrow column with its carry divides by the base in one step");
uint64_t TakeLimb(Wide column, Limb* limb) {
    QuotientAndRemainder split = SplitAtBase(column);
    *limb = split.remainder;
    return split.quotient;
}

// A wide column, of longer factors, stays under 2^127 with its carry; its top word may pass
// the base, so it is divided first, and what is left divides with the low word.
constexpr Wide kLargestWideCarry = (Wide{1} << 127) / kLimbBase;
static_assert(kMaxLimbs * kLargestTerm + kLargestWideCarry < Wide{1} << 127,
              "a wide column of the longest factors, with its carry, stays under 2^127");
Wide TakeLimb(Wide column, Wide carry, Limb* limb) {
    Wide sum = column + carry;
    uint64_t high = High(sum);
    QuotientAndRemainder rest = SplitAtBase(Join(high % kLimbBase, Low(sum)));
    *limb = rest.remainder;
    return Join(high / kLimbBase, rest.quotient);
}

// product[k] := the last limb of column + carry; carry := the rest, in the Carry of the
// column's width (a word for narrow columns, a Wide for wide ones).
template <typename Carry>
[[gnu::always_inline]] inline void PassOn(Wide column, Carry* carry, Limb* limb) {
    if constexpr (sizeof(Carry) == sizeof(uint64_t)) {
        *carry = TakeLimb(column + *carry, limb);
    } else {
        *carry = TakeLimb(column, *carry, limb);
    }
}

// Column by column: each column's products (each under 10^36) are summed exactly in 128
// bits, and only then is the carry passed on, one division by the base a column; the carry
// joins a column once its products are summed, so that the next column's products need
// not wait for this column's division.
template <typename Carry>
void MultiplyColumns(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    Carry carry = 0;
    for (int32_t k = 0; k < countA + countB; ++k) {
        Wide column = 0;
        int32_t first = k < countB ? 0 : k - countB + 1;
        int32_t last = k < countA ? k : countA - 1;
#pragma GCC unroll 4
        for (int32_t i = first; i <= last; ++i) column += Wide{a[i]} * b[k - i];
        PassOn(column, &carry, &product[k]);
    }
}

// Two limbs in one vector register (two 64-bit lanes), so that the sums of two pairs of limbs
// take one vector addition and no general-purpose instruction: those are left to the
// multiplications and the column sums.
using LimbPair = uint64_t __attribute__((vector_size(16)));

// As MultiplyColumns, for factors of the same count of limbs, with half the multiplications:
// the two terms of a column that pair limbs i < j, a_i b_j + a_j b_i, are one product less
// the limbs' own products, (a_i + a_j)(b_i + b_j) - a_i b_i - a_j b_j; a column's own
// products a_i b_i, summed over the limbs its pairs cover, are a difference of two prefix
// sums worked out once. A column and its pairs' sums stay within 2^128 and are summed modulo
// 2^128 (sums of limbs under 2 * base, their products under 4 * base^2, a column of at most
// count / 2 of them); only the column itself, under kMaxLimbs * base^2, is divided. The
// limbs a_i and b_i are held side by side, {a_i, b_i}, so that one vector addition gives
// both sums of a pair.
void MultiplyPairs(const Limb* a, const Limb* b, int32_t count, Limb* product) {
    LimbPair limbs[kMaxLimbs];
    Wide own[kMaxLimbs];
    Wide ownBefore[kMaxLimbs + 1];  // ownBefore[i]: the sum of own[0, i)
    ownBefore[0] = 0;
    for (int32_t i = 0; i < count; ++i) {
        limbs[i] = LimbPair{a[i], b[i]};
        own[i] = Wide{a[i]} * b[i];
        ownBefore[i + 1] = ownBefore[i] + own[i];
    }
    auto column = [&](int32_t k) {
        const int32_t first = k < count ? 0 : k - count + 1;
        const int32_t last = k < count ? k : count - 1;
        // Less the own products of every limb the column's pairs cover; one limb, k / 2, is
        // paired with itself instead, and its own product counts once.
        Wide sum = ownBefore[first] - ownBefore[last + 1];
        if (k % 2 == 0 && k / 2 < count) sum += 2 * own[k / 2];
        const int32_t pairs = (last - first + 1) / 2;
#pragma GCC unroll 4
        for (int32_t t = 0; t < pairs; ++t) {
            const LimbPair sums = limbs[first + t] + limbs[last - t];
            sum += Wide{sums[0]} * sums[1];
        }
        return sum;
    };
    // Two chains of carries, through the low half's columns and through the high half's,
    // side by side, so that neither waits for the other's divisions; the low half's last
    // carry is added in at the high half's first limb at the end.
    Wide low = 0;
    Wide high = 0;
    for (int32_t k = 0; k < count; ++k) {
        const Wide lowColumn = column(k);
        const Wide highColumn = column(count + k);
        low = TakeLimb(lowColumn, low, &product[k]);
        high = TakeLimb(highColumn, high, &product[count + k]);
    }
    assert(high == 0);
    // A carry is under 2^128 / base, so that with a limb it splits at the base in one step.
    for (int32_t k = count; low != 0 && k < 2 * count; ++k) {
        QuotientAndRemainder split = SplitAtBase(low + product[k]);
        product[k] = split.remainder;
        low = split.quotient;
    }
    assert(low == 0);
}

}  // namespace

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    assert(countA <= kMaxLimbs && countB <= kMaxLimbs);
    if (std::min(countA, countB) <= kNarrowColumnTerms) {
        MultiplyColumns<uint64_t>(a, countA, b, countB, product);
    } else if (countA == countB) {
        MultiplyPairs(a, b, countA, product);
    } else {
        MultiplyColumns<Wide>(a, countA, b, countB, product);
    }
}

}  // namespace grox
