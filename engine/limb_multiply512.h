// Long multiplication on AVX-512's 52-bit multiply-adds (IFMA), the Avx512 way: the factors in limbs of base 10^15, each under 2^50, so that one
// instruction multiplies eight pairs of limbs and adds the low 52 bits of each product to a
// column, and a second adds the high bits. A block of eight neighbouring columns of the
// product is summed over the limbs of the first factor that meet it, in vector registers,
// with no carry between columns; the carries are passed on once, column by column, at the
// end.
//
// Against the base-10^18 columns (limb_multiply.h), which make one 64-bit multiplication
// a pair of limbs, this is the faster way from a few hundred digits on.
#pragma once
#include <cstdint>

namespace grox {

// product[0, lengthA + lengthB) := the digits of a[0, lengthA) times b[0, lengthB), leading
// zeros included ("12" * "34" gives "0408").
// Preconditions: a processor that runs the Avx512 way; lengthA and lengthB from 1 to kRegisterCapacity; a and b
// all digits.
void MultiplyDigitsAvx512(const char* a, int32_t lengthA, const char* b, int32_t lengthB, char* product);

}  // namespace grox
