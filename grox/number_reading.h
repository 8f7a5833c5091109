// What grox says about a number text beyond the module's verdict: what the module reads in
// it, which ignored characters usually carry a meaning that lenient reading drops, and,
// under --strict, what keeps it from being a plain number. Which characters the module
// keeps is the engine's own rule (engine/number_characters.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace grox::command_line {

// What a warning says of `text` when it holds characters the module ignores that usually
// mean something it cannot see (a sign or digit it does not read, parentheses, an
// exponent letter): "is read as 5: the module ignores the sign "−" (U+2212)"; nothing
// when it holds none.
std::optional<std::string> LostMeaning(std::string_view text, char decimal, char thousands);

// Why `text` is not a plain number under --strict ("is not a plain number: a second
// decimal character"): after removing white space and the thousands character, it must be
// an optional "-" and digits with at most one decimal character. Nothing when it is one.
std::optional<std::string> NotPlainNumber(std::string_view text, char decimal, char thousands);

}  // namespace grox::command_line
