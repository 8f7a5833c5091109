// Result finishing: turns a raw result (a digit string whose last `scale` digits are the
// fraction) into the number text a script receives. Rounding, trimming, padding and
// grouping exist only here.
//
// Produced number text: "-" when the result is negative (also for zero, so "-0" occurs);
// the integer digits without leading zeros ("0" when there are none), with the thousands
// character between groups of three when grouping is on; then, when a fraction remains,
// the decimal character and the fraction digits:
//  - fixed mode: exactly fixedPlaces digits, rounded half up on the magnitude
//    (9.995 to two places is 10.00; -0.001 is -0.00);
//  - floating mode: the raw fraction (a quotient's less its guard digit, which is rounded
//    away); trailing zeros are removed when the scale is over 1, unless the raw result is a
//    quotient whose division left a remainder ("0.010101010" keeps its zero).
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/settings.h"

namespace grox {

// What every kernel hands the finisher.
struct RawResult {
    const char* digits;  // digits[0, length), leading zeros allowed
    int32_t length;
    int32_t scale;       // how many of the last digits are the fraction (resultScale)
    bool negative;       // resultNegative
    bool quotient;       // a quotient: its last fraction digit is a guard digit
    bool inexact;        // a quotient whose division left a remainder
};

// The fewest characters the finished text of a raw result whose integer part has at least
// `integerDigits` digits without its leading zeros can have, whatever its digits: the sign,
// the integer digits with their thousands characters and, in fixed mode, the decimal
// character and the fixed places. Rounding can only add a digit; trimming takes only
// fraction digits.
int64_t FewestFinishedCharacters(int64_t integerDigits, bool negative, const NumberFormat& format);

// out := the finished text of raw, terminated. Returns Condition::ResultTooLong, writing
// nothing, when the text would pass kTextLimit characters. out has room for
// kRegisterBytes; raw.digits is not out.
Condition FinishResult(const RawResult& raw, const NumberFormat& format, char* out);

}  // namespace grox
