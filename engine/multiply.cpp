#include "engine/multiply.h"

#include <algorithm>
#include <cassert>

#include "engine/limb_multiply.h"
#include "engine/limb_multiply512.h"
#include "engine/digits.h"
#include "engine/limbs.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Products whose shorter factor has this many digits take AVX-512's multiply-adds on the
// Avx512 way: about where they start to take less time than the base-10^18 columns.
constexpr int32_t kMultiplyAddsFrom = 200;

}  // namespace

int32_t MultiplyMagnitudes(int32_t a, int32_t b, char* product, Instructions way) {
    const int32_t width = RegLength(a) + RegLength(b);
    assert(width <= kProductCapacity);
    if (way == Instructions::Avx512 && std::min(RegLength(a), RegLength(b)) >= kMultiplyAddsFrom) {
        MultiplyDigitsAvx512(RegText(a), RegLength(a), RegText(b), RegLength(b), product);
        return width;
    }
    Limb limbsA[kMaxLimbs];
    Limb limbsB[kMaxLimbs];
    Limb limbsProduct[2 * kMaxLimbs];
    int32_t countA = DigitsToLimbs(RegText(a), RegLength(a), 0, limbsA);
    int32_t countB = DigitsToLimbs(RegText(b), RegLength(b), 0, limbsB);
    int32_t count = countA > 0 && countB > 0 ? countA + countB : 0;
    if (count > 0) MultiplyLimbs(limbsA, countA, limbsB, countB, limbsProduct);
    LimbsToDigits(limbsProduct, count, product, width, WriterWay(WrittenResult::LimbProduct, way));
    return width;
}

}  // namespace grox
