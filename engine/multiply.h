// Long multiplication of unsigned digit strings in registers.
#pragma once
#include <cstdint>

namespace grox {

// dst := src * digit followed by `shift` zeros, the last carry always written in front:
// "12" * 4 gives "048", with shift 2 "04800"; an empty src gives "0". The zeros are left
// off when they would take the text past kTextLimit. src is unchanged; 0 when src is too
// long for the product to fit a register.
int32_t MultiplyByDigit(int32_t src, int32_t dst, int32_t digit, int32_t shift);

// r := a * b as the raw product of length(a) + length(b) digits, leading zeros included
// ("12" * "34" gives "0408"); "0" when b is empty. fracA, fracB and resultScale become
// fracA + fracB. a and b are unchanged; r is neither.
// A product too long for a register drops what its finished text cannot show: leading
// zeros, and low fraction digits that neither fixed-mode rounding nor floating-mode
// trimming looks at, resultScale counting what remains. Returns 0 when even that does not
// fit.
int32_t MultiplyMagnitudes(int32_t a, int32_t b, int32_t r);

}  // namespace grox
