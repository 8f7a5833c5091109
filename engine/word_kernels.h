// The word kernels: the four operations on operands that fit 128-bit integers (64-bit
// ones for a sum or difference), each writing its raw result to a register as a digit
// string of a fixed width, leading zeros included, as the register kernels leave theirs, so
// that one finisher finishes both alike: 16 digits for a sum or difference; 16, 32 or 38,
// the fewest that hold the result, for a quotient and most products; for a product of
// factors of two words or a product of 2^126 or more, 64 when both factors are under 10^32,
// else 76. Each writes its digits on the writer WriterWay (engine/digits.h) gives its
// result on `way`, the engine's way, which the processor has.
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/processor.h"
#include "engine/wide.h"

namespace grox {

// The most digits of the operands of a sum or difference on words: the result stays under
// 10^16, one word, which one 16-digit conversion writes.
constexpr int32_t kSumDigits = 15;
static_assert(2 * (kWidePowersOfTen[kSumDigits] - 1) < kWidePowersOfTen[16],
              "a sum of two lined-up operands has at most 16 digits");

// r := a + b. Precondition: a and b have at most kSumDigits digits.
void AddWords(uint64_t a, uint64_t b, int32_t r, Instructions way);

// r := |a - b|; returns true when a < b. Precondition: a and b have at most kSumDigits digits.
bool SubtractWords(uint64_t a, uint64_t b, int32_t r, Instructions way);

// r := a * b, under 10^76. Precondition: a and b have at most kWideDigits digits.
void MultiplyWords(Wide a, Wide b, int32_t r, Instructions way);

// r := a * b, 64 digits: MultiplyWords for factors under 10^32 at hand in base 10^16.
void MultiplySixteens(Sixteens a, Sixteens b, int32_t r, Instructions way);

// r := a * 10^zeros / b, the integer quotient, for a dividend under 10^32 at hand in base
// 10^16 and a divisor of one word, worked out in base 10^16; inexact as DivideWords. Returns
// false, leaving r and inexact as they were, when b is zero or the quotient is 10^32 or
// more: DivideWords divides those. Precondition: zeros <= 16.
bool DivideSixteens(Sixteens a, int32_t zeros, uint64_t b, int32_t r, Instructions way);

// r := a / b, the integer quotient; inexact := 1 when the remainder is not zero, else 0.
// Condition::DivisionByZero, leaving r as it was, when b is zero.
Condition DivideWords(Wide a, Wide b, int32_t r, Instructions way);

}  // namespace grox
