// The grox script language's tokens: names, number literals as written, "string literals"
// (\" a quote, \\ a backslash), the operators + - * / ^ = and ( ) ,. A ";" ends the line's
// code: the rest is a comment.
#pragma once
#include <string>
#include <string_view>

namespace grox::command_line {

struct Token {
    enum class Kind { Name, Number, String, Open, Close, Comma, Assign, Plus, Minus, Times, Divide, Power, End };
    Kind kind;
    std::string text;  // name, number as written, string contents, or the operator
    int column;        // 1-based
};

// The tokens of one line, made one at a time as the parser asks for them, so that a line is
// never held as tokens whole and an error stops the reading where it is.
class Lexer {
public:
    explicit Lexer(std::string_view line) : line_(line) {}

    // The next token: an End token at the comment or the line's end, and again after it.
    // Throws ScriptError for a character that starts no token, a malformed number or an
    // unterminated string.
    Token Next();

    // The byte of the ";" that starts the comment, once Next has returned End; npos if none.
    size_t CommentAt() const { return commentAt_; }

private:
    Token::Kind Punctuation(int column) const;
    std::string Number(int column);
    std::string String(int column);

    std::string_view line_;
    size_t position_ = 0;
    size_t commentAt_ = std::string_view::npos;
};

}  // namespace grox::command_line
