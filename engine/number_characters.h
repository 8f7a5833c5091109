// The characters of a number text, as the operand reader classes them: the reader keeps
// "-", the ASCII digits and the decimal character and ignores every other byte. Whatever
// reads an operand, or explains how one was read, takes the classes from here.
#pragma once

namespace grox {

constexpr char kMinusSign = '-';

inline bool IsDigit(char ch) { return static_cast<unsigned char>(ch - '0') < 10; }

// Whether the reader keeps ch, with `decimal` as the decimal character.
inline bool IsKept(char ch, char decimal) { return IsDigit(ch) || ch == kMinusSign || ch == decimal; }

}  // namespace grox
