#include "engine/operand.h"

#include <cstring>

#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

bool IsDigit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

// The next up to eight characters from text[i], the first in the lowest byte, in a text of
// `length` (at least 8) characters: when fewer than eight remain, the last eight are read and
// shifted so that text[i] comes first and zero bytes, which are no digits, follow the end.
uint64_t WordAt(const char* text, int32_t i, int32_t length) {
    if (i + 8 <= length) return swar::Load(text + i);
    return swar::Load(text + length - 8) >> (8 * (i + 8 - length));
}

// The value of `count` (at most kWideDigits) digit characters: the first count % 8, then
// words of eight. The characters are those of a register, which has room to read eight at
// any of them.
Wide ValueOf(const char* digits, int32_t count) {
    const int32_t head = count % 8;
    uint64_t low = head > 0 ? swar::LeadingDigitsValue(swar::Load(digits), static_cast<size_t>(head)) : 0;
    int32_t k = head;
    for (; k < count && k + 8 <= kWordDigits; k += 8) low = low * 100000000 + swar::ParseEight(swar::Load(digits + k));
    Wide value = low;
    for (; k < count; k += 8) value = value * 100000000 + swar::ParseEight(swar::Load(digits + k));
    return value;
}

}  // namespace

Condition ReadOperand(const char* text, char decimal, int32_t r, Operand* operand) {
    const size_t textLength = strnlen(text, kRegisterBytes);
    if (textLength > static_cast<size_t>(kRegisterCapacity)) return Condition::InvalidOperand;
    const int32_t length = static_cast<int32_t>(textLength);
    char* out = RegText(r);
    int32_t digits = 0;      // digits written, never more than the characters read
    int32_t decimalAt = -1;  // digits before the decimal character
    // A leading sign, the common case, is taken before any word is read.
    int32_t negative = text[0] == '-' ? 1 : 0;
    for (int32_t i = negative; i < length;) {
        // A run of digits: eight characters at a time, each word stored whole at the next
        // free place, which has room for eight; a text too short for words, one by one.
        int32_t run = 0;
        if (length >= 8 && digits + 8 <= kRegisterBytes) {
            uint64_t word = WordAt(text, i, length);
            uint64_t nonDigits = ~swar::DigitBytes(word) & swar::kHighBits;
            swar::Store(out + digits, word);
            run = nonDigits == 0 ? 8 : __builtin_ctzll(nonDigits) / 8;
        } else {
            for (; i + run < length && IsDigit(text[i + run]); ++run) out[digits + run] = text[i + run];
        }
        digits += run;
        i += run;
        if (run == 8 || i == length) continue;
        // Then the character that ended the run.
        char ch = text[i++];
        if (ch == '-') {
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
                       digits <= kWideDigits ? ValueOf(out, digits) : Wide{0}};
    return Condition::None;
}

}  // namespace grox
