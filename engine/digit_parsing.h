// Digit characters read back into numbers a vector at a time, one parse for each vector
// width: each pair of digits in a 16-bit lane (in one multiply-add where the instructions
// have it), then groups of four and of eight by multiply-adds of neighbouring lanes, then
// sixteen in a 64-bit word.
//
// ParseSixteenDigits("0000000000001234") is 1234.
#pragma once
#include <cstdint>

#include <emmintrin.h>
#include <immintrin.h>

#include "engine/processor.h"
#include "engine/wide.h"

namespace grox {

// The value of sixteen digits given in pairs, a pair's value (0 to 99) in each 16-bit lane,
// the first pair lowest.
inline uint64_t ParseSixteenDigitPairs(__m128i pairs) {
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | (1 << 16)));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(10000 | (1 << 16)));
    const auto upper = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
    const auto lower = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    return uint64_t{upper} * static_cast<uint64_t>(kWidePowersOfTen[8]) + lower;
}

// The value of sixteen digit characters, the first in the vector's lowest byte, in the
// 16-byte vector registers every x86-64 processor has.
inline uint64_t ParseSixteenDigits(__m128i characters) {
    const __m128i values = _mm_sub_epi8(characters, _mm_set1_epi8('0'));
    // A lane's first digit is its low byte.
    return ParseSixteenDigitPairs(_mm_add_epi16(
        _mm_mullo_epi16(_mm_and_si128(values, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)), _mm_srli_epi16(values, 8)));
}

// The value of sixteen digits given as their values (0 to 9), not characters, the first in
// the lowest byte, with AVX-512's instructions, which take a pair in one multiply-add. Only
// on the Avx512 way.
GROX_VECTORS_512 inline uint64_t ParseSixteenDigitValuesAvx512(__m128i values) {
    return ParseSixteenDigitPairs(_mm_maddubs_epi16(values, _mm_set1_epi16(1 << 8 | 10)));
}

// The value of the sixteen digit characters at digits.
inline uint64_t ParseSixteenDigits(const char* digits) {
    return ParseSixteenDigits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(digits)));
}

// The values of the four runs of sixteen digit characters in a 64-byte vector, one run in
// each 128-bit lane with its first character in the lane's lowest byte: each value in the
// first 64-bit half of its lane; the second halves hold nothing to be used. Only on the
// Avx512 way.
GROX_VECTORS_512 inline __m512i ParseSixteenDigitLanesAvx512(__m512i characters) {
    const __m512i values = _mm512_sub_epi8(characters, _mm512_set1_epi8('0'));
    // Pairs, fours and eights of digits in 16-, 32- and 32-bit lanes: the eights, packed,
    // stand twice in each 128-bit lane.
    const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi16(1 << 8 | 10));
    const __m512i fours = _mm512_madd_epi16(pairs, _mm512_set1_epi32(1 << 16 | 100));
    const __m512i eights = _mm512_madd_epi16(_mm512_packus_epi32(fours, fours), _mm512_set1_epi32(1 << 16 | 10000));
    return _mm512_add_epi64(_mm512_mul_epu32(eights, _mm512_set1_epi64(static_cast<int64_t>(kWidePowersOfTen[8]))),
                            _mm512_srli_epi64(eights, 32));
}

}  // namespace grox
