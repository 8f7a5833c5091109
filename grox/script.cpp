#include "script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace grox::host {

namespace {

// An error at a column of the line (1-based; 0 when it belongs to no column).
struct ScriptError {
    int column;
    std::string message;
};

struct Token {
    enum class Kind { Name, Number, String, Open, Close, Comma, Assign, End };
    Kind kind;
    std::string text;  // name, number as written, or string contents
    int column;
};

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Lexer {
public:
    explicit Lexer(const std::string& line) : line_(line) {}

    std::vector<Token> Tokens() {
        std::vector<Token> tokens;
        for (;;) {
            while (position_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[position_]))) ++position_;
            int column = static_cast<int>(position_) + 1;
            if (position_ >= line_.size() || line_[position_] == ';') {
                tokens.push_back({Token::Kind::End, "", column});
                return tokens;
            }
            char c = line_[position_];
            if (IsNameStart(c)) {
                size_t start = position_;
                while (position_ < line_.size() && IsNameChar(line_[position_])) ++position_;
                tokens.push_back({Token::Kind::Name, line_.substr(start, position_ - start), column});
            } else if (IsDigit(c) || c == '-' || c == '.') {
                tokens.push_back({Token::Kind::Number, Number(column), column});
            } else if (c == '"') {
                tokens.push_back({Token::Kind::String, String(column), column});
            } else {
                ++position_;
                switch (c) {
                    case '(': tokens.push_back({Token::Kind::Open, "(", column}); break;
                    case ')': tokens.push_back({Token::Kind::Close, ")", column}); break;
                    case ',': tokens.push_back({Token::Kind::Comma, ",", column}); break;
                    case '=': tokens.push_back({Token::Kind::Assign, "=", column}); break;
                    default: throw ScriptError{column, std::string("unexpected character '") + c + "'"};
                }
            }
        }
    }

private:
    // -?digits[.digits], with at least one digit: 42, -5, 1.50, .5, -0.25
    std::string Number(int column) {
        size_t start = position_;
        if (line_[position_] == '-') ++position_;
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
        if (position_ < line_.size() && IsNameChar(line_[position_])) {
            throw ScriptError{static_cast<int>(position_) + 1, "unexpected character in a number"};
        }
        return line_.substr(start, position_ - start);
    }

    std::string String(int column) {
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
        throw ScriptError{column, "unterminated string (it needs a closing \")"};
    }

    const std::string& line_;
    size_t position_ = 0;
};

struct Expression {
    enum class Kind { Call, Variable, Literal };
    Kind kind;
    int column;
    std::string name;                                  // Call, Variable
    std::vector<std::unique_ptr<Expression>> arguments;  // Call
    Value value;                                       // Literal
};

struct Statement {
    std::string target;  // empty: print the value
    std::unique_ptr<Expression> expression;
};

Value NumberLiteral(const std::string& text) {
    Value value{Value::Kind::Number, text, 0, false};
    if (text.find('.') == std::string::npos) {
        errno = 0;
        long long n = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == 0 && n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
            value.integer = static_cast<int32_t>(n);
            value.hasInteger = true;
        }
    }
    return value;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // Statement: an empty line gives no expression.
    Statement Parse() {
        Statement statement;
        if (Peek().kind == Token::Kind::End) return statement;
        if (Peek().kind == Token::Kind::Name && tokens_[1].kind == Token::Kind::Assign) {
            statement.target = Next().text;
            Next();
        }
        statement.expression = ParseExpression();
        if (Peek().kind != Token::Kind::End) throw ScriptError{Peek().column, "unexpected '" + Peek().text + "' after the expression"};
        return statement;
    }

private:
    std::unique_ptr<Expression> ParseExpression() {
        const Token& token = Next();
        auto expression = std::make_unique<Expression>();
        expression->column = token.column;
        switch (token.kind) {
            case Token::Kind::Number:
                expression->kind = Expression::Kind::Literal;
                expression->value = NumberLiteral(token.text);
                return expression;
            case Token::Kind::String:
                expression->kind = Expression::Kind::Literal;
                expression->value = Value::OfText(token.text);
                return expression;
            case Token::Kind::Name:
                expression->name = token.text;
                if (Peek().kind != Token::Kind::Open) {
                    expression->kind = Expression::Kind::Variable;
                    return expression;
                }
                expression->kind = Expression::Kind::Call;
                Next();
                if (Peek().kind != Token::Kind::Close) {
                    for (;;) {
                        expression->arguments.push_back(ParseExpression());
                        if (Peek().kind != Token::Kind::Comma) break;
                        Next();
                    }
                }
                if (Peek().kind != Token::Kind::Close) throw ScriptError{Peek().column, "expected ',' or ')' in the arguments of " + token.text};
                Next();
                return expression;
            case Token::Kind::End:
                throw ScriptError{token.column, "expected an expression"};
            default:
                throw ScriptError{token.column, "unexpected '" + token.text + "'"};
        }
    }

    const Token& Peek() const { return tokens_[index_]; }
    const Token& Next() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }

    std::vector<Token> tokens_;
    size_t index_ = 0;
};

// A script function that failed: reported with its line, not a column.
struct CallFailure {
    std::string function;
    std::string message;
    int32_t lastError;
};

class Evaluator {
public:
    Evaluator(Module& module, std::map<std::string, Value>& variables)
        : module_(module), variables_(variables) {}

    Value Evaluate(const Expression& expression) {
        switch (expression.kind) {
            case Expression::Kind::Literal: return expression.value;
            case Expression::Kind::Variable: {
                auto found = variables_.find(expression.name);
                if (found == variables_.end()) throw ScriptError{expression.column, "unknown variable '" + expression.name + "'"};
                return found->second;
            }
            case Expression::Kind::Call: return EvaluateCall(expression);
        }
        return {};
    }

private:
    Value EvaluateCall(const Expression& call) {
        const FunctionInfo* function = module_.Find(call.name);
        if (function == nullptr) throw ScriptError{call.column, "unknown function '" + call.name + "' (grox --list shows them)"};
        if (call.arguments.size() != function->parameters.size()) {
            throw ScriptError{call.column, function->name + " takes " + std::to_string(function->parameters.size()) +
                                               " argument" + (function->parameters.size() == 1 ? "" : "s") + ", not " +
                                               std::to_string(call.arguments.size()) + ": " + function->Signature()};
        }
        std::vector<Value> arguments;
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            Value argument = Evaluate(*call.arguments[i]);
            arguments.push_back(Convert(argument, function->parameters[i], *function, i, call.arguments[i]->column));
        }
        CallOutcome outcome = module_.Call(*function, arguments);
        if (!outcome.ok) {
            int32_t lastError = 0;
            if (const FunctionInfo* getLastError = module_.Find("grox_getlasterror")) {
                lastError = module_.Call(*getLastError, {}).value.integer;
            }
            throw CallFailure{function->name, outcome.value.text, lastError};
        }
        return outcome.value;
    }

    static Value Convert(const Value& argument, Value::Kind wanted, const FunctionInfo& function, size_t index, int column) {
        if (wanted == Value::Kind::Text) return Value::OfText(argument.text);
        if (argument.hasInteger) return Value::OfInteger(argument.integer);
        std::string what = argument.kind == Value::Kind::Number ? "the number " + argument.text : "the text \"" + argument.text + "\"";
        throw ScriptError{column, "argument " + std::to_string(index + 1) + " of " + function.name +
                                      " must be an integer, not " + what + ": " + function.Signature()};
    }

    Module& module_;
    std::map<std::string, Value>& variables_;
};

}  // namespace

Interpreter::Interpreter(Module& module, std::ostream& out, std::ostream& err)
    : module_(module), out_(out), err_(err) {}

bool Interpreter::RunLine(const std::string& source, int lineNumber, const std::string& line) {
    std::string where = source + ":" + std::to_string(lineNumber);
    try {
        Statement statement = Parser(Lexer(line).Tokens()).Parse();
        if (!statement.expression) return true;
        Value value = Evaluator(module_, variables_).Evaluate(*statement.expression);
        if (statement.target.empty()) {
            out_ << value.Display() << '\n';
        } else {
            variables_[statement.target] = value;
        }
        return true;
    } catch (const ScriptError& error) {
        out_.flush();
        err_ << where << ":" << error.column << ": error: " << error.message << '\n'
             << "    " << line << '\n'
             << "    " << std::string(static_cast<size_t>(error.column - 1), ' ') << "^\n";
    } catch (const CallFailure& failure) {
        out_.flush();
        err_ << where << ": error: " << failure.function << " failed: " << failure.message;
        if (failure.lastError == 234) err_ << " (grox_GetLastError is 234: division by zero)";
        err_ << '\n';
    }
    err_.flush();
    return false;
}

bool Interpreter::RunStream(const std::string& source, std::istream& in, bool keepGoing) {
    bool allGood = true;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (RunLine(source, lineNumber, line)) continue;
        allGood = false;
        if (!keepGoing) break;
    }
    out_.flush();
    return allGood;
}

}  // namespace grox::host
