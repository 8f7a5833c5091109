// Result finishing: turns a raw result (a digit string whose last resultScale digits are
// the fraction) into the number text a script receives.
//
// Produced number text: "-" when resultNegative is set (also for zero, so "-0" occurs);
// the integer digits without leading zeros ("0" when there are none), with thousandsChar
// between groups of three when groupThousands is set; then, when a fraction remains,
// decimalChar and the fraction digits:
//  - fixed mode: exactly decimalPlaces digits, rounded half up on the magnitude
//    (9.995 to two places is 10.00; -0.001 is -0.00);
//  - floating mode: the raw fraction (a quotient's less its guard digit, which is rounded
//    away); trailing zeros are removed when resultScale is over 1, unless the raw result
//    is a quotient whose division left a remainder ("0.010101010" keeps its zero).
#pragma once
#include <cstdint>

namespace grox {

// Register r := the finished text of the raw result in register r, read with resultScale,
// resultNegative and inexact (division mode only) and the settings. Register 4 is scratch.
// Returns 0, leaving register r as it was, when the text would pass kTextLimit characters.
// Precondition: in fixed mode decimalPlaces is 0 or more.
int32_t FinishResult(int32_t r, int32_t divisionMode, int32_t fixedFlag);

// The same finished text written to `out` (room for kRegisterBytes) and terminated, for a
// caller that hands the text on: register r keeps the raw result. Returns 0, writing
// nothing, when the text would pass kTextLimit characters.
int32_t FinishResultInto(int32_t r, int32_t divisionMode, int32_t fixedFlag, char* out);

}  // namespace grox
