#include "engine/operand.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <emmintrin.h>
#include <immintrin.h>

#include "engine/digits.h"
#include "engine/number_characters.h"
#include "engine/processor.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// *operand := a reading without sixteens, field by field: an Operand built whole and copied
// goes through wide vector stores, which the preparation's narrow reads of its fields
// cannot take their values from and must wait for.
void Describe(Operand* operand, int32_t digits, int32_t fraction, int32_t negative, Wide value) {
    operand->digits = digits;
    operand->fraction = fraction;
    operand->negative = negative;
    operand->value = value;
    operand->hasSixteens = false;
}

// ---- Sixteen bytes at a time ------------------------------------------------------------

// 0xFF for each byte of chars that is a digit "0" to "9": in SSE2 bytes, "0" to "9" less
// "0" + 128, with wrap-around, are the ten least signed bytes.
__m128i DigitMask(__m128i chars) {
    const __m128i shifted = _mm_sub_epi8(chars, _mm_set1_epi8(static_cast<char>('0' + 128)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 10));
}

// A bit for each byte of chars that is no digit, the first byte lowest.
uint32_t NonDigitBits(__m128i chars) { return static_cast<uint32_t>(_mm_movemask_epi8(DigitMask(chars))) ^ 0xFFFF; }

// The pages an x86-64 processor maps are multiples of 4096 bytes.
constexpr uintptr_t kPageBytes = 4096;

// Whether the `bytes` bytes from p lie in p's page.
bool InOnePage(const char* p, uintptr_t bytes) {
    return (reinterpret_cast<uintptr_t>(p) & (kPageBytes - 1)) <= kPageBytes - bytes;
}

// The sixteen bytes at p, which must be 16-byte aligned. An aligned block lies within one
// page, so it can be read whole once any of its bytes is known to be readable, though
// bytes before the text or past its terminator belong to no object that AddressSanitizer
// knows of: it is told not to watch this load.
__attribute__((no_sanitize_address)) __m128i LoadBlock(const char* p) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

// The sixteen bytes at p, of which only those up to a text's terminator are the text's: the
// caller has made sure that the rest lie in a page with them (InOnePage), so that they can
// be read, and AddressSanitizer is told not to watch this load.
__attribute__((no_sanitize_address)) __m128i LoadPastEnd(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Bytes of which those from index `first` (0 to 16) on are all ones, the rest 0.
__m128i OnesFrom(int32_t first) {
    alignas(16) static constexpr char kSteps[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kSteps + 16 - first));
}

// The sixteen characters of a clean text's digits from `from`, where the decimal character
// follows the first `integers` (0 to 16) of them: the text at from up to there, then the
// text at from + 1.
__m128i DigitsAround(const char* from, int32_t integers) {
    const __m128i past = OnesFrom(integers);
    return _mm_or_si128(_mm_andnot_si128(past, LoadPastEnd(from)), _mm_and_si128(past, LoadPastEnd(from + 1)));
}

// The value of sixteen characters, each non-digit counted as "0", in the first place the
// first character. Always inline: as a call it would make the short reader save registers
// of its own.
[[gnu::always_inline]] inline uint64_t ValueOfSixteen(__m128i chars) {
    const __m128i digits = DigitMask(chars);
    return ParseSixteenDigits(_mm_or_si128(_mm_and_si128(digits, chars), _mm_andnot_si128(digits, _mm_set1_epi8('0'))));
}

// ---- Clean texts ------------------------------------------------------------------------

// A bit for each byte of the 64-byte line at `line`, which must be 64-byte aligned, that is
// no digit, the first byte lowest. A line lies within one page, so it can be read whole
// once any of its bytes is known to be readable (see LoadBlock).
uint64_t NonDigitLine(const char* line) {
    return NonDigitBits(LoadBlock(line)) | uint64_t{NonDigitBits(LoadBlock(line + 16))} << 16 |
           uint64_t{NonDigitBits(LoadBlock(line + 32))} << 32 | uint64_t{NonDigitBits(LoadBlock(line + 48))} << 48;
}

// Whether the 64-byte line at `line` (as NonDigitLine takes it) is all digits.
bool DigitLine(const char* line) {
    const __m128i digits = _mm_and_si128(_mm_and_si128(DigitMask(LoadBlock(line)), DigitMask(LoadBlock(line + 16))),
                                         _mm_and_si128(DigitMask(LoadBlock(line + 32)), DigitMask(LoadBlock(line + 48))));
    return _mm_movemask_epi8(digits) == 0xFFFF;
}

// How many digits stand at p, counted a block of 16 bytes at a time from the aligned block
// that holds p up to the next 64-byte line, then a line at a time; a count past
// kRegisterBytes stops there, at a digit.
int32_t DigitsAt(const char* p) {
    const auto offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(p) & 15);
    const char* block = p - offset;
    uint32_t nonDigits = NonDigitBits(LoadBlock(block)) >> offset;
    if (nonDigits != 0) return __builtin_ctz(nonDigits);
    int32_t count = 16 - offset;
    for (block += 16; (reinterpret_cast<uintptr_t>(block) & 63) != 0; block += 16, count += 16) {
        nonDigits = NonDigitBits(LoadBlock(block));
        if (nonDigits != 0) return count + __builtin_ctz(nonDigits);
    }
    for (; count <= kRegisterBytes && DigitLine(block); block += 64) count += 64;
    return count > kRegisterBytes ? count : count + __builtin_ctzll(NonDigitLine(block));
}

// out := the digits of a clean text from `from`, `integers` of them before the decimal
// character and `digits` <= kWideDigits in all, sixteen at a time, with up to 15 more
// characters after them; returns their value.
Wide ReadWideDigits(const char* from, int32_t integers, int32_t digits, char* out) {
    auto block = [&](int32_t m) {
        const int32_t first = 16 * m;
        const __m128i chars = DigitsAround(from + first, std::clamp(integers - first, 0, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + first), chars);
        return chars;
    };
    // The last block ends in the terminator, which counts as "0", and what follows it:
    // digits, perhaps, but they make less than one unit of the last digit.
    auto last = [&](int32_t m) { return DivideByPowerOfTen(ValueOfSixteen(block(m)), 16 * (m + 1) - digits); };
    auto whole = [&](int32_t m) { return ParseSixteenDigits(block(m)); };
    if (digits <= 16) return last(0);
    const uint64_t first = whole(0);
    if (digits <= 32) return Wide{first} * static_cast<uint64_t>(kWidePowersOfTen[digits - 16]) + last(1);
    return (Wide{first} * kTenToSixteen + whole(1)) * static_cast<uint64_t>(kWidePowersOfTen[digits - 32]) + last(2);
}

// out[0, n) := from[0, n), sixteen bytes at a time, the last sixteen also past n while
// `room` (the bytes from out to the end of its register) allows.
void CopyDigits(char* out, const char* from, int32_t n, int32_t room) {
    auto copySixteen = [&](int32_t k) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), LoadPastEnd(from + k)); };
    int32_t k = 0;
    for (; k + 64 <= n; k += 64) {
        copySixteen(k);
        copySixteen(k + 16);
        copySixteen(k + 32);
        copySixteen(k + 48);
    }
    for (; k + 16 <= n; k += 16) copySixteen(k);
    if (k == n) return;
    if (k + 16 <= room) {
        copySixteen(k);
    } else {
        std::memcpy(out + k, from + k, static_cast<size_t>(n - k));
    }
}

// ---- Any text ---------------------------------------------------------------------------

// The next up to eight characters from text[i], the first in the lowest byte, in a text of
// `length` (at least 8) characters: when fewer than eight remain, the last eight are read and
// shifted so that text[i] comes first and zero bytes, which are no digits, follow the end.
uint64_t WordAt(const char* text, int32_t i, int32_t length) {
    if (i + 8 <= length) return swar::Load(text + i);
    return swar::Load(text + length - 8) >> (8 * (i + 8 - length));
}

// The value of the digits read so far, while there are at most kWideDigits of them:
// high * 10^lowDigits + low, so that they gather in 64 bits and go over into 128 bits only
// past kWordDigits of them. It is worked out from the characters as they are read: reading
// them back from the register would wait on the stores that just wrote them.
struct Value {
    Wide high;
    uint64_t low;
    int32_t lowDigits;

    void Append(uint64_t runValue, int32_t run) {
        if (lowDigits + run > kWordDigits) {
            high = high * static_cast<uint64_t>(kWidePowersOfTen[lowDigits]) + low;
            low = 0;
            lowDigits = 0;
        }
        low = low * static_cast<uint64_t>(kWidePowersOfTen[run]) + runValue;
        lowDigits += run;
    }

    Wide Total() const {
        return high == 0 ? Wide{low} : high * static_cast<uint64_t>(kWidePowersOfTen[lowDigits]) + low;
    }
};

// The value of digits[0, count), count at most kWideDigits.
Wide ValueOfDigits(const char* digits, int32_t count) {
    Value value{0, 0, 0};
    int32_t k = 0;
    for (; k + 8 <= count; k += 8) value.Append(swar::ParseEight(swar::Load(digits + k)), 8);
    uint64_t rest = 0;
    for (int32_t j = k; j < count; ++j) rest = rest * 10 + static_cast<uint64_t>(digits[j] - '0');
    value.Append(rest, count - k);
    return value.Total();
}

// Texts longer than this hardly ever hold kWideDigits digits or fewer: their value is not
// gathered as they are read, but read back from the register in the rare case it is wanted.
constexpr int32_t kGatheredLength = kWideDigits + 2;

// Digits taken one by one before the text is measured: a short text ends within them, and
// past them eight at a time is faster.
constexpr int32_t kFirstDigits = 8;

// ReadOperand for any text, character class by character class. Kept out of ReadOperand so
// that a clean text does not pay for the registers this loop needs.
[[gnu::noinline]] Condition ReadAnyText(const char* text, char decimal, int32_t r, int32_t valueDigits,
                                        Operand* operand) {
    char* out = RegText(r);
    int32_t digits = 0;      // digits written, never more than the characters read
    int32_t decimalAt = -1;  // digits before the decimal character
    // First, character by character, the usual start of a number: a leading "-", then
    // digits and one decimal character.
    int32_t negative = text[0] == kMinusSign ? 1 : 0;
    int32_t i = negative;
    uint64_t firstValue = 0;
    for (;; ++i) {
        // Each character is loaded once: a store to the register could be the text as far as
        // the compiler knows, and would make it load the character again.
        const char ch = text[i];
        const auto digit = static_cast<uint32_t>(static_cast<unsigned char>(ch) - '0');
        if (digit < 10 && digits < kFirstDigits) {
            out[digits++] = ch;
            firstValue = firstValue * 10 + digit;
        } else if (ch == decimal && decimalAt < 0) {
            decimalAt = digits;
        } else {
            break;
        }
    }
    if (text[i] == '\0') {
        // The whole text: within every limit.
        RegSetLength(r, digits);
        Describe(operand, digits, decimalAt >= 0 ? digits - decimalAt : 0, negative, Wide{firstValue});
        return Condition::None;
    }
    Value value{0, firstValue, digits};
    const size_t rest = strnlen(text + i, static_cast<size_t>(kRegisterBytes - i));
    if (i + rest > static_cast<size_t>(kRegisterCapacity)) return Condition::InvalidOperand;
    const int32_t length = i + static_cast<int32_t>(rest);
    const bool gather = length <= kGatheredLength;
    while (i < length) {
        // Whole runs of digits, the bulk of a long number, in tight loops, sixteen at a time
        // in a long text (whose value is not gathered), then eight: each run is stored at
        // the next free place, which has room, as digits never outrun the text.
        while (!gather && i + 16 <= length) {
            const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            if (NonDigitBits(characters) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + digits), characters);
            digits += 16;
            i += 16;
        }
        while (i + 8 <= length) {
            uint64_t word = swar::Load(text + i);
            if ((~swar::DigitTopBits(word) & swar::kHighBits) != 0) break;
            swar::Store(out + digits, word);
            if (gather && digits <= kWideDigits) value.Append(swar::ParseEight(word), 8);
            digits += 8;
            i += 8;
        }
        if (i == length) break;
        // A shorter run of digits, from a word when the register has room for one.
        int32_t run = 0;
        if (length >= 8 && digits + 8 <= kRegisterBytes) {
            uint64_t word = WordAt(text, i, length);
            swar::Store(out + digits, word);
            run = __builtin_ctzll(~swar::DigitTopBits(word) & swar::kHighBits) / 8;
            if (run > 0 && gather && digits <= kWideDigits) value.Append(swar::LeadingDigitsValue(word, static_cast<size_t>(run)), run);
        } else {
            uint64_t runValue = 0;
            for (; i + run < length && IsDigit(text[i + run]); ++run) {
                out[digits + run] = text[i + run];
                runValue = runValue * 10 + static_cast<uint64_t>(text[i + run] - '0');
            }
            if (gather && digits <= kWideDigits) value.Append(runValue, run);
        }
        digits += run;
        i += run;
        if (i == length) break;
        // Then the character that ended the run.
        char ch = text[i++];
        if (ch == kMinusSign) {
            if (digits > 0 || negative || decimalAt >= 0) return Condition::InvalidOperand;  // a sign only comes first
            negative = 1;
        } else if (ch == decimal) {
            if (decimalAt >= 0) return Condition::InvalidOperand;
            decimalAt = digits;
        }
    }
    const int32_t point = decimalAt >= 0 ? 1 : 0;
    if (digits + negative + point > kTextLimit) return Condition::InvalidOperand;
    RegSetLength(r, digits);
    Describe(operand, digits, point ? digits - decimalAt : 0, negative,
             digits > valueDigits ? Wide{0} : gather ? value.Total() : ValueOfDigits(out, digits));
    return Condition::None;
}

// What a reader that passes a text on has learnt of its first sixteen bytes: the bits of
// those that are no digits (NonDigitBits), less the sign, when the text's first 48 bytes lie
// in one page, and kOutOfPage when they do not.
constexpr uint32_t kOutOfPage = ~uint32_t{0};

// ReadOperand for a text whose terminator is not among its first sixteen bytes, or stands
// near the end of a page: a clean one is measured a block at a time, the rest go to
// ReadAnyText.
[[gnu::noinline]] Condition ReadLongerText(const char* text, char decimal, int32_t r, int32_t valueDigits,
                                           Operand* operand, uint32_t first) {
    const int32_t negative = text[0] == kMinusSign ? 1 : 0;
    // The first 48 bytes at once where they lie in one page; past them, block by block.
    uint64_t nonDigits = 0;
    int32_t reach = negative;
    if (first != kOutOfPage) {
        nonDigits = first | uint64_t{NonDigitBits(LoadPastEnd(text + 16))} << 16 |
                    uint64_t{NonDigitBits(LoadPastEnd(text + 32))} << 32;
        reach = 48;
    }
    const int32_t point = nonDigits != 0 ? __builtin_ctzll(nonDigits) : reach + DigitsAt(text + reach);
    int32_t end = point;
    if (text[point] == decimal) {
        nonDigits &= nonDigits - 1;
        const int32_t after = std::max(point + 1, reach);
        end = nonDigits != 0 ? __builtin_ctzll(nonDigits) : after + DigitsAt(text + after);
    }
    // Its digits are read sixteen bytes at a time, from before and after the decimal
    // character, up to 16 bytes past the terminator.
    if (text[end] != '\0' || end > kTextLimit || !InOnePage(text + end, 17)) return ReadAnyText(text, decimal, r, valueDigits, operand);
    const int32_t integers = point - negative;
    const int32_t digits = end - negative - (end > point ? 1 : 0);
    char* out = RegText(r);
    Wide value = 0;
    if (digits <= valueDigits) {
        value = ReadWideDigits(text + negative, integers, digits, out);
    } else {
        CopyDigits(out, text + negative, integers, kRegisterBytes);
        CopyDigits(out + integers, text + point + 1, digits - integers, kRegisterBytes - integers);
    }
    RegSetLength(r, digits);
    Describe(operand, digits, digits - integers, negative, value);
    return Condition::None;
}

// ---- On 512-bit byte instructions -------------------------------------------------------

// Whether a text whose bytes before its terminator that are neither digits nor its leading
// sign are `others`, and of those the decimal characters `points` (a bit for each byte),
// is clean: nothing else stands among its digits, and at most one decimal character.
template <typename Bits>
bool CleanBits(Bits others, Bits points) {
    return others == points && (points & (points - 1)) == 0;
}

// The bits of the bytes before the first terminator, given a bit for each terminator
// (at least one).
template <typename Bits>
Bits BytesBefore(Bits terminators) {
    return (terminators ^ (terminators - 1)) >> 1;
}

// A bit for each of the 64 bytes of chars that is a digit "0" to "9", the first byte lowest.
GROX_VECTORS_512 uint64_t DigitBytes(__m512i chars) {
    return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(chars, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
}

// The fraction digits of a clean text: its digits past the decimal character's bit, if it
// has one.
template <typename Bits>
int32_t FractionBits(Bits digitBits, Bits point) {
    return std::popcount(static_cast<Bits>(digitBits & (0 - point)));
}

// operand->value := the value of `digits` (at most kWideDigits) digit values, the first in
// byte 0 of values (the bytes after them are not read): they are moved to end at byte 32,
// or 48 when there are more than 32, each sixteen of them gathered in the first 64-bit lane
// of a 128-bit one, and those lanes joined. Up to 32 digits, the two lanes are kept as
// operand->sixteens too.
GROX_VECTORS_512 void GatherValue(__m512i values, int32_t digits, Operand* operand) {
    alignas(64) static constexpr std::array<char, 64> kPlaces = [] {
        std::array<char, 64> places{};
        for (size_t i = 0; i < places.size(); ++i) places[i] = static_cast<char>(i);
        return places;
    }();
    const int32_t end = digits <= 32 ? 32 : 48;
    const auto firstPlace = static_cast<uint32_t>(end - digits);
    const uint64_t placed = _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(end)) & ~_bzhi_u64(~uint64_t{0}, firstPlace);
    const __m512i from =
        _mm512_sub_epi8(_mm512_load_si512(kPlaces.data()), _mm512_set1_epi8(static_cast<char>(firstPlace)));
    const __m512i aligned = _mm512_maskz_permutexvar_epi8(placed, from, values);
    // Pairs, fours and eights of digits in 16-, 32- and 32-bit lanes, then sixteens in the
    // first 64-bit lane of each 128.
    const __m512i pairs = _mm512_maddubs_epi16(aligned, _mm512_set1_epi16(1 << 8 | 10));
    const __m512i fours = _mm512_madd_epi16(pairs, _mm512_set1_epi32(1 << 16 | 100));
    const __m512i eights = _mm512_madd_epi16(_mm512_packus_epi32(fours, fours), _mm512_set1_epi32(1 << 16 | 10000));
    const __m512i sixteens = _mm512_add_epi64(_mm512_mul_epu32(eights, _mm512_set1_epi64(kTenToEight)),
                                              _mm512_srli_epi64(eights, 32));
    const __m256i firstHalf = _mm512_castsi512_si256(sixteens);
    const auto first = static_cast<uint64_t>(_mm256_extract_epi64(firstHalf, 0));
    const auto second = static_cast<uint64_t>(_mm256_extract_epi64(firstHalf, 2));
    if (end == 32) {
        operand->value = Wide{first} * kTenToSixteen + second;
        operand->hasSixteens = true;
        operand->sixteens = {first, second};
        return;
    }
    const auto third = static_cast<uint64_t>(_mm256_extract_epi64(_mm512_maskz_extracti64x4_epi64(0xF, sixteens, 1), 0));
    operand->value = Wide{first} * kWidePowersOfTen[32] + Wide{second} * kTenToSixteen + third;
}

// ReadOperand on 512-bit byte instructions for a text whose terminator is not among the
// bytes of its first 64 that lie in its page: a clean one is read a 64-byte aligned block
// at a time (a block lies within one page), each block's digits packed by one compression
// behind those before them; every other text goes on to ReadLongerText. The blocks take
// bytes before the text and past its terminator, which belong to no object
// AddressSanitizer knows of: it is told not to watch them. Kept out of ReadInOneVector, so
// that a text of up to 64 bytes does not pay for the registers this loop needs.
[[gnu::noinline]] GROX_VECTORS_512 __attribute__((no_sanitize_address)) Condition ReadInBlocks(
    const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand, uint32_t first) {
    const auto offset = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text) & 63);
    const char* block = text - offset;
    const int32_t negative = text[0] == kMinusSign ? 1 : 0;
    // The bits of the block's bytes that belong to the text, less its sign.
    uint64_t textFrom = ~uint64_t{0} << offset << negative;
    char* out = RegText(r);
    int32_t digits = 0;
    int32_t integers = -1;  // the digits before the decimal character, once it is found
    for (;; block += 64, textFrom = ~uint64_t{0}) {
        const __m512i chars = _mm512_load_si512(block);
        const uint64_t digitBytes = DigitBytes(chars);
        if ((digitBytes & textFrom) == ~uint64_t{0}) {
            // A block of digits alone, the bulk of a long text, is stored as it is.
            if (digits + 64 > kTextLimit) return Condition::InvalidOperand;
            _mm512_storeu_si512(out + digits, chars);
            digits += 64;
            continue;
        }
        const uint64_t terminators = _mm512_testn_epi8_mask(chars, chars) & textFrom;
        const uint64_t textBytes = terminators == 0 ? textFrom : BytesBefore(terminators) & textFrom;
        const uint64_t digitBits = digitBytes & textBytes;
        const uint64_t others = textBytes & ~digitBits;
        const uint64_t point = _mm512_cmpeq_epi8_mask(chars, _mm512_set1_epi8(decimal)) & others;
        if (!CleanBits(others, point) || (point != 0 && integers >= 0)) {
            return ReadLongerText(text, decimal, r, valueDigits, operand, first);
        }
        const auto count = static_cast<int32_t>(_mm_popcnt_u64(digitBits));
        // More digits than a text may keep: refused, as by every reader.
        if (digits + count > kTextLimit) return Condition::InvalidOperand;
        if (point != 0) integers = digits + std::popcount(digitBits & (point - 1));
        // Near the register's end only the block's digits are stored.
        const __m512i packed = _mm512_maskz_compress_epi8(digitBits, chars);
        if (digits + 64 <= kRegisterBytes) {
            _mm512_storeu_si512(out + digits, packed);
        } else {
            _mm512_mask_storeu_epi8(out + digits, _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(count)), packed);
        }
        digits += count;
        if (terminators != 0) break;
    }
    const int32_t point = integers >= 0 ? 1 : 0;
    if (digits + negative + point > kTextLimit) return Condition::InvalidOperand;
    // Only a text that reaches into the next page within its first 64 bytes can be this
    // short: ReadLongerText works out its value.
    if (digits <= valueDigits) return ReadLongerText(text, decimal, r, valueDigits, operand, first);
    RegSetLength(r, digits);
    Describe(operand, digits, point ? digits - integers : 0, negative, 0);
    return Condition::None;
}

// ReadOperand on 512-bit byte instructions for a text not read in sixteen bytes: a clean
// one that ends within 64 bytes is read with one load (of the bytes in text's page only), a
// comparison for each kind of character, and its digits packed together by one
// instruction; a longer one goes on to ReadInBlocks, every other text to ReadLongerText.
// The load takes bytes past the terminator, which belong to no object AddressSanitizer
// knows of: it is told not to watch it.
GROX_VECTORS_512 __attribute__((no_sanitize_address)) Condition ReadInOneVector(
    const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand, uint32_t first) {
    const uint64_t pageRest = kPageBytes - (reinterpret_cast<uintptr_t>(text) & (kPageBytes - 1));
    const uint64_t readable = pageRest >= 64 ? ~uint64_t{0} : _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(pageRest));
    const __m512i chars = _mm512_maskz_loadu_epi8(readable, text);
    const uint64_t terminators = _mm512_mask_cmpeq_epi8_mask(readable, chars, _mm512_setzero_si512());
    if (terminators == 0) return ReadInBlocks(text, decimal, r, valueDigits, operand, first);
    const uint64_t textBytes = BytesBefore(terminators);
    const uint64_t digitBytes = DigitBytes(chars);
    const uint64_t digitBits = digitBytes & textBytes;
    const int32_t negative = text[0] == kMinusSign ? 1 : 0;
    const uint64_t others = textBytes & ~digitBits & ~static_cast<uint64_t>(negative);
    const uint64_t point = _mm512_mask_cmpeq_epi8_mask(others, chars, _mm512_set1_epi8(decimal));
    if (!CleanBits(others, point)) return ReadLongerText(text, decimal, r, valueDigits, operand, first);
    const auto digits = static_cast<int32_t>(_mm_popcnt_u64(digitBits));
    // The register has room for all 64 bytes: the packed digits and what follows them. The
    // digits are packed with those past the terminator, which only follow them: the packing
    // then waits on one comparison, not on the terminator's too.
    static_assert(kRegisterBytes >= 64);
    const __m512i packed = _mm512_maskz_compress_epi8(digitBytes, chars);
    _mm512_storeu_si512(RegText(r), packed);
    RegSetLength(r, digits);
    Describe(operand, digits, FractionBits(digitBits, point), negative, 0);
    if (digits <= valueDigits) GatherValue(_mm512_sub_epi8(packed, _mm512_set1_epi8('0')), digits, operand);
    return Condition::None;
}

// ReadOperand on 512-bit byte instructions. A clean text that ends within sixteen bytes is
// read as ReadInOneVector reads one of 64, in a vector of sixteen: its kinds of characters
// compared into mask registers, without looking up where the decimal character stands,
// and its digits packed by one byte compression, then parsed for their value. Longer texts
// go to ReadInOneVector, other short ones to ReadLongerText.
GROX_VECTORS_512 Condition ReadWithWidestInstructions(const char* text, char decimal, int32_t r, int32_t valueDigits,
                                                      Operand* operand) {
    if (!InOnePage(text, 16)) return ReadInOneVector(text, decimal, r, valueDigits, operand, kOutOfPage);
    const __m128i chars = LoadPastEnd(text);
    const int32_t negative = (_mm_cvtsi128_si32(chars) & 0xFF) == kMinusSign ? 1 : 0;
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i values = _mm_sub_epi8(chars, zero);
    const uint32_t digitBits = _mm_cmplt_epu8_mask(values, _mm_set1_epi8(10));
    const uint32_t terminators = _mm_testn_epi8_mask(chars, chars);
    const uint32_t nonDigits = (~digitBits & 0xFFFF) & ~static_cast<uint32_t>(negative);
    if (terminators == 0) return ReadInOneVector(text, decimal, r, valueDigits, operand, InOnePage(text, 48) ? nonDigits : kOutOfPage);
    const uint32_t textBytes = BytesBefore(terminators);
    const uint32_t others = textBytes & nonDigits;
    const uint32_t point = _mm_mask_cmpeq_epi8_mask(others, chars, _mm_set1_epi8(decimal));
    if (!CleanBits(others, point)) return ReadLongerText(text, decimal, r, valueDigits, operand, InOnePage(text, 48) ? nonDigits : kOutOfPage);
    const uint32_t kept = digitBits & textBytes;
    const auto digits = static_cast<int32_t>(_mm_popcnt_u32(kept));
    // As in ReadInOneVector, digits past the terminator are packed after the text's: their
    // value, less than a unit of the text's last digit, is divided away below.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(RegText(r)), _mm_maskz_compress_epi8(digitBits, chars));
    RegSetLength(r, digits);
    const __m128i packed = _mm_maskz_compress_epi8(digitBits, values);
    const __m128i pairs = _mm_maddubs_epi16(packed, _mm_set1_epi16(1 << 8 | 10));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
    const __m128i eights = _mm_madd_epi16(_mm_packus_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
    const uint64_t sixteen = uint64_t{static_cast<uint32_t>(_mm_cvtsi128_si32(eights))} * kTenToEight +
                             static_cast<uint32_t>(_mm_extract_epi32(eights, 1));
    Describe(operand, digits, FractionBits(kept, point), negative, Wide{DivideByPowerOfTen(sixteen, 16 - digits)});
    return Condition::None;
}

}  // namespace

Condition ReadOperand(const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand,
                      Instructions instructions) {
    if (instructions == Instructions::Avx512) {
        return ReadWithWidestInstructions(text, decimal, r, valueDigits, operand);
    }
    // Most texts are clean: an optional "-", digits, at most one decimal character, so that
    // the first two bytes after the sign that are no digits are the decimal character and
    // the terminator, or the terminator alone. In the short ones, which end within sixteen
    // bytes, both show in the bits of one vector comparison; their digits then stand in one
    // vector, which goes to the register and is parsed for their value.
    const int32_t negative = text[0] == kMinusSign ? 1 : 0;
    // Sixteen bytes are read whole, and up to 48 if the text is longer.
    if (!InOnePage(text, 48)) return ReadLongerText(text, decimal, r, valueDigits, operand, kOutOfPage);
    const uint32_t nonDigits = NonDigitBits(LoadPastEnd(text)) & ~static_cast<uint32_t>(negative);
    const int32_t point = __builtin_ctz(nonDigits | 1u << 16);
    const int32_t end = text[point] == decimal ? __builtin_ctz((nonDigits & (nonDigits - 1)) | 1u << 16) : point;
    if (end >= 16 || text[end] != '\0') return ReadLongerText(text, decimal, r, valueDigits, operand, nonDigits);
    const int32_t integers = point - negative;
    const int32_t digits = end - negative - (end > point ? 1 : 0);
    char* out = RegText(r);
    const __m128i digitChars = DigitsAround(text + negative, integers);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), digitChars);
    const uint64_t value = DivideByPowerOfTen(ValueOfSixteen(digitChars), 16 - digits);
    RegSetLength(r, digits);
    Describe(operand, digits, digits - integers, negative, Wide{value});
    return Condition::None;
}

}  // namespace grox
