// Operand preparation: reads both operand texts and lines them up for their operation,
// then chooses the kernels that run it: machine words when the lined-up operands fit one
// and the caller allows it, the registers otherwise. Every scale rule of the four
// operations is here.
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/processor.h"
#include "engine/settings.h"
#include "engine/wide.h"

namespace grox {

enum class Operation { Add, Subtract, Multiply, Divide };

// The kernels an operation runs on: Fitting, the word kernels when the lined-up operands fit
// them and the registers otherwise, as every call from the host asks; Registers, always the
// register kernels, for a caller that must exercise them with short operands.
enum class Kernels { Fitting, Registers };

// The operands, lined up, as the chosen kernels take them.
struct PreparedOperands {
    bool inWords;     // true: a and b below; false: the digit strings in registers 0 and 1
    bool inSixteens;  // words: a product's factors at hand in sixteensA and sixteensB too, or
                      // a quotient's dividend in sixteensA, its zeros in zerosA
    int32_t zerosA;   // registers, or a quotient in sixteens: the zeros operand A's digits
                      // stand for at their end, unwritten
    Wide a;           // operand A as an integer over its lined-up fraction digits; the dividend
    Wide b;           // operand B, lined up; the divisor
    Sixteens sixteensA;
    Sixteens sixteensB;
};

// Reads textA and textB (registers 0 and 1 receive their digits) and lines them up,
// leaving negA and negB, fracA, fracB and resultScale:
//  - addition and subtraction: both operands get the same number F of fraction digits, the
//    larger of their own counts and, in fixed mode, fixedPlaces ("12.5" and "3.25" become
//    1250 and 325 with F = 2); resultScale = F;
//  - multiplication: lined up the same way; the product's scale fracA = fracB =
//    resultScale = 2F;
//  - division: the divisor is taken as an integer and the dividend scaled by the same power
//    of ten and extended, so that a / b read with fracA fraction digits is the quotient cut
//    after fracA digits: fracA = resultScale = the largest of the dividend's own fraction
//    digits, fixedPlaces and quotientDigits, plus one guard digit; fracB = the divisor's
//    fraction digits. On the register kernels the dividend's zeros are not written
//    out but counted in zerosA (the kernels scale by them as they read the digits).
// The operands are read on `way`, which the processor has.
// Returns Condition::InvalidOperand when an operand is refused by ReadOperand or would pass
// kTextLimit characters once lined up (decimal character included) or extended.
// prepared->inWords tells which kernels `kernels` chose. A product on words whose factors
// needed no zeros to line them up and are too long for a word, as two base-10^16 digits
// that the reader gathered (or one, for a factor of up to 16 digits), sets inSixteens: its
// kernel takes those digits as they are. So does a quotient on words of about 20 to 32
// digits whose dividend is lined up by at most 16 zeros, by a divisor of one word: its
// kernel takes the zeros apart.
Condition PrepareOperands(Operation operation, const NumberFormat& format, const char* textA,
                          const char* textB, Kernels kernels, Instructions way, PreparedOperands* prepared);

}  // namespace grox
