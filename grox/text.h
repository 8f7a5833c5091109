// Text as grox shows it: UTF-8 decoding, the columns a character takes on a terminal, a
// line shown with a caret under one of its characters, and help wrapped to a width.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace grox::command_line {

struct CodePoint {
    char32_t value = 0;
    size_t bytes = 1;    // how many bytes of the text it spans
    bool valid = false;  // false for a byte that starts no UTF-8 sequence; value is that byte
};

// The character that starts at byte `at` of `text`; a byte that starts no valid UTF-8
// sequence (a continuation byte, C0, C1 and F5 to FF among them) is a character of its own,
// not valid.
CodePoint DecodeAt(std::string_view text, size_t at);

// Appends the Unicode scalar value `value` to *text in UTF-8.
void AppendUtf8(char32_t value, std::string* text);

// Appends the UTF-8 of the UTF-16 `units` to *text, up to the first surrogate that is not
// half of a pair (a high one at the very end counts as unpaired); returns how many units
// it converted, units.size() when all were.
size_t AppendUtf8FromUtf16(std::u16string_view units, std::string* text);

// ASCII letters in lower case, every other byte as it is: names are ASCII.
std::string LowerCase(std::string_view text);

// "U+2212"
std::string CodePointName(char32_t value);

// The text with every control character but the tab, and every byte that is not part of
// valid UTF-8, written as \xNN, so that no message carries a raw control character or
// invalid UTF-8.
std::string Printable(std::string_view text);

// `line` broken at spaces into lines of at most `width` columns, each line after the first
// indented by `indent` spaces; a word longer than a line is left whole. Every line ends
// with a newline.
std::string Wrapped(std::string_view line, size_t width, size_t indent);

// `c` as a message shows it: "," or the zero byte, or byte 0xA0.
std::string DescribeCharacter(char c);

struct CaretLines {
    std::string shown;  // Printable(text)
    std::string caret;  // spaces and tabs up to the character, then "^"
};

// Puts the caret under the character that starts at byte `at` (or just past the end):
// a tab is matched by a tab, a wide character by two columns, a combining one by none.
CaretLines ShowWithCaret(std::string_view text, size_t at);

// The same for a bounded excerpt of the text around byte `at`: a text of at most
// kExcerptWhole bytes whole, a longer one cut to at most kExcerptBefore bytes before `at`
// and kExcerptAfter from it, at whole characters and marked "..." where cut, so that a
// message about a huge or binary input stays a line long.
constexpr size_t kExcerptWhole = 60;
constexpr size_t kExcerptBefore = 60;
constexpr size_t kExcerptAfter = 20;
CaretLines ExcerptWithCaret(std::string_view text, size_t at);

// The text quoted for a message: "text", or its first bytes and its length past a line's worth.
std::string Quoted(std::string_view text);

}  // namespace grox::command_line
