// Machine words written as decimal digits, at fixed widths with their leading zeros, so
// that a word's digits never wait on one another: the way the limb kernels and the word
// kernels write their raw results (digit_parsing.h reads them back), and a word divided by a
// power of ten. Each writer has two ways (Instructions), and which way a result's writer
// takes on each way of the engine is one table, WriterWay.
//
// WriteSixteenDigitsBaseline(out, 1234) writes "0000000000001234"; WriteWideDigits(10^20,
// out, way) writes the 32 digits "00000000000100000000000000000000" and returns 32.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "engine/digit_parsing.h"
#include "engine/invariant_divide.h"
#include "engine/processor.h"
#include "engine/wide.h"

namespace grox {

constexpr uint64_t kTenToEight = 100000000;
constexpr uint64_t kTenToSixteen = kTenToEight * kTenToEight;
// The digits WriteSixteenDigitsBaseline writes: a word under 10^16.
constexpr int32_t kSixteenDigits = 16;
constexpr uint64_t kTenToNineteen = kTenToSixteen * 1000;
// 10^19 and 10^16 as the divisors of a two-word number: they split it into words of
// nineteen and of sixteen digits.
inline constexpr Reciprocal kTenToNineteenDivisor{kTenToNineteen};
inline constexpr Reciprocal kTenToSixteenDivisor{kTenToSixteen};

// The numbers that two digits of base 10^16 hold.
constexpr Wide kSixteensLimit = kWidePowersOfTen[2 * kSixteenDigits];

// value in base 10^16, value < kSixteensLimit: its top word is under 10^32 / 2^64, so under
// 10^16.
inline Sixteens SplitSixteens(Wide value) {
    const QuotientAndRemainder split = DivideWide(High(value), Low(value), kTenToSixteenDivisor);
    return {split.quotient, split.remainder};
}

// The digit characters "00" to "99", two by two.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// out[0, 2) := the two digits of pair < 100.
inline void WriteDigitPair(char* out, uint32_t pair) { std::memcpy(out, kDigitPairs + 2 * pair, 2); }

// out[0, 16) := the sixteen digits of value < 10^16, in the 16-byte vector registers every
// x86-64 processor has: two halves of eight digits, each split into two groups of four by a
// multiplication with a reciprocal of 10^4; each group into two pairs, each pair into two
// digits, in 16-bit lanes (x / 100 = (x * 5243) >> 19 below 10^4, x / 10 = (x * 103) >> 10
// below 100), the first of each in the lower half of its lane, so that the digits come out
// in order.
inline void WriteSixteenDigitsBaseline(char* out, uint64_t value) {
    const __m128i halves = _mm_set_epi64x(static_cast<int64_t>(value % kTenToEight), static_cast<int64_t>(value / kTenToEight));
    const __m128i fours = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
    const __m128i lastFours = _mm_sub_epi32(halves, _mm_mul_epu32(fours, _mm_set1_epi32(10000)));
    const __m128i groups = _mm_or_si128(fours, _mm_slli_epi64(lastFours, 32));
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(groups, _mm_set1_epi32(5243)), 3);
    const __m128i lastPairs = _mm_sub_epi16(groups, _mm_mullo_epi16(hundreds, _mm_set1_epi32(100)));
    const __m128i pairs = _mm_or_si128(hundreds, _mm_slli_epi32(lastPairs, 16));
    const __m128i tens = _mm_srli_epi16(_mm_mullo_epi16(pairs, _mm_set1_epi16(103)), 10);
    const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
    const __m128i digits = _mm_or_si128(tens, _mm_slli_epi16(ones, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi8(digits, _mm_set1_epi8('0')));
}

// WriteSixteenDigitsBaseline on AVX-512's 52-bit multiply-adds, in 512-bit vectors: each
// digit of a half of eight comes from its own lane, without waiting on the others.
// Precondition: the processor has AVX-512.
void WriteSixteenDigitsAvx512(char* out, uint64_t value);

// floor(x / 10^k) for x < 2^63 and k from 0 to 16, without a division: the high word of a
// product with m = 2^(64 + s) / 10^k rounded up, shifted right by s, where 2^s < 10^k <
// 2^(s+1). As m exceeds 2^(64 + s) / 10^k by less than 1, x * m / 2^(64 + s) exceeds x / 10^k
// by less than x / 2^(64 + s) < 2^-(s+1) < 10^-k, and x / 10^k lies at least 10^-k below the
// next whole number.
inline uint64_t DivideByPowerOfTen(uint64_t x, int32_t k) {
    struct Multiplier {
        uint64_t multiplier;
        int32_t shift;
    };
    static constexpr std::array<Multiplier, kSixteenDigits + 1> kReciprocals = [] {
        std::array<Multiplier, kSixteenDigits + 1> reciprocals{};
        for (size_t n = 1; n < reciprocals.size(); ++n) {
            const Wide power = kWidePowersOfTen[n];
            int32_t s = 0;
            while (Wide{1} << (s + 1) < power) ++s;
            reciprocals[n] = {static_cast<uint64_t>(((Wide{1} << (64 + s)) + power - 1) / power), s};
        }
        return reciprocals;
    }();
    const Multiplier& reciprocal = kReciprocals[static_cast<size_t>(k)];
    const auto quotient = static_cast<uint64_t>((Wide{x} * reciprocal.multiplier) >> 64) >> reciprocal.shift;
    return k == 0 ? x : quotient;
}

// The raw results the writers below and LimbsToDigits write, by the kernels that leave them.
enum class WrittenResult { WordSum, WordProduct, WordQuotient, LimbProduct, LimbQuotient };

// The way of the writer that a result takes on the engine's way `way`: the way itself, but
// for the quotients of the register kernels, which take the baseline writer on every way:
// after 512-bit multiply-adds the core runs slower for a while, which a quotient written
// after a long division pays for longer than the wider writer saves. For the same reason
// the Avx512 writer of one word (a sum, or a product or quotient of one word) is the
// 256-bit form of WriteSixteenDigitsAvx512; results of several words take the 512-bit form.
constexpr Instructions WriterWay(WrittenResult result, Instructions way) {
    using enum Instructions;
    constexpr Instructions kWriterWays[][2] = {
        // on Baseline, on Avx512
        {Baseline, Avx512},  // WordSum
        {Baseline, Avx512},  // WordProduct
        {Baseline, Avx512},  // WordQuotient
        {Baseline, Avx512},  // LimbProduct
        {Baseline, Baseline},  // LimbQuotient
    };
    return kWriterWays[static_cast<int>(result)][static_cast<int>(way)];
}

// The writers of whole raw results, each on `way` (only where the processor has it).

// out[0, 16) := the sixteen digits of value < 10^16, a result of one word.
void WriteWordDigits(char* out, uint64_t value, Instructions way);

// Writes the digits of value < 10^38 to out, with leading zeros to 16, 32 or 38 digits,
// the fewest of those that hold it; returns how many.
int32_t WriteWideDigits(Wide value, char* out, Instructions way);

// Writes the digits of value < 10^32, given in base 10^16, to out, with leading zeros to 16
// or 32 digits, the fewer that hold it; returns how many.
int32_t WriteSixteensDigits(Sixteens value, char* out, Instructions way);

// out[0, 64) := the 64 digits of a number of four base-10^16 digits, each under 10^16, the
// top one first.
void WriteSixtyFourDigits(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last, Instructions way);

// out[0, 76) := the 76 digits of a number of four base-10^19 digits, each under 10^19, the
// top one first.
void WriteSeventySixDigits(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last,
                           Instructions way);

}  // namespace grox
