#include "engine/limb_multiply.h"

#include <algorithm>

namespace grox {

namespace {

// A column's last limb into *limb; returns the carry onward.
uint64_t TakeLimb(uint64_t column, Limb* limb) {
    *limb = static_cast<Limb>(column % kLimbBase);
    return column / kLimbBase;
}

// The same for a column under 2^72, split into 64-bit halves that divide by the base
// without 128-bit division.
uint64_t TakeLimb(unsigned __int128 column, Limb* limb) {
    constexpr uint64_t kTwo64Quotient = 18446744073;  // 2^64 = 18446744073 * 10^9 + 709551616
    constexpr uint64_t kTwo64Remainder = 709551616;
    uint64_t high = static_cast<uint64_t>(column >> 64);
    uint64_t low = static_cast<uint64_t>(column);
    uint64_t rest = low % kLimbBase + high * kTwo64Remainder;
    *limb = static_cast<Limb>(rest % kLimbBase);
    return low / kLimbBase + high * kTwo64Quotient + rest / kLimbBase;
}

// Column by column: each column's products (each under 10^18) are summed exactly in a
// Column, and only then is the carry passed on.
template <typename Column>
void MultiplyColumns(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    uint64_t carry = 0;
    for (int32_t k = 0; k < countA + countB; ++k) {
        Column column = carry;
        int32_t first = k < countB ? 0 : k - countB + 1;
        int32_t last = k < countA ? k : countA - 1;
#pragma GCC unroll 4
        for (int32_t i = first; i <= last; ++i) column += static_cast<uint64_t>(a[i]) * b[k - i];
        carry = TakeLimb(column, &product[k]);
    }
}

}  // namespace

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    // A column of a factor of at most 17 limbs, and its carry, fit in 64 bits:
    // 17 * (10^9 - 1)^2 plus a carry under 2 * 10^10 is under 2^64. Longer factors give
    // columns under 2^72.
    constexpr int32_t kNarrowColumnTerms = 17;
    constexpr uint64_t kLargestTerm = uint64_t{kLimbBase - 1} * (kLimbBase - 1);
    static_assert(kNarrowColumnTerms * kLargestTerm <= UINT64_MAX - 20000000000ULL,
                  "a narrow column holds its terms and its carry");
    static_assert(kMaxLimbs * static_cast<unsigned __int128>(kLargestTerm) < static_cast<unsigned __int128>(1) << 72,
                  "a wide column stays under 2^72, which TakeLimb divides");
    if (std::min(countA, countB) <= kNarrowColumnTerms) {
        MultiplyColumns<uint64_t>(a, countA, b, countB, product);
    } else {
        MultiplyColumns<unsigned __int128>(a, countA, b, countB, product);
    }
}

}  // namespace grox
