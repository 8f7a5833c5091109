// The grox script language's tokens: names, number literals as written, "string literals"
// (\" a quote, \\ a backslash), the operators + - * / ^ = and ( ) ,. A ";" ends the line's
// code: the rest is a comment.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace grox::command_line {

struct Token {
    enum class Kind { Name, Number, String, Open, Close, Comma, Assign, Plus, Minus, Times, Divide, Power, End };
    Kind kind;
    std::string text;  // name, number as written, string contents, or the operator
    int column;        // 1-based
};

struct Tokens {
    std::vector<Token> tokens;  // ends with an End token at the comment or the line's end
    size_t commentAt = std::string_view::npos;  // the byte of the ";" that starts a comment
};

// Throws ScriptError for a character that starts no token, a malformed number or an
// unterminated string.
Tokens Tokenize(std::string_view line);

}  // namespace grox::command_line
