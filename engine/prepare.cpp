#include "engine/prepare.h"

#include <algorithm>
#include <cstring>

#include "engine/settings.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Register r := its number characters, in place. 0 when there are too many.
int32_t CleanOperand(int32_t r) { return RegClean(r, r) <= kTextLimit; }

// Checks that register r (its sign already taken) holds digits with at most one decimal
// character, drops a decimal character that ends it, and counts the fraction digits.
int32_t ReadFraction(int32_t r, int32_t* fractionDigits) {
    // Cleaning has left digits, "-" and decimal characters only: a sign after the first
    // character, or a second decimal character, is all that can be wrong.
    const char* text = RegText(r);
    const int32_t length = RegLength(r);
    int32_t decimalAt = -1;
    for (int32_t i = 0; i < length; ++i) {
        while (i + 8 <= length && swar::DigitBytes(swar::Load(text + i)) == swar::kHighBits) i += 8;
        if (i == length || static_cast<unsigned char>(text[i] - '0') < 10) continue;
        if (text[i] == '-' || decimalAt >= 0) return 0;
        decimalAt = i;
    }
    if (decimalAt == length - 1) RegDropLast(r);
    *fractionDigits = decimalAt < 0 ? 0 : length - 1 - decimalAt;
    return 1;
}

// Deletes the decimal character in front of the last `fractionDigits` characters.
void RemoveDecimalChar(int32_t r, int32_t fractionDigits) {
    if (fractionDigits == 0) return;
    int32_t length = RegLength(r);
    char* at = RegText(r) + (length - fractionDigits - 1);
    std::memmove(at, at + 1, static_cast<size_t>(fractionDigits));
    RegSetLength(r, length - 1);
}

// Digits of register r once its decimal character is gone.
int64_t DigitCount(int32_t r, int32_t fractionDigits) {
    return RegLength(r) - (fractionDigits > 0 ? 1 : 0);
}

int32_t LineUp(int32_t a, int32_t b, int32_t fracA, int32_t fracB, int32_t fixedPlaces) {
    int64_t common = std::max({fracA, fracB, fixedPlaces});
    int64_t decimalChar = common > 0 ? 1 : 0;
    if (DigitCount(a, fracA) + (common - fracA) + decimalChar > kTextLimit ||
        DigitCount(b, fracB) + (common - fracB) + decimalChar > kTextLimit) {
        return 0;
    }
    RemoveDecimalChar(a, fracA);
    RegAppendN(a, '0', static_cast<int32_t>(common - fracA));
    RemoveDecimalChar(b, fracB);
    RegAppendN(b, '0', static_cast<int32_t>(common - fracB));
    workArea->fracA = workArea->fracB = static_cast<int32_t>(common);
    return 1;
}

int32_t ScaleForDivision(int32_t a, int32_t b, int32_t fracA, int32_t fracB,
                         int32_t fixedPlaces) {
    int64_t quotientDigits = std::max({fracA, fixedPlaces, settings.divisionDigits});
    // The divisor's fraction digits move both operands' points; then the dividend gets
    // the zeros for the quotient's fraction digits and one for the guard digit.
    int64_t zeros = fracB + (quotientDigits - fracA) + 1;
    if (DigitCount(a, fracA) + zeros > kTextLimit) return 0;
    RemoveDecimalChar(a, fracA);
    RemoveDecimalChar(b, fracB);
    RegAppendN(a, '0', static_cast<int32_t>(zeros));
    workArea->fracA = workArea->resultScale = static_cast<int32_t>(quotientDigits + 1);
    workArea->fracB = fracB;
    return 1;
}

}  // namespace

int32_t PrepareOperands(int32_t a, int32_t b, int32_t divisionMode) {
    if (!CleanOperand(a) || !CleanOperand(b)) return 0;
    workArea->negA = RegTakeSign(a);
    workArea->negB = RegTakeSign(b);
    int32_t fracA = 0;
    int32_t fracB = 0;
    if (!ReadFraction(a, &fracA) || !ReadFraction(b, &fracB)) return 0;
    int32_t fixedPlaces = settings.fixedDecimals ? settings.decimalPlaces : 0;
    return divisionMode ? ScaleForDivision(a, b, fracA, fracB, fixedPlaces)
                        : LineUp(a, b, fracA, fracB, fixedPlaces);
}

}  // namespace grox
