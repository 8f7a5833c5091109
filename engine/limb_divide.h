// Long division in base 10^18: one quotient limb a step, estimated without floating point
// from the top two limbs of the running remainder and a one-word reciprocal of the
// divisor's top two limbs, worked out once. An estimate is the quotient limb or one less;
// the limbs of the running remainder keep their carries for later, so that a step is one
// multiplication and one subtraction per divisor limb; the quotient is corrected once, at
// the end, by at most one unit. A divisor of one limb divides limb by limb, and one of up
// to kShortDivisorLimbs as a binary number, its remainder exact after every step.
#pragma once
#include <cstdint>

#include "engine/limbs.h"
#include "engine/processor.h"

namespace grox {

constexpr int32_t kShortDivisorLimbs = 3;

// quotient[0, countU - countV + 1) := u / v; returns 1 when the remainder is not zero.
// Preconditions: 1 <= countV <= countU <= kMaxLimbs, every limb under kLimbBase,
// v[countV - 1] != 0. On Avx512 (only for a processor that runs that way), a long division
// multiplies with BMI2's mulx.
int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient,
                    Instructions instructions);

}  // namespace grox
