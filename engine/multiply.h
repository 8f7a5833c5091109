// Long multiplication of the unsigned digit strings in two registers.
#pragma once
#include <cstdint>

#include "engine/work_area.h"

namespace grox {

// The longest product of two register texts: more than a register holds, so it is written
// to a buffer of its own, which the finisher reads as it reads a register.
constexpr int32_t kProductCapacity = 2 * kRegisterCapacity;

// product[0, n) := a * b with n = length(a) + length(b) digits, leading zeros included
// ("12" * "34" gives "0408"); returns n. product has room for kProductCapacity digits.
int32_t MultiplyMagnitudes(int32_t a, int32_t b, char* product);

}  // namespace grox
