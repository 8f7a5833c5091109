#include "engine/operand.h"

#include <cstring>

#include <emmintrin.h>

#include "engine/number_characters.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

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

// Whether the sixteen characters at text are all digits, in one comparison of SSE2 bytes:
// "0" to "9" less "0" + 128, with wrap-around, are the ten least signed bytes.
bool SixteenDigits(__m128i characters) {
    const __m128i shifted = _mm_sub_epi8(characters, _mm_set1_epi8(static_cast<char>('0' + 128)));
    return _mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(-128 + 10))) == 0xFFFF;
}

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

// Digits taken one by one before the text is measured: most operands end within them, and
// past them eight at a time is faster.
constexpr int32_t kFirstDigits = 8;

}  // namespace

Condition ReadOperand(const char* text, char decimal, int32_t r, Operand* operand) {
    char* out = RegText(r);
    int32_t digits = 0;      // digits written, never more than the characters read
    int32_t decimalAt = -1;  // digits before the decimal character
    // First, character by character, what most operands consist of: a leading "-", then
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
        *operand = Operand{digits, decimalAt >= 0 ? digits - decimalAt : 0, negative, Wide{firstValue}};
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
            if (!SixteenDigits(characters)) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + digits), characters);
            digits += 16;
            i += 16;
        }
        while (i + 8 <= length) {
            uint64_t word = swar::Load(text + i);
            if ((~swar::DigitBytes(word) & swar::kHighBits) != 0) break;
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
            run = __builtin_ctzll(~swar::DigitBytes(word) & swar::kHighBits) / 8;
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
    *operand = Operand{digits, point ? digits - decimalAt : 0, negative,
                       digits > kWideDigits ? Wide{0} : gather ? value.Total() : ValueOfDigits(out, digits)};
    return Condition::None;
}

}  // namespace grox
