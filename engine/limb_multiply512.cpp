#include "engine/limb_multiply512.h"

#include <algorithm>
#include <cassert>

#include <immintrin.h>

#include "engine/capacities.h"
#include "engine/digits.h"
#include "engine/invariant_divide.h"
#include "engine/limbs.h"
#include "engine/processor.h"
#include "engine/wide.h"

namespace grox {

namespace {

constexpr int32_t kFifteenDigits = 15;
constexpr uint64_t kTenToFifteen = kTenToSixteen / 10;
constexpr int32_t kMaxFifteens = MaxLimbs(kFifteenDigits);
// The 64-bit lanes of a 512-bit vector: the columns one block sums.
constexpr int32_t kLanes = 8;
constexpr int kMultiplyAddBits = 52;

static_assert(kTenToFifteen < uint64_t{1} << kMultiplyAddBits, "a limb is a whole operand of a 52-bit multiply-add");
// A column is the sum of at most kMaxFifteens products of two limbs, each under 10^30 <
// 2^100: its low sums, of parts under 2^52, and its high sums, of parts under 2^48, stay
// within 64 bits, and the column, low + high * 2^52, under 10^15 * 2^64, so that one
// division by 10^15 splits it.
static_assert(kMaxFifteens < 1 << (64 - kMultiplyAddBits), "a column's low sums fit 64 bits");
static_assert(Wide{kMaxFifteens} * kTenToFifteen * kTenToFifteen < Wide{kTenToFifteen} << 64,
              "a column divides by 10^15 in one step");

// *lowSum and *highSum := themselves plus the low and the high 52 bits of the products of
// limb with each of the kLanes limbs at limbs.
[[gnu::always_inline]] GROX_VECTORS_512 inline void MultiplyAdd(uint64_t limb, const uint64_t* limbs, __m512i* lowSum,
                                                                 __m512i* highSum) {
    const __m512i spread = _mm512_set1_epi64(static_cast<long long>(limb));
    const __m512i others = _mm512_loadu_si512(limbs);
    *lowSum = _mm512_madd52lo_epu64(*lowSum, spread, others);
    *highSum = _mm512_madd52hi_epu64(*highSum, spread, others);
}

// 1 when x >= y, else 0, for x and y under 2^63, without a branch: in the carries below it
// goes either way at random.
uint64_t AtLeast(uint64_t x, uint64_t y) { return (y - 1 - x) >> 63; }

}  // namespace

GROX_VECTORS_512 void MultiplyDigitsAvx512(const char* a, int32_t lengthA, const char* b, int32_t lengthB, char* product) {
    assert(lengthA >= 1 && lengthA <= kRegisterCapacity && lengthB >= 1 && lengthB <= kRegisterCapacity);
    alignas(64) uint64_t limbsA[kMaxFifteens];
    // The second factor with kLanes zero limbs on either side: a block reads the kLanes limbs
    // that meet a limb of the first factor in its columns, some of them past either end.
    alignas(64) uint64_t paddedB[kLanes + kMaxFifteens + kLanes];
    uint64_t* limbsB = paddedB + kLanes;
    const int32_t countA = DigitsToLimbs<kFifteenDigits>(a, lengthA, 0, limbsA);
    const int32_t countB = DigitsToLimbs<kFifteenDigits>(b, lengthB, 0, limbsB);
    if (countA == 0 || countB == 0) {
        LimbsToDigits<kFifteenDigits>(limbsA, 0, product, lengthA + lengthB, Instructions::Avx512);
        return;
    }
    _mm512_store_si512(paddedB, _mm512_setzero_si512());
    _mm512_storeu_si512(limbsB + countB, _mm512_setzero_si512());

    // Columns [first, first + kLanes) summed over every limb of a that meets them, the low and
    // the high 52 bits of the products apart, in two pairs of sums so that each multiply-add
    // waits on the one before the last.
    const int32_t columns = countA + countB;
    alignas(64) uint64_t low[2 * kMaxFifteens + kLanes];
    alignas(64) uint64_t high[2 * kMaxFifteens + kLanes];
    for (int32_t first = 0; first < columns - 1; first += kLanes) {
        __m512i low0 = _mm512_setzero_si512();
        __m512i high0 = low0;
        __m512i low1 = low0;
        __m512i high1 = low0;
        const int32_t last = std::min(countA - 1, first + kLanes - 1);
        int32_t i = std::max(0, first - countB + 1);
        for (; i < last; i += 2) {
            MultiplyAdd(limbsA[i], limbsB + first - i, &low0, &high0);
            MultiplyAdd(limbsA[i + 1], limbsB + first - i - 1, &low1, &high1);
        }
        if (i == last) MultiplyAdd(limbsA[i], limbsB + first - i, &low0, &high0);
        _mm512_store_si512(low + first, _mm512_add_epi64(low0, low1));
        _mm512_store_si512(high + first, _mm512_add_epi64(high0, high1));
    }
    // The top column has no products; the blocks may not have reached it.
    low[columns - 1] = 0;
    high[columns - 1] = 0;

    // Each column is split into three digits of base 10^15 apart from the others, so that
    // the carry from one column to the next is a sum and two comparisons, not a division:
    // column k gives its lowest digit to limb k, its middle one to limb k + 1, its top one
    // (under kMaxFifteens, as the column is under kMaxFifteens * 10^30) to limb k + 2.
    static constexpr Reciprocal kBase{kTenToFifteen};
    uint64_t limbs[2 * kMaxFifteens];
    uint64_t carry = 0;
    uint64_t middle = 0;
    uint64_t top = 0;
    uint64_t topBefore = 0;
    for (int32_t k = 0; k < columns; ++k) {
        const Wide column = (Wide{high[k]} << kMultiplyAddBits) + low[k];
        const QuotientAndRemainder split = DivideWide(High(column), Low(column), kBase);
        const uint64_t sum = split.remainder + middle + topBefore + carry;  // under 3 * 10^15
        carry = AtLeast(sum, kTenToFifteen) + AtLeast(sum, 2 * kTenToFifteen);
        limbs[k] = sum - carry * kTenToFifteen;
        middle = split.quotient % kTenToFifteen;
        topBefore = top;
        top = split.quotient / kTenToFifteen;
    }
    assert(carry == 0 && middle == 0 && top == 0 && topBefore == 0);
    LimbsToDigits<kFifteenDigits>(limbs, columns, product, lengthA + lengthB, Instructions::Avx512);
}

}  // namespace grox
