// A value of the grox script language.
#pragma once
#include <cstdint>
#include <string>

namespace grox::host {

struct Value {
    enum class Kind {
        Integer,  // an integer result of a script function
        Text,     // a string literal or a text result
        Number,   // an unquoted number literal, kept as written; a text parameter
                  // receives it with the module's decimal character
    };
    Kind kind = Kind::Text;
    std::string text;       // Text and Number
    int32_t integer = 0;    // Integer, and Number when hasInteger
    bool hasInteger = false;

    static Value OfInteger(int32_t n) { return {Kind::Integer, std::to_string(n), n, true}; }
    static Value OfText(std::string t) { return {Kind::Text, std::move(t), 0, false}; }
    // What a script prints for it, and what a text parameter receives.
    const std::string& Display() const { return text; }
};

}  // namespace grox::host
