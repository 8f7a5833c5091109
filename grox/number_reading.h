// What grox says about a number text beyond the module's verdict: what the module reads in
// it, which ignored characters usually carry a meaning that lenient reading drops, which
// thousands characters group no thousands, and, under --strict, what keeps it from being a
// plain number. Which characters the module keeps is the engine's own rule
// (engine/number_characters.h), and what it reads in a text its operand reader's own note
// (engine/operand_notes.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace grox::command_line {

// What a warning says of `text` when it holds characters the module ignores that usually
// mean something it cannot see (a sign or digit it does not read, parentheses, an
// exponent letter): "is read as 5: the module ignores the sign "−" (U+2212)"; nothing
// when it holds none, or when the module refuses the text.
std::optional<std::string> LostMeaning(std::string_view text, char decimal, char thousands);

// What a warning says of `text` when a thousands character in it is not followed by exactly
// three digits before the next thousands or decimal character or the end, or comes after
// the decimal character: "is read as 15: "," is the thousands character here" for "1,5"
// under "." and ",". Nothing for well-grouped texts ("1,234.5", "-1,234,567"), for a
// thousands character the module keeps (the zero byte, or one equal to `decimal`), and for
// a text the module refuses.
std::optional<std::string> MisGrouped(std::string_view text, char decimal, char thousands);

// Why `text` is not a plain number under --strict ("is not a plain number: a second
// decimal character"): after removing white space and the thousands character, it must be
// an optional "-" and at least one digit, with at most one decimal character. Nothing when
// it is one.
std::optional<std::string> NotPlainNumber(std::string_view text, char decimal, char thousands);

}  // namespace grox::command_line
