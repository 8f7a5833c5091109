// Long division of the unsigned integer digit strings in two registers.
#pragma once
#include <cstdint>

#include "engine/condition.h"

namespace grox {

// q := the integer quotient a / b with exactly length(a) digits, leading zeros included
// ("1" and ten zeros by "3" gives "03333333333"); inexact := 1 when the remainder is not
// zero, else 0. Condition::DivisionByZero, leaving q as it was, when b holds no digit
// other than "0". a and b are unchanged; q is neither.
Condition DivideMagnitudes(int32_t a, int32_t b, int32_t q);

}  // namespace grox
