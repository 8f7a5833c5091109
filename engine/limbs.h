// Digit strings as numbers in base 10^18, least significant limb first: the form in which
// long multiplication and division work eighteen decimal digits at a time, each product of
// two limbs (under 10^36) in a 128-bit word. Conversion happens only at the edges of an
// operation: its operands and its raw result are decimal digits, read eight and written
// sixteen at a time.
//
// "000123456789012345678901" is the limbs {456789012345678901, 123} (count 2); back to 24
// digits it is "000123456789012345678901" again, to 21 digits "123456789012345678901".
#pragma once
#include <cstdint>

#include "engine/invariant_divide.h"
#include "engine/capacities.h"
#include "engine/processor.h"

namespace grox {

using Limb = uint64_t;
constexpr Limb kLimbBase = 1000000000000000000ULL;
constexpr int32_t kLimbDigits = 18;
// Limbs of the longest digit string a register holds.
constexpr int32_t kMaxLimbs = (kRegisterCapacity + kLimbDigits - 1) / kLimbDigits;

// A double limb (under kLimbBase * 2^64) split at the base: {value / base, value % base}.
inline QuotientAndRemainder SplitAtBase(Wide value) {
    static constexpr Reciprocal kBase{kLimbBase};
    return DivideWide(High(value), Low(value), kBase);
}

// limbs := the value of digits[0, length) followed by `zeros` zeros, which are never
// written out: whole limbs of them are zero limbs, the rest a power of ten on the lowest
// limb read. Returns the limb count without leading zero limbs (0 for the value zero).
// Precondition: length + zeros <= kRegisterCapacity, so that limbs, with room for
// kMaxLimbs, holds them all.
int32_t DigitsToLimbs(const char* digits, int32_t length, int32_t zeros, Limb* limbs);

// digits[0, length) := the value of limbs[0, count), right-aligned with leading zeros, its
// sixteen-digit pieces written on `instructions`.
// Precondition: the value has at most `length` digits.
void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length, Instructions instructions);

}  // namespace grox
