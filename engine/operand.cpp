#include "engine/operand.h"

#include <cstring>

#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// The value of the digits read so far, while there are at most kWideDigits of them:
// high * 10^lowDigits + low, so that they gather in 64 bits and go over into 128 bits only
// past kWordDigits of them.
struct Value {
    Wide high = 0;
    uint64_t low = 0;
    int32_t lowDigits = 0;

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

// The reader's state between characters.
struct Reading {
    char* out;          // the register's text
    int32_t digits;     // digits written, never more than the characters read
    int32_t decimalAt;  // digits before the decimal character, -1 for none
    int32_t negative;
    Value value;

    // Counts in `run` digits, already written, whose value is runValue.
    void CountRun(int32_t run, uint64_t runValue) {
        if (digits <= kWideDigits) value.Append(runValue, run);
        digits += run;
    }

    // Takes one character that is not a digit; false when it makes the text no number.
    bool TakeOther(char ch, char decimal) {
        if (ch == '-') {
            if (digits > 0 || negative || decimalAt >= 0) return false;  // a sign only comes first
            negative = 1;
        } else if (ch == decimal) {
            if (decimalAt >= 0) return false;
            decimalAt = digits;
        }
        return true;
    }
};

bool IsDigit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

// Digits read one by one from the start: a short number needs no more, and past them eight
// at a time is faster.
constexpr int32_t kFirstDigits = 8;
static_assert(kFirstDigits <= kWordDigits, "the first digits' value fits 64 bits");

Operand Describe(int32_t digits, int32_t decimalAt, int32_t negative, Wide value) {
    return Operand{digits, decimalAt < 0 ? 0 : digits - decimalAt, negative, value};
}

// Reads on from text[i] to the end, after the first characters: digits eight at once
// wherever eight characters remain, every other character one by one.
Condition ReadRest(const char* text, int32_t i, char decimal, int32_t r, Reading& reading, Operand* operand) {
    // The rest is worth measuring, so that eight characters can be read at once.
    const size_t rest = strnlen(text + i, static_cast<size_t>(kRegisterBytes - i));
    if (i + rest > static_cast<size_t>(kRegisterCapacity)) return Condition::InvalidOperand;
    const int32_t length = i + static_cast<int32_t>(rest);
    while (i < length) {
        // Words of eight digits move whole; a word with other characters brings its
        // leading digits. The register has room: its digits never outrun the text.
        while (i + 8 <= length) {
            uint64_t word = swar::Load(text + i);
            uint64_t nonDigits = ~swar::DigitBytes(word) & swar::kHighBits;
            swar::Store(reading.out + reading.digits, word);
            if (nonDigits == 0) {
                reading.CountRun(8, swar::ParseEight(word));
                i += 8;
                continue;
            }
            int32_t run = __builtin_ctzll(nonDigits) / 8;
            if (run > 0) reading.CountRun(run, swar::LeadingDigitsValue(word, static_cast<size_t>(run)));
            i += run;
            break;
        }
        if (i == length) break;
        if (!IsDigit(text[i])) {
            if (!reading.TakeOther(text[i++], decimal)) return Condition::InvalidOperand;
            continue;
        }
        // A run of digits among the last seven characters.
        uint64_t runValue = 0;
        int32_t run = 0;
        for (; i < length && IsDigit(text[i]); ++i, ++run) {
            reading.out[reading.digits + run] = text[i];
            runValue = runValue * 10 + static_cast<uint64_t>(text[i] - '0');
        }
        reading.CountRun(run, runValue);
    }
    const int32_t digits = reading.digits;
    const int32_t point = reading.decimalAt >= 0 ? 1 : 0;
    if (digits + reading.negative + point > kTextLimit) return Condition::InvalidOperand;
    RegSetLength(r, digits);
    *operand = Describe(digits, reading.decimalAt, reading.negative, digits <= kWideDigits ? reading.value.Total() : 0);
    return Condition::None;
}

}  // namespace

Condition ReadOperand(const char* text, char decimal, int32_t r, Operand* operand) {
    // First, character by character, what most operands consist of: a leading "-", then
    // digits and one decimal character, up to kFirstDigits digits. Kept in locals: this
    // runs for nearly every operand.
    char* out = RegText(r);
    const char* p = text;
    int32_t negative = 0;
    if (*p == '-') {
        negative = 1;
        ++p;
    }
    uint64_t value = 0;
    int32_t digits = 0;
    int32_t decimalAt = -1;
    for (;; ++p) {
        unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit < 10 && digits < kFirstDigits) {
            out[digits++] = *p;
            value = value * 10 + digit;
        } else if (*p == decimal && decimalAt < 0) {
            decimalAt = digits;
        } else {
            break;
        }
    }
    if (*p == '\0') {
        RegSetLength(r, digits);
        *operand = Describe(digits, decimalAt, negative, value);
        return Condition::None;
    }
    Reading reading{out, digits, decimalAt, negative, Value{0, value, digits}};
    return ReadRest(text, static_cast<int32_t>(p - text), decimal, r, reading, operand);
}

}  // namespace grox
