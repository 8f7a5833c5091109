#include "engine/prepare.h"

#include <algorithm>

#include "engine/settings.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Reads the number text in register r in one pass, in place: its digits stay, a leading
// "-" goes into *negative, the decimal character goes and the digits after it are counted
// into *fractionDigits ("5." has none); every other character is dropped. 0 for text that
// is not a number, or that keeps more than kTextLimit characters, sign and point included.
int32_t ReadNumber(int32_t r, int32_t* negative, int32_t* fractionDigits) {
    char* text = RegText(r);
    const int32_t length = RegLength(r);
    const char decimal = settings.decimalChar;
    int32_t kept = 0;        // number characters read, sign and decimal character included
    int32_t digits = 0;      // digits written, never past the character being read
    int32_t decimalAt = -1;  // digits before the decimal character
    *negative = 0;
    for (int32_t i = 0; i < length;) {
        // Blocks of eight digits, the bulk of a number, move whole; others one by one.
        int32_t blockEnd = i + 8 < length ? i + 8 : length;
        if (blockEnd == i + 8 && swar::DigitBytes(swar::Load(text + i)) == swar::kHighBits) {
            swar::Store(text + digits, swar::Load(text + i));
            digits += 8;
            kept += 8;
            i += 8;
            continue;
        }
        for (; i < blockEnd; ++i) {
            char ch = text[i];
            if (!IsNumberCharWith(ch, decimal)) continue;
            if (ch == '-') {
                if (kept > 0) return 0;  // a sign only comes first
                *negative = 1;
            } else if (ch == decimal) {
                if (decimalAt >= 0) return 0;
                decimalAt = digits;
            } else {
                text[digits++] = ch;
            }
            ++kept;
        }
    }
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

}  // namespace

int32_t PrepareOperands(int32_t a, int32_t b, int32_t divisionMode) {
    int32_t fracA = 0;
    int32_t fracB = 0;
    if (!ReadNumber(a, &workArea->negA, &fracA) || !ReadNumber(b, &workArea->negB, &fracB)) return 0;
    int32_t fixedPlaces = settings.fixedDecimals ? settings.decimalPlaces : 0;
    return divisionMode ? ScaleForDivision(a, fracA, fracB, fixedPlaces)
                        : LineUp(a, b, fracA, fracB, fixedPlaces);
}

}  // namespace grox
