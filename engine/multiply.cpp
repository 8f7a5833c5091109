#include "engine/multiply.h"

#include <cassert>

#include "engine/limb_multiply.h"
#include "engine/limbs.h"
#include "engine/work_area.h"

namespace grox {

int32_t MultiplyMagnitudes(int32_t a, int32_t b, char* product) {
    Limb limbsA[kMaxLimbs];
    Limb limbsB[kMaxLimbs];
    Limb limbsProduct[2 * kMaxLimbs];
    const int32_t width = RegLength(a) + RegLength(b);
    assert(width <= kProductCapacity);
    int32_t countA = DigitsToLimbs(RegText(a), RegLength(a), 0, limbsA);
    int32_t countB = DigitsToLimbs(RegText(b), RegLength(b), 0, limbsB);
    int32_t count = countA > 0 && countB > 0 ? countA + countB : 0;
    if (count > 0) MultiplyLimbs(limbsA, countA, limbsB, countB, limbsProduct);
    LimbsToDigits(limbsProduct, count, product, width);
    return width;
}

}  // namespace grox
