// Digit strings as numbers in base 10^9, least significant limb first: the form in which
// long multiplication and division work nine decimal digits at a time. Conversion happens
// only at the edges of an operation: its operands and its raw result are decimal digits.
//
// "000123456789012" is the limbs {456789012, 123} (count 2); back to 15 digits it is
// "000123456789012" again, to 12 digits "123456789012".
#pragma once
#include <cstdint>

#include "engine/work_area.h"

namespace grox {

using Limb = uint32_t;
constexpr Limb kLimbBase = 1000000000;
constexpr int32_t kLimbDigits = 9;
// Limbs of the longest digit string a register holds.
constexpr int32_t kMaxLimbs = (kRegisterCapacity + kLimbDigits - 1) / kLimbDigits;

// limbs := the value of digits[0, length); returns the limb count without leading zero
// limbs (0 for the value zero). Precondition: length <= kRegisterCapacity, so that limbs,
// with room for kMaxLimbs, holds them all.
int32_t DigitsToLimbs(const char* digits, int32_t length, Limb* limbs);

// digits[0, length) := the value of limbs[0, count), right-aligned with leading zeros.
// Precondition: the value has at most `length` digits.
void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length);

// Writes the digits of value without leading zeros ("0" for zero) to out; returns how
// many, at most 20.
int32_t WriteWord(uint64_t value, char* out);

}  // namespace grox
