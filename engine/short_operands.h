// Short operands: plain number texts (an optional leading "-", then digits with at most one
// decimal character, and nothing else) of at most kShortDigits digits, read straight from
// the host's texts into 128-bit integers. A fixed cost of passes over registers dominates a
// call on numbers this short; here one pass reads each text and one writes the raw result.
//
// The integers are lined up or scaled exactly as PrepareOperands lines up registers 0 and
// 1, and each operation leaves register r and the work-area fields as its register
// counterpart does, so that FinishResult finishes both alike. Texts that are longer, carry
// other characters or would not fit once lined up take the register path.
#pragma once
#include <cstdint>

namespace grox {

__extension__ typedef unsigned __int128 Wide;

constexpr int32_t kShortDigits = 37;

// What the operands are for, which sets how many digits they may have once lined up.
enum class ShortUse { AddOrSubtract, Multiply, Divide };

struct ShortOperands {
    Wide a;  // operand A as an integer over its fraction digits, lined up; the dividend
    Wide b;  // operand B, lined up; the divisor
};

// The PrepareOperands of short operands: 1 with *operands, negA, negB, fracA and fracB
// (and resultScale for division) set as that sets them; 0, changing nothing, for texts that
// are not both short plain numbers or that would not fit once lined up or scaled.
// Precondition: the decimal character is none of NUL, "-" and the digits.
int32_t PrepareShortOperands(const char* textA, const char* textB, ShortUse use,
                             ShortOperands* operands);

void AddShort(Wide a, Wide b, int32_t r);       // as AddMagnitudes
void SubtractShort(Wide a, Wide b, int32_t r);  // as SubtractMagnitudes in sign mode 0
void MultiplyShort(Wide a, Wide b, int32_t r);  // as MultiplyMagnitudes; a, b < 10^36
void DivideShort(Wide a, Wide b, int32_t q);    // as DivideMagnitudes; b is not zero

}  // namespace grox
