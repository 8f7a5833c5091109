// Long multiplication of the unsigned digit strings in two registers: in base-10^18 limbs
// (limb_multiply.h), or, for long factors on the Avx512 way, on AVX-512's multiply-adds
// (limb_multiply512.h).
#pragma once
#include <cstdint>

#include "engine/capacities.h"
#include "engine/processor.h"

namespace grox {

// product[0, n) := a * b with n = length(a) + length(b) digits, leading zeros included
// ("12" * "34" gives "0408"); returns n. product has room for kProductCapacity digits, and
// the finisher reads it as it reads a register. Runs on `way`, which the processor has.
int32_t MultiplyMagnitudes(int32_t a, int32_t b, char* product, Instructions way);

}  // namespace grox
