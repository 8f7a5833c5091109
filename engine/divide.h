// Long division of the unsigned integer digit strings in two registers.
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/processor.h"

namespace grox {

// q := the integer quotient of a's digits followed by `zeros` zeros (the dividend, scaled
// without writing them) by b, right-aligned in at least `leastDigits` digits; beyond those,
// leading zeros only to fill its top 18-digit limb, and never more digits than the
// dividend has ("1" with ten zeros by "3" gives "3333333333" for leastDigits up to 10,
// "03333333333" for 11). inexact := 1 when the remainder is not zero, else 0.
// Condition::DivisionByZero, leaving q as it was, when b holds no digit other than "0".
// a and b are unchanged; q is neither. Runs on `way`, which the processor has.
// Precondition: length(a) + zeros and leastDigits are at most kRegisterCapacity.
Condition DivideMagnitudes(int32_t a, int32_t zeros, int32_t b, int32_t q, int32_t leastDigits, Instructions way);

}  // namespace grox
