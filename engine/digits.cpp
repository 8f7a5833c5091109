#include "engine/digits.h"

#include <array>
#include <cassert>
#include <cstring>

#include <immintrin.h>

#include "engine/invariant_divide.h"

namespace grox {

namespace {

// The eight digit characters of x < 10^8, the first in the lowest byte. Lane k of eight
// takes the fraction of x / 10^(8-k) in 52 bits, x * ceil(2^52 / 10^(8-k)) mod 2^52, and
// its digit is the top of ten times that. The first digit is x * ceil(2^52 / 10^7) / 2^52
// (lane 1's multiplier) instead: the fraction's rounding error passes a digit's step only
// there, at the top of its lane's range (69,999,999 comes out with a 7); so each way is held
// to every x < 10^8 by a test.
alignas(64) constexpr std::array<uint64_t, 8> kFractions = [] {
    std::array<uint64_t, 8> fractions{};
    for (size_t k = 0; k < fractions.size(); ++k) {
        const Wide power = kWidePowersOfTen[8 - k];
        fractions[k] = static_cast<uint64_t>(((Wide{1} << 52) + power - 1) / power);
    }
    return fractions;
}();
alignas(64) constexpr std::array<uint64_t, 8> kFirst = {kFractions[1]};

GROX_VECTORS_512 __m128i EightDigitsAvx512(uint64_t x) {
    const __m512i xs = _mm512_set1_epi64(static_cast<int64_t>(x));
    const __m512i fractions = _mm512_madd52lo_epu64(_mm512_setzero_si512(), xs, _mm512_load_si512(kFractions.data()));
    // '0' in every lane, and in the first the first digit over it.
    const __m512i first = _mm512_madd52hi_epu64(_mm512_set1_epi64('0'), xs, _mm512_load_si512(kFirst.data()));
    const __m512i digits = _mm512_mask_madd52hi_epu64(first, 0xFE, fractions, _mm512_set1_epi64(10));
    return _mm512_maskz_cvtepi64_epi8(0xFF, digits);
}

// EightDigitsAvx512 in two 256-bit vectors of four lanes, for a result of one word (WriterWay).
GROX_VECTORS_512 __m128i EightDigitsInHalvesAvx512(uint64_t x) {
    const auto* fractions = reinterpret_cast<const __m256i*>(kFractions.data());
    const __m256i xs = _mm256_set1_epi64x(static_cast<int64_t>(x));
    const __m256i ten = _mm256_set1_epi64x(10);
    const __m256i zero = _mm256_set1_epi64x('0');
    const __m256i firstFractions = _mm256_madd52lo_epu64(_mm256_setzero_si256(), xs, _mm256_load_si256(fractions));
    const __m256i lastFractions = _mm256_madd52lo_epu64(_mm256_setzero_si256(), xs, _mm256_load_si256(fractions + 1));
    const __m256i first = _mm256_madd52hi_epu64(zero, xs, _mm256_load_si256(reinterpret_cast<const __m256i*>(kFirst.data())));
    const __m256i firstDigits = _mm256_mask_madd52hi_epu64(first, 0xE, firstFractions, ten);
    const __m256i lastDigits = _mm256_madd52hi_epu64(zero, lastFractions, ten);
    return _mm_unpacklo_epi32(_mm256_maskz_cvtepi64_epi8(0xF, firstDigits), _mm256_maskz_cvtepi64_epi8(0xF, lastDigits));
}

// out[0, 16) := the sixteen digits of value < 10^16, each half of eight by eightDigits.
template <__m128i (*eightDigits)(uint64_t)>
GROX_VECTORS_512 inline void SixteenDigitsBy(char* out, uint64_t value) {
    const uint64_t high = value / kTenToEight;
    const uint64_t low = value - high * kTenToEight;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(eightDigits(high), eightDigits(low)));
}

}  // namespace

GROX_VECTORS_512 void WriteSixteenDigitsAvx512(char* out, uint64_t value) {
    SixteenDigitsBy<EightDigitsAvx512>(out, value);
}

namespace {

// out[0, 19) := the nineteen digits of value < 10^19, the last sixteen by writeSixteen.
template <void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline void NineteenDigitsBy(char* out, uint64_t value) {
    auto top = static_cast<uint32_t>(value / kTenToSixteen);  // under 1000
    out[0] = static_cast<char>('0' + top / 100);
    WriteDigitPair(out + 1, top % 100);
    writeSixteen(out + 3, value % kTenToSixteen);
}

// WriteWideDigits, a value of one word by writeWord, each sixteen digits of a longer one by
// writeSixteen. (Not by SixteensDigitsBy: its test of the top digit is needless here, on
// the path of the shortest products.)
template <void (*writeWord)(char*, uint64_t), void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline int32_t WideDigitsBy(Wide value, char* out) {
    assert(value < kWidePowersOfTen[kWideDigits]);
    if (value < kTenToSixteen) {
        writeWord(out, Low(value));
        return kSixteenDigits;
    }
    if (value < kSixteensLimit) {
        const Sixteens halves = SplitSixteens(value);
        writeSixteen(out, halves.high);
        writeSixteen(out + kSixteenDigits, halves.low);
        return 2 * kSixteenDigits;
    }
    // The top word is under 10^38 / 2^64, so under 10^19.
    QuotientAndRemainder halves = DivideWide(High(value), Low(value), kTenToNineteenDivisor);
    NineteenDigitsBy<writeSixteen>(out, halves.quotient);
    NineteenDigitsBy<writeSixteen>(out + kWordDigits, halves.remainder);
    return 2 * kWordDigits;
}

// WriteSixteensDigits, each sixteen digits by writeSixteen.
template <void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline int32_t SixteensDigitsBy(Sixteens value, char* out) {
    if (value.high == 0) {
        writeSixteen(out, value.low);
        return kSixteenDigits;
    }
    writeSixteen(out, value.high);
    writeSixteen(out + kSixteenDigits, value.low);
    return 2 * kSixteenDigits;
}

// The digits of a number of four digits of base 10^width, the top one first, each written
// by writeDigit.
template <void (*writeDigit)(char*, uint64_t), int32_t width>
[[gnu::always_inline]] inline void FourDigitsBy(char* out, uint64_t top, uint64_t second, uint64_t third,
                                                uint64_t last) {
    writeDigit(out, top);
    writeDigit(out + width, second);
    writeDigit(out + 2 * width, third);
    writeDigit(out + 3 * width, last);
}

// The writers of whole raw results on each way, each compiled as one function with its
// sixteen-digit writes inlined: a call for each piece costs a short product more than the
// writing.
GROX_VECTORS_512 void WordDigitsAvx512(char* out, uint64_t value) {
    SixteenDigitsBy<EightDigitsInHalvesAvx512>(out, value);
}

GROX_VECTORS_512 int32_t WideDigitsAvx512(Wide value, char* out) {
    return WideDigitsBy<SixteenDigitsBy<EightDigitsInHalvesAvx512>, WriteSixteenDigitsAvx512>(value, out);
}

int32_t WideDigitsBaseline(Wide value, char* out) {
    return WideDigitsBy<WriteSixteenDigitsBaseline, WriteSixteenDigitsBaseline>(value, out);
}

GROX_VECTORS_512 int32_t SixteensDigitsAvx512(Sixteens value, char* out) {
    return SixteensDigitsBy<WriteSixteenDigitsAvx512>(value, out);
}

GROX_VECTORS_512 void SixtyFourDigitsAvx512(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last) {
    FourDigitsBy<WriteSixteenDigitsAvx512, kSixteenDigits>(out, top, second, third, last);
}

void SixtyFourDigitsBaseline(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last) {
    FourDigitsBy<WriteSixteenDigitsBaseline, kSixteenDigits>(out, top, second, third, last);
}

GROX_VECTORS_512 void SeventySixDigitsAvx512(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last) {
    FourDigitsBy<NineteenDigitsBy<WriteSixteenDigitsAvx512>, kWordDigits>(out, top, second, third, last);
}

void SeventySixDigitsBaseline(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last) {
    FourDigitsBy<NineteenDigitsBy<WriteSixteenDigitsBaseline>, kWordDigits>(out, top, second, third, last);
}

}  // namespace

void WriteWordDigits(char* out, uint64_t value, Instructions way) {
    if (way == Instructions::Avx512) {
        WordDigitsAvx512(out, value);
    } else {
        WriteSixteenDigitsBaseline(out, value);
    }
}

int32_t WriteWideDigits(Wide value, char* out, Instructions way) {
    return way == Instructions::Avx512 ? WideDigitsAvx512(value, out) : WideDigitsBaseline(value, out);
}

int32_t WriteSixteensDigits(Sixteens value, char* out, Instructions way) {
    return way == Instructions::Avx512 ? SixteensDigitsAvx512(value, out)
                                       : SixteensDigitsBy<WriteSixteenDigitsBaseline>(value, out);
}

void WriteSixtyFourDigits(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last, Instructions way) {
    if (way == Instructions::Avx512) {
        SixtyFourDigitsAvx512(out, top, second, third, last);
    } else {
        SixtyFourDigitsBaseline(out, top, second, third, last);
    }
}

void WriteSeventySixDigits(char* out, uint64_t top, uint64_t second, uint64_t third, uint64_t last,
                           Instructions way) {
    if (way == Instructions::Avx512) {
        SeventySixDigitsAvx512(out, top, second, third, last);
    } else {
        SeventySixDigitsBaseline(out, top, second, third, last);
    }
}

}  // namespace grox
