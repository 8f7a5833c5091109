// Digit strings as numbers in base 10^d, least significant limb first, d digits to a limb:
// 18 for the long multiplication and division on 64-bit words, each product of two limbs
// (under 10^36) in a 128-bit word; 15 for the products on AVX-512's 52-bit multiply-adds
// (limb_multiply512.h). Conversion happens only at the edges of an operation: its operands
// and its raw result are decimal digits, read and written sixteen at a time.
//
// "000123456789012345678901" is the limbs {456789012345678901, 123} (count 2) of eighteen
// digits, {789012345678901, 123456} of fifteen; back to 24 digits either is
// "000123456789012345678901" again, to 21 digits "123456789012345678901".
#pragma once
#include <cstdint>

#include "engine/capacities.h"
#include "engine/invariant_divide.h"
#include "engine/processor.h"

namespace grox {

using Limb = uint64_t;
constexpr Limb kLimbBase = 1000000000000000000ULL;
constexpr int32_t kLimbDigits = 18;

// Limbs of digitsPerLimb digits that the longest digit string a register holds takes.
constexpr int32_t MaxLimbs(int32_t digitsPerLimb) { return (kRegisterCapacity + digitsPerLimb - 1) / digitsPerLimb; }
constexpr int32_t kMaxLimbs = MaxLimbs(kLimbDigits);

// A double limb (under kLimbBase * 2^64) split at the base: {value / base, value % base}.
inline QuotientAndRemainder SplitAtBase(Wide value) {
    static constexpr Reciprocal kBase{kLimbBase};
    return DivideWide(High(value), Low(value), kBase);
}

// limbs := the value of digits[0, length) followed by `zeros` zeros, which are never
// written out: whole limbs of them are zero limbs, the rest a power of ten on the lowest
// limb read. Returns the limb count without leading zero limbs (0 for the value zero).
// digitsPerLimb is 18 or 15.
// Precondition: length + zeros <= kRegisterCapacity, so that limbs, with room for
// MaxLimbs(digitsPerLimb), holds them all.
template <int32_t digitsPerLimb = kLimbDigits>
int32_t DigitsToLimbs(const char* digits, int32_t length, int32_t zeros, Limb* limbs);

// digits[0, length) := the value of limbs[0, count), right-aligned with leading zeros, its
// sixteen-digit pieces written on `instructions`. digitsPerLimb is 18 or 15.
// Precondition: every limb under 10^digitsPerLimb; the value has at most `length` digits.
template <int32_t digitsPerLimb = kLimbDigits>
void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length, Instructions instructions);

extern template int32_t DigitsToLimbs<18>(const char*, int32_t, int32_t, Limb*);
extern template int32_t DigitsToLimbs<15>(const char*, int32_t, int32_t, Limb*);
extern template void LimbsToDigits<18>(const Limb*, int32_t, char*, int32_t, Instructions);
extern template void LimbsToDigits<15>(const Limb*, int32_t, char*, int32_t, Instructions);

}  // namespace grox
