// The characters of a number text and the rules that keep them, as the operand reader
// applies them: the reader keeps "-", the ASCII digits and the decimal character and
// ignores every other byte; a "-" is the sign only as the first kept character, a text has
// at most one decimal character, keeps at most kTextLimit characters and has at most
// kRegisterCapacity bytes. Whatever reads an operand, or explains how one was read, takes
// the classes and the rules from here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/capacities.h"

namespace grox {

constexpr char kMinusSign = '-';

inline bool IsDigit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

// Whether the reader keeps ch, with `decimal` as the decimal character.
inline bool IsKept(char ch, char decimal) { return IsDigit(ch) || ch == kMinusSign || ch == decimal; }

// Which rule refuses a text.
enum class OperandFault {
    None,
    TooLong,           // more than kRegisterCapacity bytes
    MisplacedMinus,    // a "-" after the first kept character
    SecondDecimal,     // a second decimal character
    TooManyCharacters  // more than kTextLimit kept characters, sign and decimal character included
};

// The characters of a text kept so far.
struct KeptCharacters {
    int32_t digits;
    int32_t negative;   // 1 once the sign is kept
    int32_t decimalAt;  // the digits before the decimal character, -1 until it is kept

    int32_t Count() const { return digits + negative + (decimalAt >= 0 ? 1 : 0); }
    int32_t Fraction() const { return decimalAt >= 0 ? digits - decimalAt : 0; }
};

// 1 when text opens with the sign: a "-" with nothing kept before it.
inline int32_t LeadingSign(const char* text) { return text[0] == kMinusSign ? 1 : 0; }

// Keeps ch, which is "-" or the decimal character, after the characters *kept holds, or
// leaves them and names the rule that refuses ch there.
inline OperandFault KeepSignOrPoint(char ch, KeptCharacters* kept) {
    if (ch == kMinusSign) {
        if (kept->Count() > 0) return OperandFault::MisplacedMinus;
        kept->negative = 1;
    } else {
        if (kept->decimalAt >= 0) return OperandFault::SecondDecimal;
        kept->decimalAt = kept->digits;
    }
    return OperandFault::None;
}

// Whether a text of `bytes` bytes fits a register.
inline bool FitsRegister(size_t bytes) { return bytes <= static_cast<size_t>(kRegisterCapacity); }

// Whether a text that keeps `kept` characters, sign and decimal character included, may be
// read.
inline bool WithinTextLimit(int32_t kept) { return kept <= kTextLimit; }

}  // namespace grox
