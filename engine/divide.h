// Long division of unsigned integer digit strings in registers.
#pragma once
#include <cstdint>

namespace grox {

// q := the integer quotient a / b with exactly length(a) digits, leading zeros included
// ("1" and ten zeros by "3" gives "03333333333"); inexact := 1 when the remainder is not
// zero, else 0. a and b are unchanged; q is neither.
// Preconditions: b holds a nonzero value; a is not empty.
void DivideMagnitudes(int32_t a, int32_t b, int32_t q);

}  // namespace grox
