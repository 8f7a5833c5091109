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
        if constexpr (sizeof(Carry) == sizeof(uint64_t)) {
            carry = TakeLimb(column + carry, &product[k]);
        } else {
            carry = TakeLimb(column, carry, &product[k]);
        }
    }
}

}  // namespace

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    assert(countA <= kMaxLimbs && countB <= kMaxLimbs);
    if (std::min(countA, countB) <= kNarrowColumnTerms) {
        MultiplyColumns<uint64_t>(a, countA, b, countB, product);
    } else {
        MultiplyColumns<Wide>(a, countA, b, countB, product);
    }
}

}  // namespace grox
