// What grox says about a number text beyond the module's verdict: what the module reads in
// it, which ignored characters usually carry a meaning that lenient reading drops, and,
// under --strict, what keeps it from being a plain number. Which characters the module
// keeps is the engine's own rule (engine/number_characters.h).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "value.h"

namespace grox::host {

// The characters the module keeps of `text` (up to its first zero byte): "1234.50", or
// "zero" when they hold no digit.
std::string ReadAs(std::string_view text, char decimal);

// Characters the module ignores that usually mean something it cannot see: a sign it does
// not read (+, U+2212 and other non-ASCII minus and plus signs), a digit it does not read
// (non-ASCII decimal digits, superscript and subscript digits), parentheses (an accounting
// negative) and an exponent letter after a digit. Separators, spaces, currency symbols and
// other letters give nothing: lenient reading exists for them. Characters equal to the
// module's own separators are never reported. Each entry describes one, such as
// `the sign "−" (U+2212)`, in the order they first appear.
std::vector<std::string> IgnoredMeanings(std::string_view text, char decimal, char thousands);

struct StrictFault {
    size_t at;            // the offending byte
    std::string problem;  // in words
};

// Why `text` is not a plain number under --strict: after removing white space and the
// thousands character, it must be an optional "-" and digits with at most one decimal
// character. Nothing when it is one.
std::optional<StrictFault> NotPlainNumber(std::string_view text, Notation notation);

}  // namespace grox::host
