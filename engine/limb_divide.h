// Long division in base 10^18: one quotient limb a step, estimated from the top limbs of
// the running remainder with a reciprocal of the divisor's top limb worked out once.
#pragma once
#include <cstdint>

#include "engine/limbs.h"

namespace grox {

// quotient[0, countU - countV + 1) := u / v; returns 1 when the remainder is not zero.
// Preconditions: 1 <= countV <= countU <= kMaxLimbs, every limb under kLimbBase,
// v[countV - 1] != 0.
int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient);

}  // namespace grox
