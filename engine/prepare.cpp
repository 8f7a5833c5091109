#include "engine/prepare.h"

#include <algorithm>
#include <cstring>

#include "engine/settings.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Reads the number text text[0, length) into register r in one pass: its digits go in, a
// leading "-" goes into *negative, the decimal character goes and the digits after it are
// counted into *fractionDigits ("5." has none); every other character is dropped. 0 for
// text that is not a number, or that keeps more than kTextLimit characters, sign and point
// included. The text may be register r's own: no digit is written past the character
// being read.
int32_t ReadNumber(const char* text, int32_t length, int32_t r, int32_t* negative, int32_t* fractionDigits) {
    char* out = RegText(r);
    const bool separate = text != out;
    const char decimal = settings.decimalChar;
    int32_t digits = 0;      // digits written, never more than the characters read
    int32_t decimalAt = -1;  // digits before the decimal character
    *negative = 0;
    for (int32_t i = 0; i < length;) {
        // Words of eight digits move whole. A word with other characters brings its leading
        // digits along only where its other bytes overwrite nothing unread.
        while (i + 8 <= length) {
            uint64_t word = swar::Load(text + i);
            uint64_t nonDigits = ~swar::DigitBytes(word) & swar::kHighBits;
            if (nonDigits == 0) {
                swar::Store(out + digits, word);
                digits += 8;
                i += 8;
                continue;
            }
            if (separate || digits == i) {
                swar::Store(out + digits, word);
                int32_t run = __builtin_ctzll(nonDigits) / 8;
                digits += run;
                i += run;
            }
            break;
        }
        if (i == length) break;
        // Then one character: one that is not a digit, or one of the last seven.
        char ch = text[i++];
        if (static_cast<unsigned char>(ch - '0') < 10) {
            out[digits++] = ch;
        } else if (ch == '-') {
            if (digits > 0 || *negative || decimalAt >= 0) return 0;  // a sign only comes first
            *negative = 1;
        } else if (ch == decimal) {
            if (decimalAt >= 0) return 0;
            decimalAt = digits;
        }
    }
    int32_t kept = digits + *negative + (decimalAt >= 0 ? 1 : 0);  // sign and point included
    if (kept > kTextLimit) return 0;
    RegSetLength(r, digits);
    *fractionDigits = decimalAt < 0 ? 0 : digits - decimalAt;
    return 1;
}

int32_t LineUp(int32_t a, int32_t b, int32_t fracA, int32_t fracB, int32_t fixedPlaces) {
    int64_t common = std::max({fracA, fracB, fixedPlaces});
    // The lined-up texts are measured with the decimal character they would show.
    int64_t decimalChar = common > 0 ? 1 : 0;
    if (RegLength(a) + (common - fracA) + decimalChar > kTextLimit ||
        RegLength(b) + (common - fracB) + decimalChar > kTextLimit) {
        return 0;
    }
    RegAppendN(a, '0', static_cast<int32_t>(common - fracA));
    RegAppendN(b, '0', static_cast<int32_t>(common - fracB));
    workArea->fracA = workArea->fracB = static_cast<int32_t>(common);
    return 1;
}

// Register a, the dividend, scaled for a divisor with fracB fraction digits.
int32_t ScaleForDivision(int32_t a, int32_t fracA, int32_t fracB, int32_t fixedPlaces) {
    int64_t quotientDigits = std::max({fracA, fixedPlaces, settings.divisionDigits});
    // The divisor's fraction digits move both operands' points; then the dividend gets
    // the zeros for the quotient's fraction digits and one for the guard digit.
    int64_t zeros = fracB + (quotientDigits - fracA) + 1;
    if (RegLength(a) + zeros > kTextLimit) return 0;
    RegAppendN(a, '0', static_cast<int32_t>(zeros));
    workArea->fracA = workArea->resultScale = static_cast<int32_t>(quotientDigits + 1);
    workArea->fracB = fracB;
    return 1;
}

// Lines up or scales registers a and b, read with fracA and fracB fraction digits.
int32_t Arrange(int32_t a, int32_t b, int32_t fracA, int32_t fracB, int32_t divisionMode) {
    int32_t fixedPlaces = settings.fixedDecimals ? settings.decimalPlaces : 0;
    return divisionMode ? ScaleForDivision(a, fracA, fracB, fixedPlaces)
                        : LineUp(a, b, fracA, fracB, fixedPlaces);
}

}  // namespace

int32_t PrepareOperands(int32_t a, int32_t b, int32_t divisionMode) {
    int32_t fracA = 0;
    int32_t fracB = 0;
    if (!ReadNumber(RegText(a), RegLength(a), a, &workArea->negA, &fracA) ||
        !ReadNumber(RegText(b), RegLength(b), b, &workArea->negB, &fracB)) {
        return 0;
    }
    return Arrange(a, b, fracA, fracB, divisionMode);
}

int32_t PrepareOperandTexts(const char* textA, const char* textB, int32_t divisionMode) {
    size_t lengthA = strnlen(textA, kRegisterBytes);
    size_t lengthB = strnlen(textB, kRegisterBytes);
    if (lengthA > kRegisterCapacity || lengthB > kRegisterCapacity) return 0;
    int32_t fracA = 0;
    int32_t fracB = 0;
    if (!ReadNumber(textA, static_cast<int32_t>(lengthA), kOperandA, &workArea->negA, &fracA) ||
        !ReadNumber(textB, static_cast<int32_t>(lengthB), kOperandB, &workArea->negB, &fracB)) {
        return 0;
    }
    return Arrange(kOperandA, kOperandB, fracA, fracB, divisionMode);
}

}  // namespace grox
