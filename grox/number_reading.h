// How the module reads a number text, as grox models it to explain a call: which
// characters it keeps, why it refuses a text, and which ignored characters usually carry
// a meaning that the module's lenient reading drops.
//
// The module keeps "-", the ASCII digits and its decimal character and ignores every other
// byte. It refuses a text longer than 2047 bytes, a "-" after the first kept character, a
// second decimal character and more than 2046 kept characters.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace grox::host {

constexpr size_t kTextBytesLimit = 2047;  // an operand text, as a register holds it
constexpr size_t kNumberLimit = 2046;     // kept characters of an operand, and a result

struct NumberReading {
    std::string kept;            // the kept characters: what the module reads
    size_t integerDigits = 0;    // kept digits before the decimal character
    size_t fractionDigits = 0;   // kept digits after it
    bool refused = false;
    size_t offendingByte = 0;    // when refused: the byte in the text that made it so
    std::string problem;         // when refused: why, in words
};

NumberReading ReadLikeTheModule(std::string_view text, char decimal);

// Characters the module ignores that usually mean something it cannot see: a sign it does
// not read (+, U+2212 and other non-ASCII minus and plus signs), a digit it does not read
// (non-ASCII decimal digits, superscript and subscript digits), parentheses (an accounting
// negative) and an exponent letter after a digit. Separators, spaces, currency symbols and
// other letters give nothing: lenient reading exists for them. Characters equal to the
// module's own separators are never reported. Each entry describes one, such as
// `the sign "−" (U+2212)`, in the order they first appear.
std::vector<std::string> IgnoredMeanings(std::string_view text, char decimal, char thousands);

}  // namespace grox::host
