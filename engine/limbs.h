// Digit strings as numbers in base 10^9, least significant limb first: the form in which
// multiplication and division work nine decimal digits at a time. Conversions happen only
// at the edges of an operation; its registers hold decimal digits before and after.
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
// limbs (0 for the value zero). limbs has room for kMaxLimbs.
int32_t DigitsToLimbs(const char* digits, int32_t length, Limb* limbs);

// digits[0, length) := the value of limbs[0, count), right-aligned with leading zeros.
// Precondition: the value has at most `length` digits.
void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length);

// Writes the digits of value without leading zeros ("0" for zero) to out; returns how
// many, at most 20.
int32_t WriteWord(uint64_t value, char* out);

// product[0, countA + countB) := a * b. product is none of a and b.
void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product);

// quotient[0, countU - countV + 1) := u / v; returns 1 when the remainder is not zero.
// Preconditions: countV >= 1, v[countV - 1] != 0, countU >= countV.
int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient);

}  // namespace grox
