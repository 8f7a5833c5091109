// A value of the grox script language.
#pragma once
#include <cstdint>
#include <string>

namespace grox::command_line {

// The separators a number's text is written with. A number keeps its meaning when the
// module's separators change: it is rewritten in the notation then in force before it is
// passed or printed (see InNotation).
struct Notation {
    char decimal = '.';
    char thousands = '\0';  // none: the text holds no thousands characters

    bool operator==(const Notation&) const = default;
};

struct Value {
    enum class Kind {
        Integer,  // an integer result of a script function
        Text,     // a string literal: passed and printed exactly as written
        Number,   // an unquoted number literal, or a number text the module answered
    };
    Kind kind = Kind::Text;
    std::string text;       // Text and Number (in `notation`)
    int32_t integer = 0;    // Integer
    Notation notation;      // Number
    bool literal = false;   // a Number written in the script, not yet through the module

    static Value OfInteger(int32_t n) { return {Kind::Integer, std::to_string(n), n, {}, false}; }
    static Value OfText(std::string t) { return {Kind::Text, std::move(t), 0, {}, false}; }
    static Value OfNumber(std::string t, Notation notation) {
        return {Kind::Number, std::move(t), 0, notation, false};
    }
};

// The text of `value` as a call with the separators `now` must receive it: a Number's
// decimal character becomes now.decimal and its thousands characters are dropped; any
// other value as it is. "1.234,5" written with "," and "." reads "1234.5" under "." and ",".
std::string InNotation(const Value& value, Notation now);

}  // namespace grox::command_line
