// Long multiplication in base 10^18, column by column; for factors of the same count of more
// than eighteen limbs, one multiplication for each two products a_i b_j and a_j b_i.
#pragma once
#include <cstdint>

#include "engine/limbs.h"

namespace grox {

// product[0, countA + countB) := a * b, with leading zero limbs where the product is
// shorter ({2} * {3} is {6, 0}). product is none of a and b.
// Precondition: countA and countB are at most kMaxLimbs.
void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product);

}  // namespace grox
