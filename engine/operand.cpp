#include "engine/operand.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <emmintrin.h>
#include <immintrin.h>

#include "engine/digit_parsing.h"
#include "engine/digits.h"
#include "engine/number_characters.h"
#include "engine/processor.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Register r's length := digits; *operand := a reading without sixteens, field by field:
// an Operand built whole and copied goes through wide vector stores, which the
// preparation's narrow reads of its fields cannot take their values from and must wait for.
void Accept(int32_t r, Operand* operand, int32_t digits, int32_t fraction, int32_t negative, Wide value) {
    RegSetLength(r, digits);
    operand->digits = digits;
    operand->fraction = fraction;
    operand->negative = negative;
    operand->value = value;
    operand->hasSixteens = false;
}

// ---- Loads ------------------------------------------------------------------------------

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

// ---- From masks to a reading ------------------------------------------------------------

// 0xFF for each byte of chars that is a digit "0" to "9": in SSE2 bytes, "0" to "9" less
// "0" + 128, with wrap-around, are the ten least signed bytes.
__m128i DigitMask(__m128i chars) {
    const __m128i shifted = _mm_sub_epi8(chars, _mm_set1_epi8(static_cast<char>('0' + 128)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 10));
}

// A bit for each byte of chars that is no digit, the first byte lowest.
uint32_t NonDigitBits(__m128i chars) { return static_cast<uint32_t>(_mm_movemask_epi8(DigitMask(chars))) ^ 0xFFFF; }

// bits, moved from an AVX-512 mask register to a general one: the compiler would otherwise
// work the step's arithmetic in mask registers, a chain of slower instructions.
template <typename Bits>
[[gnu::always_inline]] inline Bits InGeneralRegister(Bits bits) {
    asm("" : "+r"(bits));
    return bits;
}

// A bit for each of the 64 bytes of chars that is a digit, the first byte lowest, in a mask
// register, where the compression of the digits takes it without waiting on a move. Only
// on the Avx512 way.
[[gnu::always_inline]] GROX_VECTORS_512 inline __mmask64 DigitBitsAvx512(__m512i chars) {
    return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(chars, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
}

// What a vector shows of the part of a text that stands in it: its bytes from byte `from`
// (past the sign, and past whatever precedes the text in an aligned block) up to the
// terminator or the vector's end.
struct Piece {
    int32_t digits;    // of a clean piece: its digits
    int32_t integers;  // of a clean piece: its digits before the decimal character, or all
    int32_t point;     // 1 when the decimal character is in the vector
    int32_t ends;      // 1 when so is the terminator
    int32_t clean;     // 1 when digits and at most one decimal character, nothing else
};

// The one step of every vector reader to what a vector of `width` bytes shows of a text
// from byte `from`, given the first byte from there that is no digit (`first`, or the
// width when there is none), whether it is the decimal character, and the place `end` of
// the first such byte past the decimal character, or of `first` when that is no decimal
// character, and whether that is a terminator: a clean piece has no other byte that is no
// digit, so that counts follow from these places. Always inline, as every step of the
// short readers.
[[gnu::always_inline]] inline Piece PieceAt(int32_t from, int32_t first, bool isPoint, int32_t end, bool terminates,
                                            int32_t width) {
    const int32_t point = isPoint ? 1 : 0;
    return {end - from - point, first - from, point, terminates ? 1 : 0, terminates || end == width ? 1 : 0};
}

// PieceAt for the sixteen bytes at text, whose digits are `digits`: the two bytes it looks
// at are read from the text, a byte load each, in place of two more comparisons of the
// vector. Reads text[16].
[[gnu::always_inline]] inline Piece PieceOfSixteen(const char* text, uint32_t digits, char decimal, int32_t from) {
    const uint32_t nonDigits = ~digits & 0xFFFFu << from;
    const int32_t first = __builtin_ctz(nonDigits | 1u << 16);
    const bool isPoint = text[first] == decimal;
    const int32_t end = isPoint ? __builtin_ctz((nonDigits & (nonDigits - 1)) | 1u << 16) : first;
    return PieceAt(from, first, isPoint, end, end < 16 && text[end] == '\0', 16);
}

// PieceAt for 64 bytes chars whose digits are `digits` (DigitBitsAvx512), of which only
// those of `within` count: the rest are bytes before the text, or 0s in place of bytes
// past its page. The decimal characters and the terminators are compared for in all 64,
// beside the digits, and only looked up at bytes of `within`. Only on the Avx512 way.
[[gnu::always_inline]] GROX_VECTORS_512 inline Piece PieceOfSixtyFourAvx512(__m512i chars, uint64_t digits, char decimal,
                                                                          int32_t from, uint64_t within) {
    const uint64_t nonDigits = ~InGeneralRegister(digits) & within;
    const uint64_t points = InGeneralRegister(_mm512_cmpeq_epi8_mask(chars, _mm512_set1_epi8(decimal)));
    const uint64_t terminators = InGeneralRegister(_mm512_testn_epi8_mask(chars, chars));
    const uint64_t firstBit = nonDigits & (0 - nonDigits);
    const bool isPoint = (points & firstBit) != 0;
    const uint64_t rest = isPoint ? nonDigits ^ firstBit : nonDigits;
    const bool terminates = (terminators & rest & (0 - rest)) != 0;
    return PieceAt(from, std::countr_zero(nonDigits), isPoint, std::countr_zero(rest), terminates, 64);
}

// ---- Sixteen bytes at a time ------------------------------------------------------------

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
void CopyInSixteens(char* out, const char* from, int32_t n, int32_t room) {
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

// ReadOperand on the baseline instructions for a text whose terminator is not among its
// first sixteen bytes, or stands near the end of a page: a clean one is measured a block at
// a time, the rest go to ReadAnyText.
[[gnu::noinline]] Condition ReadLongBaseline(const char* text, char decimal, int32_t r, int32_t valueDigits,
                                             Operand* operand, int32_t negative) {
    // The first 48 bytes at once where they lie in one page; past them, block by block.
    uint64_t nonDigits = 0;
    int32_t reach = negative;
    if (InOnePage(text, 48)) {
        nonDigits = (NonDigitBits(LoadPastEnd(text)) & ~static_cast<uint32_t>(negative)) |
                    uint64_t{NonDigitBits(LoadPastEnd(text + 16))} << 16 | uint64_t{NonDigitBits(LoadPastEnd(text + 32))} << 32;
        reach = 48;
    }
    const int32_t point = nonDigits != 0 ? __builtin_ctzll(nonDigits) : reach + DigitsAt(text + reach);
    int32_t end = point;
    if (text[point] == decimal) {
        nonDigits &= nonDigits - 1;
        const int32_t after = std::max(point + 1, reach);
        end = nonDigits != 0 ? __builtin_ctzll(nonDigits) : after + DigitsAt(text + after);
    }
    // A clean text keeps every byte before `end`.
    if (!WithinTextLimit(end)) return Condition::InvalidOperand;
    // Its digits are read sixteen bytes at a time, from before and after the decimal
    // character, up to 16 bytes past the terminator.
    if (text[end] != '\0' || !InOnePage(text + end, 17)) return ReadAnyText(text, decimal, r, valueDigits, operand);
    const int32_t integers = point - negative;
    const int32_t digits = end - negative - (end > point ? 1 : 0);
    char* out = RegText(r);
    Wide value = 0;
    if (digits <= valueDigits) {
        value = ReadWideDigits(text + negative, integers, digits, out);
    } else {
        CopyInSixteens(out, text + negative, integers, kRegisterBytes);
        CopyInSixteens(out + integers, text + point + 1, digits - integers, kRegisterBytes - integers);
    }
    Accept(r, operand, digits, digits - integers, negative, value);
    return Condition::None;
}

// ReadOperand on the baseline instructions: a clean text that ends within sixteen bytes
// has its masks made in one vector, and its digits, taken from before and after the
// decimal character, stand in one vector, which goes to the register and is parsed for
// their value. Every other text goes on to ReadLongBaseline or ReadAnyText. Kept out of
// ReadOperand, so that the other way does not pay for the registers this one needs.
[[gnu::noinline]] Condition ReadShortBaseline(const char* text, char decimal, int32_t r, int32_t valueDigits,
                                                          Operand* operand, int32_t negative) {
    // Sixteen bytes are read whole, and so are the sixteen from the one after the decimal
    // character, after the sign.
    if (!InOnePage(text, 18)) return ReadLongBaseline(text, decimal, r, valueDigits, operand, negative);
    const auto digitBits = static_cast<uint32_t>(_mm_movemask_epi8(DigitMask(LoadPastEnd(text))));
    const Piece piece = PieceOfSixteen(text, digitBits, decimal, negative);
    if (!piece.clean) return ReadAnyText(text, decimal, r, valueDigits, operand);
    if (!piece.ends) return ReadLongBaseline(text, decimal, r, valueDigits, operand, negative);
    const __m128i digitChars = DigitsAround(text + negative, piece.integers);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(RegText(r)), digitChars);
    const uint64_t value = DivideByPowerOfTen(ValueOfSixteen(digitChars), 16 - piece.digits);
    Accept(r, operand, piece.digits, piece.digits - piece.integers, negative, Wide{value});
    return Condition::None;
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

// out[digits, digits + n) := the run of n digits at text[i], in a text of `length` bytes;
// returns n. Whole runs, the bulk of a long number, go in tight loops, sixteen bytes at a
// time in a long text (whose value is not gathered), then eight; each is stored at the
// next free place, which has room, as digits never outrun the text. While `gather`, value
// gathers the run's value as long as there are at most kWideDigits digits.
[[gnu::always_inline]] inline int32_t CopyDigitRun(const char* text, int32_t i, int32_t length, char* out, int32_t digits,
                                                   bool gather, Value& value) {
    const int32_t start = i;
    while (!gather && i + 16 <= length) {
        const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        if (NonDigitBits(characters) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + digits), characters);
        digits += 16;
        i += 16;
    }
    while (i + 8 <= length) {
        const uint64_t word = swar::Load(text + i);
        if ((~swar::DigitTopBits(word) & swar::kHighBits) != 0) break;
        swar::Store(out + digits, word);
        if (gather && digits <= kWideDigits) value.Append(swar::ParseEight(word), 8);
        digits += 8;
        i += 8;
    }
    if (i == length) return i - start;
    // A shorter run, from a word when the register has room for one.
    int32_t run = 0;
    if (length >= 8 && digits + 8 <= kRegisterBytes) {
        const uint64_t word = WordAt(text, i, length);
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
    return i + run - start;
}

// ---- On 512-bit byte instructions -------------------------------------------------------

// operand->value := the value of the first `digits` (at most kWideDigits) digit characters
// of chars (the bytes after them are not read): they are moved to end at byte 32, or 48
// when there are more than 32, behind "0"s, each sixteen of them in a 128-bit lane, and the
// lanes' values joined. Up to 32 digits, the two lanes are kept as operand->sixteens too.
GROX_VECTORS_512 void GatherValue(__m512i chars, int32_t digits, Operand* operand) {
    const int32_t end = digits <= 32 ? 32 : 48;
    const uint64_t placed = _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(end)) &
                            ~_bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(end - digits));
    const __m512i sixteens = ParseSixteenDigitLanesAvx512(_mm512_mask_expand_epi8(_mm512_set1_epi8('0'), placed, chars));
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
// behind those before them; every other text goes on to ReadAnyText. The blocks take
// bytes before the text and past its terminator, which belong to no object
// AddressSanitizer knows of: it is told not to watch them. Kept out of ReadVectorAvx512,
// so that a text of up to 64 bytes does not pay for the registers this loop needs.
[[gnu::noinline]] GROX_VECTORS_512 __attribute__((no_sanitize_address)) Condition ReadBlocksAvx512(
    const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand, int32_t negative) {
    const char* number = text + negative;
    const auto offset = static_cast<int32_t>(reinterpret_cast<uintptr_t>(number) & 63);
    const char* block = number - offset;
    char* out = RegText(r);
    int32_t kept = negative;
    int32_t digits = 0;
    int32_t integers = -1;  // the digits before the decimal character, once it is found
    for (int32_t from = offset;; block += 64, from = 0) {
        const uint64_t textFrom = ~uint64_t{0} << from;
        const __m512i chars = _mm512_load_si512(block);
        const __mmask64 digitBits = DigitBitsAvx512(chars);
        if ((digitBits & textFrom) == ~uint64_t{0}) {
            // A block of digits alone, the bulk of a long text, is stored as it is.
            kept += 64;
            if (!WithinTextLimit(kept)) return Condition::InvalidOperand;
            _mm512_storeu_si512(out + digits, chars);
            digits += 64;
            continue;
        }
        const Piece piece = PieceOfSixtyFourAvx512(chars, digitBits, decimal, from, textFrom);
        if (!piece.clean || (piece.point && integers >= 0)) return ReadAnyText(text, decimal, r, valueDigits, operand);
        kept += piece.digits + piece.point;
        if (!WithinTextLimit(kept)) return Condition::InvalidOperand;
        if (piece.point) integers = digits + piece.integers;
        // Near the register's end only the block's digits are stored.
        const __m512i packed = _mm512_maskz_compress_epi8(digitBits & textFrom, chars);
        if (digits + 64 <= kRegisterBytes) {
            _mm512_storeu_si512(out + digits, packed);
        } else {
            _mm512_mask_storeu_epi8(out + digits, _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(piece.digits)), packed);
        }
        digits += piece.digits;
        if (piece.ends) break;
    }
    // Only a text that reaches into the next page within its first 64 bytes can have few
    // enough digits for its value to be wanted: it is read back from the register.
    Accept(r, operand, digits, integers >= 0 ? digits - integers : 0, negative,
           digits <= valueDigits ? ValueOfDigits(out, digits) : Wide{0});
    return Condition::None;
}

// ReadOperand on 512-bit byte instructions for a text not read in sixteen bytes: a clean
// one that ends within 64 bytes is read with one load (of the bytes in text's page only),
// a comparison for each kind of character, and its digits packed together by one
// instruction; a longer one goes on to ReadBlocksAvx512, every other text to ReadAnyText.
// The load takes bytes past the terminator, which belong to no object AddressSanitizer
// knows of: it is told not to watch it.
GROX_VECTORS_512 __attribute__((no_sanitize_address)) Condition ReadVectorAvx512(
    const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand, int32_t negative) {
    const uint64_t pageRest = kPageBytes - (reinterpret_cast<uintptr_t>(text) & (kPageBytes - 1));
    const uint64_t readable = pageRest >= 64 ? ~uint64_t{0} : _bzhi_u64(~uint64_t{0}, static_cast<uint32_t>(pageRest));
    const __m512i chars = _mm512_maskz_loadu_epi8(readable, text);
    const __mmask64 digitBits = DigitBitsAvx512(chars);
    const uint64_t textBytes = readable & ~static_cast<uint64_t>(negative);
    const Piece piece = PieceOfSixtyFourAvx512(chars, digitBits, decimal, negative, textBytes);
    if (!piece.clean) return ReadAnyText(text, decimal, r, valueDigits, operand);
    if (!piece.ends) return ReadBlocksAvx512(text, decimal, r, valueDigits, operand, negative);
    // The register has room for all 64 bytes: the packed digits and what follows them. The
    // digits are packed with those past the terminator, which only follow them: the packing
    // then waits on one comparison, not on the terminator's too.
    static_assert(kRegisterBytes >= 64);
    const __m512i packed = _mm512_maskz_compress_epi8(digitBits, chars);
    _mm512_storeu_si512(RegText(r), packed);
    Accept(r, operand, piece.digits, piece.digits - piece.integers, negative, 0);
    if (piece.digits <= valueDigits) GatherValue(packed, piece.digits, operand);
    return Condition::None;
}

// ReadOperand on 512-bit byte instructions. A clean text that ends within sixteen bytes is
// read as ReadVectorAvx512 reads one of 64, in a vector of sixteen: its digits packed by
// one byte compression, without moving them around the decimal character, and their
// values by another, then parsed. Longer texts go to ReadVectorAvx512, other short ones to
// ReadAnyText.
GROX_VECTORS_512 Condition ReadShortAvx512(const char* text, char decimal, int32_t r, int32_t valueDigits,
                                           Operand* operand, int32_t negative) {
    if (!InOnePage(text, 17)) return ReadVectorAvx512(text, decimal, r, valueDigits, operand, negative);
    const __m128i chars = LoadPastEnd(text);
    const __m128i values = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __mmask16 digitBits = _mm_cmplt_epu8_mask(values, _mm_set1_epi8(10));
    const Piece piece = PieceOfSixteen(text, InGeneralRegister(uint32_t{digitBits}), decimal, negative);
    if (!piece.clean) return ReadAnyText(text, decimal, r, valueDigits, operand);
    if (!piece.ends) return ReadVectorAvx512(text, decimal, r, valueDigits, operand, negative);
    // As in ReadVectorAvx512, digits past the terminator are packed after the text's, then
    // "0"s (their values, packed apart, after the values): their value, less than a unit of
    // the text's last digit, is divided away below.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(RegText(r)), _mm_mask_compress_epi8(_mm_set1_epi8('0'), digitBits, chars));
    const uint64_t sixteen = ParseSixteenDigitValuesAvx512(_mm_maskz_compress_epi8(digitBits, values));
    const uint64_t value = DivideByPowerOfTen(sixteen, 16 - piece.digits);
    Accept(r, operand, piece.digits, piece.digits - piece.integers, negative, Wide{value});
    return Condition::None;
}

}  // namespace

Condition ReadAnyText(const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand) {
    char* out = RegText(r);
    KeptCharacters kept{0, LeadingSign(text), -1};
    // First, character by character, the usual start of a number: a leading "-", then
    // digits and one decimal character.
    int32_t i = kept.negative;
    uint64_t firstValue = 0;
    for (;; ++i) {
        // Each character is loaded once: a store to the register could be the text as far as
        // the compiler knows, and would make it load the character again.
        const char ch = text[i];
        const auto digit = static_cast<uint32_t>(static_cast<unsigned char>(ch) - '0');
        if (digit < 10 && kept.digits < kFirstDigits) {
            out[kept.digits++] = ch;
            firstValue = firstValue * 10 + digit;
        } else if (ch == decimal && kept.decimalAt < 0) {
            kept.decimalAt = kept.digits;
        } else {
            break;
        }
    }
    if (text[i] == '\0') {
        // The whole text: within every limit.
        Accept(r, operand, kept.digits, kept.Fraction(), kept.negative, Wide{firstValue});
        return Condition::None;
    }
    // Then the rest, measured first, in runs of digits and the characters between them.
    const size_t rest = strnlen(text + i, static_cast<size_t>(kRegisterBytes - i));
    if (!FitsRegister(i + rest)) return Condition::InvalidOperand;
    const int32_t length = i + static_cast<int32_t>(rest);
    Value value{0, firstValue, kept.digits};
    const bool gather = length <= kGatheredLength;
    while (i < length) {
        const int32_t run = CopyDigitRun(text, i, length, out, kept.digits, gather, value);
        kept.digits += run;
        i += run;
        if (i == length) break;
        const char ch = text[i++];
        if ((ch == kMinusSign || ch == decimal) && KeepSignOrPoint(ch, &kept) != OperandFault::None) {
            return Condition::InvalidOperand;
        }
    }
    if (!WithinTextLimit(kept.Count())) return Condition::InvalidOperand;
    Wide total = 0;
    if (kept.digits <= valueDigits) total = gather ? value.Total() : ValueOfDigits(out, kept.digits);
    Accept(r, operand, kept.digits, kept.Fraction(), kept.negative, total);
    return Condition::None;
}

Condition ReadOperand(const char* text, char decimal, int32_t r, int32_t valueDigits, Operand* operand,
                      Instructions instructions) {
    const int32_t negative = LeadingSign(text);
    if (instructions == Instructions::Avx512) return ReadShortAvx512(text, decimal, r, valueDigits, operand, negative);
    return ReadShortBaseline(text, decimal, r, valueDigits, operand, negative);
}

}  // namespace grox
