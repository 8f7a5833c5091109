// Operand reading: the one reader of the number texts that the arithmetic functions take.
//
// Accepted number text: every byte other than "-", a digit or the decimal character is
// ignored ("$ 1,234.50" reads 1234.50, "1e3" reads 13). A "-" that is the first kept
// character makes the number negative; the rest must be digits with at most one decimal
// character ("5." is 5, ".5" is 0.5, "", "-" and "abc" are zero). Anything else is refused,
// and so is a text of more than kRegisterCapacity bytes or one that keeps more than
// kTextLimit characters, sign and decimal character included.
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/processor.h"
#include "engine/wide.h"

namespace grox {

// One operand as read: its digits, with the sign and the decimal character taken out,
// stand in a register; the rest of what the operation needs is here.
struct Operand {
    int32_t digits;    // how many; the register's length
    int32_t fraction;  // how many of them follow the decimal character
    int32_t negative;  // 1 for a leading "-"
    Wide value;        // the digits' value, when digits <= the valueDigits it was read for
    // The value as the reader gathered it, in two base-10^16 digits, for a text of up to 32
    // digits read in one 64-byte vector (Avx512): a product of such factors, or a quotient of
    // such a dividend, takes them as they are instead of dividing the value again.
    // hasSixteens is false for every other reading.
    bool hasSixteens;
    Sixteens sixteens;
};

// Register r := the digits of text, *operand := its description, its value worked out when
// it has at most valueDigits (0 to kWideDigits) digits: a caller that can use no value of
// more digits spares the reader that work, and past that limit operand->value holds
// nothing to be used. Returns Condition::InvalidOperand, leaving register r undefined, for
// a text that is refused. Runs on the instructions it is given (Avx512 only where the
// processor has them): on either, a clean text (an optional "-", digits and at most one
// decimal character) is read a vector at a time, every other text by ReadAnyText; every
// way reads every text alike.
// Precondition: decimal is none of NUL, "-" and the digits.
Condition ReadOperand(const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand,
                      Instructions instructions);

// ReadOperand for any text, a character or a run of digits at a time, on the instructions
// every x86-64 processor has: the plain reading that the vector readers are held to, and
// what they take a text to that is not clean. Same contract as ReadOperand.
Condition ReadAnyText(const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand);

}  // namespace grox
