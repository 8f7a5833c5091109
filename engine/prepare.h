// Operand preparation: turns the operand texts in two registers into bare unsigned digit
// strings, with signs and decimal-point positions moved into the work area's fields.
//
// Accepted number text: every byte other than "-", a digit or the decimal character is
// ignored ("$ 1,234.50" reads 1234.50, "1e3" reads 13). A "-" that is the first kept
// character makes the number negative; the rest must be digits with at most one decimal
// character ("5." is 5, ".5" is 0.5, "", "-" and "abc" are zero). Anything else is refused.
#pragma once
#include <cstdint>

namespace grox {

// Prepares registers a and b, leaving negA, negB, fracA and fracB.
// Addition, subtraction, multiplication (divisionMode 0): both registers end with the same
// number F of fraction digits, F being the larger of the two operands' own counts and, in
// fixed mode, decimalPlaces: "12.5" and "3.25" become "1250" and "325" with F = 2.
// Division (divisionMode nonzero): b becomes the divisor as an integer and a the dividend
// scaled by the same power of ten and extended with zeros, so that a / b read with fracA
// fraction digits is the quotient cut after fracA digits; fracA = resultScale = the largest
// of the dividend's own fraction digits, decimalPlaces (fixed mode) and divisionDigits,
// plus one guard digit.
// Returns 0, leaving the registers undefined, when an operand is not well-formed, keeps
// more than kTextLimit characters, or would pass kTextLimit characters once lined up
// (decimal character included) or extended.
// Precondition: the decimal character is none of NUL, "-" and the digits.
int32_t PrepareOperands(int32_t a, int32_t b, int32_t divisionMode);

// PrepareOperands for texts that are not in registers yet: textA and textB are read
// straight into registers 0 and 1. Returns 0 also for a text over kRegisterCapacity bytes.
int32_t PrepareOperandTexts(const char* textA, const char* textB, int32_t divisionMode);

}  // namespace grox
