/*
 * Cuts a line into tokens on demand, with position_ as the only cursor. Next skips whitespace and
 * stops at the line's end or at a ";". Otherwise it hands off to the name, number, string or
 * punctuation scanner, each of which leaves position_ past what it read. Columns are 1-based byte
 * offsets.
 */
#include "lexer.h"

#include "engine/number_characters.h"
#include "syntax.h"
#include "text.h"

namespace grox::command_line {

namespace {

// Only ASCII letters start names; other bytes fall through to Punctuation and are reported there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

}  // namespace

Token Lexer::Next() {
    while (position_ < line_.size() && IsSpace(line_[position_])) ++position_;
    int column = static_cast<int>(position_) + 1;
    // position_ stays on the ";" or at the end, so later calls keep returning End.
    if (position_ >= line_.size() || line_[position_] == ';') {
        if (position_ < line_.size()) commentAt_ = position_;
        return {Token::Kind::End, "", column};
    }
    char c = line_[position_];
    if (IsNameStart(c)) {
        size_t start = position_;
        while (position_ < line_.size() && IsNameChar(line_[position_])) ++position_;
        return {Token::Kind::Name, std::string(line_.substr(start, position_ - start)), column};
    }
    // No sign is part of a number: "-2" lexes as Minus, then Number.
    if (IsDigit(c) || c == '.') return {Token::Kind::Number, Number(column), column};
    if (c == '"') return {Token::Kind::String, String(column), column};
    Token::Kind kind = Punctuation(column);
    // Punctuation throws for an unknown character, so only a known one is stepped past.
    ++position_;
    return {kind, std::string(1, c), column};
}

Token::Kind Lexer::Punctuation(int column) const {
    switch (line_[position_]) {
        case '(': return Token::Kind::Open;
        case ')': return Token::Kind::Close;
        case ',': return Token::Kind::Comma;
        case '=': return Token::Kind::Assign;
        case '+': return Token::Kind::Plus;
        case '-': return Token::Kind::Minus;
        case '*': return Token::Kind::Times;
        case '/': return Token::Kind::Divide;
        case '^': return Token::Kind::Power;
    }
    // The whole character at position_ is decoded so the message shows it entire, not one byte of
    // it.
    CodePoint point = DecodeAt(line_, position_);
    std::string character = Printable(line_.substr(position_, point.bytes));
    std::string name = point.valid && point.value >= 0x80 ? " (" + CodePointName(point.value) + ")" : "";
    throw ScriptError{column, "unexpected character '" + character + "'" + name};
}

// digits[.digits] or .digits: 42, 1.50, .5
std::string Lexer::Number(int column) {
    // The scan takes digits and at most one point. "1.2.3" stops at the second point and "12abc"
    // at the a, and the check below rejects both; a lone "." has no digit. "5." and ".5" pass and
    // are kept as written.
    size_t start = position_;
    bool digits = false;
    bool point = false;
    while (position_ < line_.size()) {
        char c = line_[position_];
        if (IsDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++position_;
    }
    if (!digits) throw ScriptError{column, "a number needs at least one digit"};
    if (position_ < line_.size() && (IsNameChar(line_[position_]) || line_[position_] == '.')) {
        throw ScriptError{static_cast<int>(position_) + 1, "unexpected character in a number"};
    }
    return std::string(line_.substr(start, position_ - start));
}

std::string Lexer::String(int column) {
    std::string text;
    for (++position_; position_ < line_.size(); ++position_) {
        char c = line_[position_];
        if (c == '"') {
            ++position_;
            return text;
        }
        if (c == '\\' && position_ + 1 < line_.size() &&
            (line_[position_ + 1] == '"' || line_[position_ + 1] == '\\')) {
            c = line_[++position_];
        }
        text += c;
    }
    // A string must close on its own line; the error points at its opening quote.
    throw ScriptError{column, "unterminated string (it needs a closing \")"};
}

}  // namespace grox::command_line
