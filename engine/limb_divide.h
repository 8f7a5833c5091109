// Long division in base 10^9: one quotient limb a step, estimated from the top limbs of
// the running remainder and the divisor.
#pragma once
#include <cstdint>

#include "engine/limbs.h"

namespace grox {

// quotient[0, countU - countV + 1) := u / v; returns 1 when the remainder is not zero.
// Preconditions: 1 <= countV <= countU <= kMaxLimbs, v[countV - 1] != 0.
int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient);

}  // namespace grox
