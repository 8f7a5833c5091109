#include "number_reading.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/number_characters.h"
#include "engine/operand_notes.h"
#include "text.h"

namespace grox::command_line {

namespace {

// The zeros of the runs of ten decimal digits that Unicode has outside ASCII, in the Basic
// Multilingual Plane.
constexpr char32_t kDigitZeros[] = {
    0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90,
    0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};

bool IsOtherDigit(char32_t c) {
    for (char32_t zero : kDigitZeros) {
        if (c >= zero && c < zero + 10) return true;
    }
    bool superscript = c == 0x00B2 || c == 0x00B3 || c == 0x00B9 || c == 0x2070 || (c >= 0x2074 && c <= 0x2079);
    bool subscript = c >= 0x2080 && c <= 0x2089;
    bool mathematical = c >= 0x1D7CE && c <= 0x1D7FF;
    return superscript || subscript || mathematical;
}

// Hyphens, dashes and minus and plus signs that are written where a sign goes.
constexpr char32_t kOtherSigns[] = {0x2010, 0x2011, 0x2012, 0x2013, 0x2212, 0xFE63, 0xFF0D, 0x207B,
                                    0x208B, 0xFF0B, 0xFE62, 0x207A, 0x208A};

// White space that a number may hold between its groups: ASCII spaces and tabs, the
// no-break space, the thin space and the narrow no-break space.
bool IsWhiteSpace(const CodePoint& c) {
    return c.valid && (c.value == ' ' || c.value == '\t' || c.value == 0x00A0 || c.value == 0x2009 || c.value == 0x202F);
}

bool IsOtherSign(char32_t c) { return std::find(std::begin(kOtherSigns), std::end(kOtherSigns), c) != std::end(kOtherSigns); }

// An "e" or "E" between a digit (or the decimal character) and a digit or sign: 1e3, 2.5E-4.
bool IsExponentLetter(std::string_view text, size_t i, char decimal) {
    if (text[i] != 'e' && text[i] != 'E') return false;
    if (i == 0 || i + 1 >= text.size()) return false;
    char before = text[i - 1];
    char after = text[i + 1];
    return (IsDigit(before) || before == decimal) && (IsDigit(after) || after == '+' || after == '-');
}

// What the module reads in `text` (up to its first zero byte), as its operand reader notes
// it: the kept sign, the integer digits without leading zeros, and the decimal character
// with the fraction digits, if any ("1,5" with "." reads 15, "(1,234.50)" reads 1234.50);
// "zero" when it keeps no digit. Nothing when the reader refuses the text, or cannot read
// with `decimal` (the call then fails, and its cause is told instead).
std::optional<std::string> ReadAs(std::string_view text, char decimal) {
    if (decimal == '\0' || decimal == kMinusSign || IsDigit(decimal)) return std::nullopt;
    const std::string terminated(text.substr(0, text.find('\0')));
    const OperandNote note = NoteOperand(terminated.c_str(), decimal);
    if (note.fault != OperandFault::None) return std::nullopt;
    if (note.integerDigits + note.fractionDigits == 0) return "zero";
    std::string digits;
    for (char c : terminated) {
        if (IsDigit(c)) digits += c;
    }
    const size_t integerDigits = static_cast<size_t>(note.integerDigits);
    const size_t leadingZeros = std::min(digits.find_first_not_of('0'), integerDigits - (integerDigits > 0 ? 1 : 0));
    std::string read = note.negative ? "-" : "";
    read += integerDigits > 0 ? digits.substr(leadingZeros, integerDigits - leadingZeros) : "0";
    if (note.fractionDigits > 0) read += decimal + digits.substr(integerDigits);
    return read;
}

// How many ASCII digits `text` holds from byte `from` up to its next thousands or decimal
// character, or its end.
size_t GroupDigits(std::string_view text, size_t from, char decimal, char thousands) {
    size_t digits = 0;
    for (size_t i = from; i < text.size() && text[i] != decimal && text[i] != thousands; ++i) {
        digits += IsDigit(text[i]) ? 1 : 0;
    }
    return digits;
}

void AddOnce(std::vector<std::string>* found, std::string description) {
    if (std::find(found->begin(), found->end(), description) == found->end()) found->push_back(std::move(description));
}

// Characters the module ignores that usually mean something it cannot see: a sign it does
// not read (+, U+2212 and other non-ASCII minus and plus signs), a digit it does not read
// (non-ASCII decimal digits, superscript and subscript digits), parentheses (an accounting
// negative) and an exponent letter after a digit. Separators, spaces, currency symbols and
// other letters give nothing: lenient reading exists for them. Characters equal to the
// module's own separators are never reported. Each entry describes one, such as
// `the sign "−" (U+2212)`, in the order they first appear.
std::vector<std::string> IgnoredMeanings(std::string_view text, char decimal, char thousands) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size();) {
        CodePoint point = DecodeAt(text, i);
        std::string character(text.substr(i, point.bytes));
        bool separator = point.bytes == 1 && (text[i] == decimal || text[i] == thousands);
        if (separator || !point.valid) {
            // a separator of the module's, or a byte of another encoding: nothing to say
        } else if (point.value == '+' || IsOtherSign(point.value)) {
            AddOnce(&found, "the sign \"" + character + "\"" + (point.value == '+' ? "" : " (" + CodePointName(point.value) + ")"));
        } else if (IsOtherDigit(point.value)) {
            AddOnce(&found, "the digit \"" + character + "\" (" + CodePointName(point.value) + ")");
        } else if (point.value == '(' || point.value == ')') {
            AddOnce(&found, "the parentheses");
        } else if (IsExponentLetter(text, i, decimal)) {
            AddOnce(&found, "the exponent letter \"" + character + "\"");
        }
        i += point.bytes;
    }
    return found;
}

}  // namespace

std::optional<std::string> LostMeaning(std::string_view text, char decimal, char thousands) {
    std::vector<std::string> ignored = IgnoredMeanings(text, decimal, thousands);
    if (ignored.empty()) return std::nullopt;
    std::optional<std::string> read = ReadAs(text, decimal);
    if (!read) return std::nullopt;
    std::string message = "is read as " + Printable(*read) + ": the module ignores ";
    for (size_t k = 0; k < ignored.size(); ++k) message += (k > 0 ? ", " : "") + ignored[k];
    return message;
}

std::optional<std::string> MisGrouped(std::string_view text, char decimal, char thousands) {
    // A thousands character the module keeps (none, or the decimal character) groups nothing.
    if (thousands == '\0' || IsKept(thousands, decimal)) return std::nullopt;
    const std::string_view read = text.substr(0, text.find('\0'));
    bool point = false;
    bool misgrouped = false;
    for (size_t i = 0; i < read.size() && !misgrouped; ++i) {
        if (read[i] == decimal) point = true;
        if (read[i] == thousands) misgrouped = point || GroupDigits(read, i + 1, decimal, thousands) != 3;
    }
    if (!misgrouped) return std::nullopt;
    std::optional<std::string> value = ReadAs(text, decimal);
    if (!value) return std::nullopt;
    return "is read as " + Printable(*value) + ": " + DescribeCharacter(thousands) + " is the thousands character here";
}

std::optional<std::string> NotPlainNumber(std::string_view text, char decimal, char thousands) {
    const std::string notPlain = "is not a plain number: ";
    bool kept = false;
    bool point = false;
    bool digit = false;
    for (size_t i = 0; i < text.size();) {
        CodePoint character = DecodeAt(text, i);
        char c = text[i];
        bool single = character.bytes == 1;
        if (IsWhiteSpace(character) || (single && c == thousands && c != '\0')) {
            // removed before the number is judged
        } else if (single && c == kMinusSign) {
            if (kept) return notPlain + (digit || point ? "a minus sign counts only before the number" : "a second minus sign");
            kept = true;
        } else if (single && c == decimal) {
            if (point) return notPlain + "a second decimal character";
            point = kept = true;
        } else if (IsDigit(c)) {
            kept = digit = true;
        } else {
            return notPlain + "\"" + Printable(text.substr(i, character.bytes)) +
                   "\" is not a digit, a minus sign or the decimal character " + DescribeCharacter(decimal);
        }
        i += character.bytes;
    }
    if (!digit) return notPlain + "it has no digit (the module reads it as zero)";
    return std::nullopt;
}

}  // namespace grox::command_line
