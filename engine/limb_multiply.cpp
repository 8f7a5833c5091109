#include "engine/limb_multiply.h"

#include <cassert>

namespace grox {

namespace {

constexpr DoubleWord kLargestTerm = DoubleWord{kLimbBase - 1} * (kLimbBase - 1);
// A column's carry onward is under this: a column is under 2^127 (below), over the base.
constexpr DoubleWord kLargestCarry = (DoubleWord{1} << 127) / kLimbBase;
static_assert(kMaxLimbs * kLargestTerm + kLargestCarry < DoubleWord{1} << 127,
              "a column of the longest factors, with its carry, stays under 2^127");

// A column's last limb into *limb; returns the carry onward. The column's top word may
// pass the base, so it is divided first, and what is left divides with the low word.
DoubleWord TakeLimb(DoubleWord column, Limb* limb) {
    uint64_t high = High(column);
    QuotientAndRemainder rest = SplitAtBase(Join(high % kLimbBase, Low(column)));
    *limb = rest.remainder;
    return Join(high / kLimbBase, rest.quotient);
}

}  // namespace

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    assert(countA <= kMaxLimbs && countB <= kMaxLimbs);
    // Column by column: each column's products (each under 10^36) are summed exactly in
    // 128 bits, and only then is the carry passed on, one division by the base a column.
    // The carry joins a column only once its products are summed, so that the next
    // column's products need not wait for this column's division.
    DoubleWord carry = 0;
    for (int32_t k = 0; k < countA + countB; ++k) {
        DoubleWord column = 0;
        int32_t first = k < countB ? 0 : k - countB + 1;
        int32_t last = k < countA ? k : countA - 1;
#pragma GCC unroll 4
        for (int32_t i = first; i <= last; ++i) column += DoubleWord{a[i]} * b[k - i];
        carry = TakeLimb(column + carry, &product[k]);
    }
}

}  // namespace grox
