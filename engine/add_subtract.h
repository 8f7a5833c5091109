// Column addition and subtraction of unsigned digit strings in registers, lined up from
// the right, and the comparison that tells subtraction which operand is the larger.
#pragma once
#include <cstdint>

namespace grox {

// 1 when the digit string of register x is not less than that of register y; texts of
// different lengths compare as if the shorter had leading zeros. Changes nothing.
int32_t NotLess(int32_t x, int32_t y);

// r := a + b. Registers a and b are first padded in place with leading zeros to one length
// n; the sum has n digits, or n + 1 with a final carry ("007" + "001" = "008", "999" + "1"
// = "1000" leaving b "001"). r is neither a nor b.
void AddMagnitudes(int32_t a, int32_t b, int32_t r);

// r := |a - b| with n digits (leading zeros kept), after padding a and b as AddMagnitudes
// does; returns true when a < b ("1" - "100" gives "099" and true). r is neither a nor b.
bool SubtractMagnitudes(int32_t a, int32_t b, int32_t r);

}  // namespace grox
