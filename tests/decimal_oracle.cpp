/*
 * Models the four arithmetic operations with exact GMP integers. Compute checks the settings, then
 * reads each operand text into a sign, a digit string and a count of fraction digits. Addition,
 * subtraction and multiplication line both operands up to a common count of fraction digits and
 * work on the scaled integers. Division scales the dividend by zeros so that it keeps one guard
 * digit. Every path ends in Finish, which pads, rounds or trims, formats with sign and grouping,
 * and refuses text past kTextLimit; SameValue reuses the reader to compare two texts by value.
 */
#include "decimal_oracle.h"

#include <gmpxx.h>

#include <algorithm>
#include <optional>

namespace grox::oracle {

namespace {

constexpr long kTextLimit = 2046;   // longest operand, prepared operand and result text
constexpr size_t kTextBytes = 2047; // longest operand text a register takes

struct Operand {
    bool negative = false;
    std::string digits;  // integer digits then fraction digits, as written
    long fraction = 0;
    // A digit string left empty by "", "-" or "." reads as zero.
    mpz_class Value() const { return digits.empty() ? mpz_class(0) : mpz_class(digits, 10); }
};

mpz_class Pow10(long n) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, static_cast<unsigned long>(n));
    return result;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every character other than a digit, '-' or decimalChar is dropped first, so "-1,234.5" keeps
// "-1234.5". Only a leading '-' is a sign; any later '-' or a second point fails. "12.5" gives
// digits "125" with fraction 1, and "5." gives fraction 0.
std::optional<Operand> Read(const std::string& text, char decimalChar) {
    if (text.size() > kTextBytes) return std::nullopt;
    std::string kept;
    for (char c : text) {
        if (IsDigit(c) || c == '-' || c == decimalChar) kept += c;
    }
    // The limit counts only the kept characters; the raw text was checked against kTextBytes.
    if (static_cast<long>(kept.size()) > kTextLimit) return std::nullopt;
    Operand operand;
    if (!kept.empty() && kept[0] == '-') {
        operand.negative = true;
        kept.erase(0, 1);
    }
    size_t point = std::string::npos;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == decimalChar) {
            if (point != std::string::npos) return std::nullopt;
            point = i;
        } else if (!IsDigit(kept[i])) {
            return std::nullopt;
        }
    }
    if (point != std::string::npos) {
        operand.fraction = static_cast<long>(kept.size() - point - 1);
        kept.erase(point, 1);
    }
    operand.digits = kept;
    return operand;
}

bool SettingsUsable(const Settings& s) {
    auto numberChar = [](char c) { return c == '\0' || c == '-' || IsDigit(c); };
    // Read gives NUL, '-' and digits their own meaning, so none of them can mark the point or a
    // group, and the two marks must differ.
    if (numberChar(s.decimalChar)) return false;
    if (s.groupThousands && (numberChar(s.thousandsChar) || s.thousandsChar == s.decimalChar)) return false;
    return !(s.fixedDecimals && s.decimalPlaces < 0);
}

// magnitude / 10^scale as text, with the sign and grouping rules.
std::string Format(const mpz_class& magnitude, long scale, bool negative, const Settings& s) {
    std::string digits = magnitude.get_str();
    // Pads so at least one integer digit remains: magnitude 5 at scale 3 becomes "0005", then
    // "0.005".
    if (static_cast<long>(digits.size()) <= scale) {
        digits.insert(0, static_cast<size_t>(scale + 1) - digits.size(), '0');
    }
    std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(scale));
    std::string text;
    for (size_t i = 0; i < integer.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits from it to the
        // end: "1234567" becomes "1,234,567".
        if (s.groupThousands && i > 0 && (integer.size() - i) % 3 == 0) text += s.thousandsChar;
        text += integer[i];
    }
    if (scale > 0) text += s.decimalChar + digits.substr(digits.size() - static_cast<size_t>(scale));
    return negative ? "-" + text : text;
}

// Rounds magnitude / 10^scale half up to `places` digits (places < scale).
mpz_class RoundTo(const mpz_class& magnitude, long scale, long places) {
    // Keeps one digit past `places` and rounds it away. For 12345 at scale 3 to 2 places, cut is
    // 12345, and (12345 + 5) / 10 = 1235 gives "12.35".
    mpz_class cut = magnitude / Pow10(scale - places - 1);
    return (cut + 5) / 10;
}

void TrimZeros(mpz_class& magnitude, long& scale) {
    while (scale > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --scale;
    }
}

Expected Finish(mpz_class magnitude, long scale, bool negative, bool trim, const Settings& s) {
    if (s.fixedDecimals) {
        long places = s.decimalPlaces;
        // Fixed places either pad with zeros or round; trimming never applies in this mode.
        if (places >= scale) {
            magnitude *= Pow10(places - scale);
        } else {
            magnitude = RoundTo(magnitude, scale, places);
        }
        scale = places;
    } else if (trim) {
        TrimZeros(magnitude, scale);
    }
    Expected expected;
    // A scale past the limit already means text past it, so this returns not ok without
    // formatting.
    if (scale > kTextLimit) return expected;
    expected.text = Format(magnitude, scale, negative, s);
    expected.ok = static_cast<long>(expected.text.size()) <= kTextLimit;
    return expected;
}

// Length of an operand once lined up to `common` fraction digits, decimal character included.
long LinedUpLength(const Operand& operand, long common) {
    // For digits "125", fraction 1 and common 3: 3 + 2 + 1 = 6, the length of "12.500".
    return static_cast<long>(operand.digits.size()) + (common - operand.fraction) + (common > 0 ? 1 : 0);
}

// Both operands as integers scaled to their common fraction digits; false when either
// would not fit once lined up.
bool LineUp(const Operand& a, const Operand& b, const Settings& s, long* common, mpz_class* x, mpz_class* y) {
    *common = std::max({a.fraction, b.fraction, s.fixedDecimals ? long{s.decimalPlaces} : 0L});
    // Fixed places count toward common, so 2045 places make even "1" too long: 1 + 2045 + 1.
    if (LinedUpLength(a, *common) > kTextLimit || LinedUpLength(b, *common) > kTextLimit) return false;
    *x = a.Value() * Pow10(*common - a.fraction);
    *y = b.Value() * Pow10(*common - b.fraction);
    return true;
}

Expected AddOrSubtract(const Operand& a, const Operand& b, bool subtract, const Settings& s) {
    long common = 0;
    mpz_class x, y;
    if (!LineUp(a, b, s, &common, &x, &y)) return {};
    bool negativeB = b.negative != subtract;  // subtracting is adding the opposite
    mpz_class magnitude;
    bool negative;
    if (a.negative == negativeB) {
        magnitude = x + y;
        negative = a.negative;
    } else {
        magnitude = abs(x - y);
        // Equal magnitudes: subtracting keeps A's sign ("-5 - -5" is "-0"), adding gives 0.
        negative = x == y ? (subtract && a.negative) : (x > y ? a.negative : negativeB);
    }
    // Zeros are trimmed only past one common fraction digit, so 1.5 + 1.5 stays "3.0".
    return Finish(magnitude, common, negative, common > 1, s);
}

Expected Multiply(const Operand& a, const Operand& b, const Settings& s) {
    long common = 0;
    mpz_class x, y;
    if (!LineUp(a, b, s, &common, &x, &y)) return {};
    // Each factor carries `common` fraction digits, so the product carries twice as many.
    return Finish(x * y, 2 * common, a.negative != b.negative, true, s);
}

Expected Divide(const Operand& a, const Operand& b, const Settings& s) {
    long quotientDigits = std::max({a.fraction, s.fixedDecimals ? long{s.decimalPlaces} : 0L,
                                    long{s.divisionDigits}});
    // Zeros give the quotient quotientDigits + 1 fraction digits. For 1 / 3 with 9 division digits
    // this is 0 + 9 + 1 = 10, so 10^10 / 3 gives 3333333333 at scale 10.
    long zeros = b.fraction + (quotientDigits - a.fraction) + 1;
    if (static_cast<long>(a.digits.size()) + zeros > kTextLimit) return {};
    // Checked after the length test: a dividend too long fails without flagging division by zero.
    if (b.Value() == 0) return {false, true, ""};
    long scale = quotientDigits + 1;
    mpz_class dividend = a.Value() * Pow10(zeros);
    mpz_class quotient = dividend / b.Value();
    bool exact = dividend % b.Value() == 0;
    bool negative = a.negative != b.negative;
    // Here places never exceed quotientDigits, which is below scale, so Finish rounds the guard
    // digit away.
    if (s.fixedDecimals) return Finish(quotient, scale, negative, false, s);
    mpz_class rounded = (quotient + 5) / 10;  // the guard digit rounded away
    // 3333333333 becomes 333333333 at scale 9, "0.333333333". Only an exact quotient is trimmed,
    // so an inexact one keeps trailing zeros such as "0.010000000".
    return Finish(rounded, scale - 1, negative, exact && scale > 1, s);
}

}  // namespace

Expected Compute(Operation operation, const std::string& a, const std::string& b,
                 const Settings& settings) {
    if (!SettingsUsable(settings)) return {};
    std::optional<Operand> x = Read(a, settings.decimalChar);
    std::optional<Operand> y = Read(b, settings.decimalChar);
    if (!x || !y) return {};
    switch (operation) {
        case Operation::Add: return AddOrSubtract(*x, *y, false, settings);
        case Operation::Subtract: return AddOrSubtract(*x, *y, true, settings);
        case Operation::Multiply: return Multiply(*x, *y, settings);
        case Operation::Divide: return Divide(*x, *y, settings);
    }
    return {};
}

bool SameValue(const std::string& a, const std::string& b, char decimalChar) {
    std::optional<Operand> x = Read(a, decimalChar);
    std::optional<Operand> y = Read(b, decimalChar);
    if (!x || !y) return false;
    long scale = std::max(x->fraction, y->fraction);
    // Values are compared as signed integers at a common scale, so "1.50" equals "1.5" and "-0"
    // equals "0".
    mpz_class valueX = x->Value() * Pow10(scale - x->fraction) * (x->negative ? -1 : 1);
    mpz_class valueY = y->Value() * Pow10(scale - y->fraction) * (y->negative ? -1 : 1);
    return valueX == valueY;
}

}  // namespace grox::oracle
