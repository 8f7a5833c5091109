#include "script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>

#include "number_reading.h"
#include "text.h"

namespace grox::host {

namespace {

// An error at a column of the line (1-based; 0 when it belongs to no column).
struct ScriptError {
    int column;
    std::string message;
};

// A script function that failed: reported with its line and the likely cause.
struct CallFailure {
    std::string function;
    std::string message;
    int32_t lastError;
    std::vector<std::string> cause;  // lines that explain it, if grox can tell
};

struct Token {
    enum class Kind { Name, Number, String, Open, Close, Comma, Assign, Plus, Minus, Times, Divide, Power, End };
    Kind kind;
    std::string text;  // name, number as written, string contents, or the operator
    int column;
};

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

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
            } else if (IsAsciiDigit(c) || c == '.') {
                tokens.push_back({Token::Kind::Number, Number(column), column});
            } else if (c == '"') {
                tokens.push_back({Token::Kind::String, String(column), column});
            } else {
                tokens.push_back({Punctuation(column), std::string(1, c), column});
                ++position_;
            }
        }
    }

private:
    Token::Kind Punctuation(int column) const {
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
        CodePoint point = DecodeAt(line_, position_);
        std::string character = Printable(line_.substr(position_, point.bytes));
        std::string name = point.valid && point.value >= 0x80 ? " (" + CodePointName(point.value) + ")" : "";
        throw ScriptError{column, "unexpected character '" + character + "'" + name};
    }

    // digits[.digits] or .digits: 42, 1.50, .5
    std::string Number(int column) {
        size_t start = position_;
        bool digits = false;
        bool point = false;
        while (position_ < line_.size()) {
            char c = line_[position_];
            if (IsAsciiDigit(c)) {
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
    enum class Kind { Call, Variable, Literal, Power };
    Kind kind;
    int column;
    int depth = 1;                                       // nesting, this node included
    std::string name;                                    // Call, Variable
    std::vector<std::unique_ptr<Expression>> arguments;  // Call; Power: base, exponent
    Value value;                                         // Literal
};

struct Statement {
    enum class Kind { Nothing, Show, Assign, Print };
    Kind kind = Kind::Nothing;
    std::string target;                                    // Assign
    std::vector<std::unique_ptr<Expression>> expressions;  // one, or Print's list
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

// The function each infix operator calls.
const char* OperatorFunction(Token::Kind kind) {
    switch (kind) {
        case Token::Kind::Plus: return "grox_Add";
        case Token::Kind::Minus: return "grox_Subtract";
        case Token::Kind::Times: return "grox_Multiply";
        case Token::Kind::Divide: return "grox_Divide";
        default: return nullptr;
    }
}

using ExpressionPointer = std::unique_ptr<Expression>;

// Gives a node its depth from its operands, refusing nesting past kNestingLimit: the tree
// is evaluated and destroyed by recursion, so its depth bounds the stack.
ExpressionPointer Nest(ExpressionPointer node) {
    for (const ExpressionPointer& argument : node->arguments) node->depth = std::max(node->depth, argument->depth + 1);
    if (node->depth > kNestingLimit) {
        throw ScriptError{node->column, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
    }
    return node;
}

ExpressionPointer MakeCall(std::string name, int column, ExpressionPointer left, ExpressionPointer right) {
    auto call = std::make_unique<Expression>();
    call->kind = Expression::Kind::Call;
    call->column = column;
    call->name = std::move(name);
    call->arguments.push_back(std::move(left));
    call->arguments.push_back(std::move(right));
    return Nest(std::move(call));
}

ExpressionPointer MakeLiteral(Value value, int column) {
    auto literal = std::make_unique<Expression>();
    literal->kind = Expression::Kind::Literal;
    literal->column = column;
    literal->value = std::move(value);
    return literal;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    Statement Parse() {
        Statement statement;
        if (Peek().kind == Token::Kind::End) return statement;
        bool assignment = Peek().kind == Token::Kind::Name && tokens_[1].kind == Token::Kind::Assign;
        if (assignment) {
            statement.kind = Statement::Kind::Assign;
            statement.target = Next().text;
            Next();
            statement.expressions.push_back(ParseExpression(0));
        } else if (Peek().kind == Token::Kind::Name && Peek().text == "print") {
            statement.kind = Statement::Kind::Print;
            Next();
            while (Peek().kind != Token::Kind::End) {
                if (!statement.expressions.empty()) Expect(Token::Kind::Comma, "expected ',' between the values to print");
                statement.expressions.push_back(ParseExpression(0));
            }
        } else {
            statement.kind = Statement::Kind::Show;
            statement.expressions.push_back(ParseExpression(0));
        }
        if (Peek().kind != Token::Kind::End) throw ScriptError{Peek().column, "unexpected '" + Printable(Peek().text) + "' after the expression"};
        return statement;
    }

private:
    // sum := product (("+" | "-") product)*
    ExpressionPointer ParseExpression(int depth) {
        Enter(depth);
        ExpressionPointer left = ParseProduct(depth);
        while (Peek().kind == Token::Kind::Plus || Peek().kind == Token::Kind::Minus) {
            const Token& op = Next();
            left = MakeCall(OperatorFunction(op.kind), op.column, std::move(left), ParseProduct(depth));
        }
        return left;
    }

    // product := unary (("*" | "/") unary)*
    ExpressionPointer ParseProduct(int depth) {
        ExpressionPointer left = ParseUnary(depth);
        while (Peek().kind == Token::Kind::Times || Peek().kind == Token::Kind::Divide) {
            const Token& op = Next();
            left = MakeCall(OperatorFunction(op.kind), op.column, std::move(left), ParseUnary(depth));
        }
        return left;
    }

    // unary := "-" unary | power. A minus before a number literal is part of the literal,
    // which then still reaches an integer parameter.
    ExpressionPointer ParseUnary(int depth) {
        if (Peek().kind != Token::Kind::Minus) return ParsePower(depth);
        const Token& minus = Next();
        Enter(depth + 1);
        ExpressionPointer operand = ParseUnary(depth + 1);
        if (operand->kind == Expression::Kind::Literal && operand->value.kind == Value::Kind::Number &&
            operand->value.text[0] != '-') {
            return MakeLiteral(NumberLiteral("-" + operand->value.text), minus.column);
        }
        return MakeCall("grox_Subtract", minus.column, MakeLiteral(NumberLiteral("0"), minus.column), std::move(operand));
    }

    // power := primary ("^" unary)?, so that 2 ^ 3 ^ 2 is 2 ^ 9 and -x ^ 2 is -(x ^ 2)
    ExpressionPointer ParsePower(int depth) {
        ExpressionPointer base = ParsePrimary(depth);
        if (Peek().kind != Token::Kind::Power) return base;
        const Token& op = Next();
        auto power = std::make_unique<Expression>();
        power->kind = Expression::Kind::Power;
        power->column = op.column;
        power->arguments.push_back(std::move(base));
        power->arguments.push_back(ParseUnary(depth + 1));
        return Nest(std::move(power));
    }

    ExpressionPointer ParsePrimary(int depth) {
        const Token& token = Next();
        switch (token.kind) {
            case Token::Kind::Number: return MakeLiteral(NumberLiteral(token.text), token.column);
            case Token::Kind::String: return MakeLiteral(Value::OfText(token.text), token.column);
            case Token::Kind::Open: {
                ExpressionPointer inner = ParseExpression(depth + 1);
                Expect(Token::Kind::Close, "expected ')' to close the '(' at column " + std::to_string(token.column));
                return inner;
            }
            case Token::Kind::Name: return ParseNamed(token, depth);
            case Token::Kind::End: throw ScriptError{token.column, "expected an expression"};
            default: throw ScriptError{token.column, "unexpected '" + token.text + "'"};
        }
    }

    ExpressionPointer ParseNamed(const Token& token, int depth) {
        auto expression = std::make_unique<Expression>();
        expression->column = token.column;
        expression->name = token.text;
        if (Peek().kind != Token::Kind::Open) {
            expression->kind = Expression::Kind::Variable;
            return expression;
        }
        expression->kind = Expression::Kind::Call;
        Next();
        if (Peek().kind != Token::Kind::Close) {
            for (;;) {
                expression->arguments.push_back(ParseExpression(depth + 1));
                if (Peek().kind != Token::Kind::Comma) break;
                Next();
            }
        }
        Expect(Token::Kind::Close, "expected ',' or ')' in the arguments of " + token.text);
        return Nest(std::move(expression));
    }

    void Enter(int depth) const {
        if (depth >= kNestingLimit) throw ScriptError{Peek().column, "nested deeper than " + std::to_string(kNestingLimit) + " levels"};
    }

    void Expect(Token::Kind kind, const std::string& message) {
        if (Peek().kind != kind) throw ScriptError{Peek().column, message};
        Next();
    }

    const Token& Peek() const { return tokens_[index_]; }
    const Token& Next() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }

    std::vector<Token> tokens_;
    size_t index_ = 0;
};

bool IsArithmetic(const std::string& function) {
    std::string name = LowerCase(function);
    return name == "grox_add" || name == "grox_subtract" || name == "grox_multiply" || name == "grox_divide";
}

// A text as a message quotes it: printable, and cut short past a line's worth.
std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 60;
    if (text.size() <= kShown) return "\"" + Printable(text) + "\"";
    return "\"" + Printable(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// What the module reads in a text, for a message: "1234.50", or "zero".
std::string ReadAs(const NumberReading& reading) {
    bool digits = std::any_of(reading.kept.begin(), reading.kept.end(), [](char c) { return IsAsciiDigit(c); });
    return digits ? reading.kept : "zero";
}

// Why an arithmetic call that the settings accept fails, from grox's own reading of its
// arguments, in the order the module checks: each text, the operands lined up or the
// dividend extended, and last the result's length.
std::vector<std::string> ArithmeticCause(const std::string& function, const std::vector<Value>& arguments,
                                         const SettingsRecord& settings) {
    NumberReading readings[2];
    for (size_t i = 0; i < 2 && i < arguments.size(); ++i) {
        readings[i] = ReadLikeTheModule(arguments[i].text, settings.Decimal());
        if (!readings[i].refused) continue;
        std::vector<std::string> cause = {"cause: argument " + std::to_string(i + 1) + ", " + Quoted(arguments[i].text) +
                                          ", is not a number: " + readings[i].problem};
        if (arguments[i].text.size() <= 60) {
            CaretLines lines = ShowWithCaret(arguments[i].text, readings[i].offendingByte);
            cause.push_back("    " + lines.shown);
            cause.push_back("    " + lines.caret);
        }
        return cause;
    }
    const int64_t limit = static_cast<int64_t>(kNumberLimit);
    const int64_t fixedPlaces = settings.Fixed() ? settings.Places() : 0;
    auto digits = [](const NumberReading& r) { return static_cast<int64_t>(r.integerDigits + r.fractionDigits); };
    auto fraction = [](const NumberReading& r) { return static_cast<int64_t>(r.fractionDigits); };
    if (LowerCase(function) == "grox_divide") {
        int64_t quotientDigits = std::max({fraction(readings[0]), fixedPlaces, static_cast<int64_t>(settings.QuotientDigits())});
        int64_t extended = digits(readings[0]) + fraction(readings[1]) + (quotientDigits - fraction(readings[0])) + 1;
        if (extended > limit) {
            return {"cause: the dividend would pass " + std::to_string(kNumberLimit) + " digits once extended to the quotient's " +
                    std::to_string(quotientDigits) + " fraction digits and a guard digit"};
        }
    } else {
        int64_t common = std::max({fraction(readings[0]), fraction(readings[1]), fixedPlaces});
        for (int i = 0; i < 2; ++i) {
            if (digits(readings[i]) + (common - fraction(readings[i])) + (common > 0 ? 1 : 0) > limit) {
                return {"cause: argument " + std::to_string(i + 1) + " would pass " + std::to_string(kNumberLimit) +
                        " characters once given the call's " + std::to_string(common) + " fraction digits"};
            }
        }
    }
    return {"cause: the result would be longer than " + std::to_string(kNumberLimit) + " characters"};
}

class Evaluator {
public:
    Evaluator(Module& module, std::map<std::string, Value>& variables, SettingsRecord& settings, std::ostream& err,
              const std::string& where, bool strict)
        : module_(module), variables_(variables), settings_(settings), err_(err), where_(where), strict_(strict) {}

    Value Evaluate(const Expression& expression) {
        switch (expression.kind) {
            case Expression::Kind::Literal: return expression.value;
            case Expression::Kind::Variable: {
                auto found = variables_.find(expression.name);
                if (found == variables_.end()) throw ScriptError{expression.column, "unknown variable '" + expression.name + "'"};
                return found->second;
            }
            case Expression::Kind::Call: return EvaluateCall(expression);
            case Expression::Kind::Power: return EvaluatePower(expression);
        }
        return {};
    }

private:
    const FunctionInfo& Function(const std::string& name, int column) const {
        const FunctionInfo* function = module_.Find(name);
        if (function == nullptr) throw ScriptError{column, "unknown function '" + name + "' (grox --list shows them)"};
        return *function;
    }

    Value EvaluateCall(const Expression& call) {
        const FunctionInfo& function = Function(call.name, call.column);
        if (call.arguments.size() != function.parameters.size()) {
            throw ScriptError{call.column, function.name + " takes " + std::to_string(function.parameters.size()) +
                                               " argument" + (function.parameters.size() == 1 ? "" : "s") + ", not " +
                                               std::to_string(call.arguments.size()) + ": " + function.Signature()};
        }
        std::vector<Value> arguments;
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            Value argument = Evaluate(*call.arguments[i]);
            arguments.push_back(Convert(argument, function, i, call.arguments[i]->column));
        }
        return Call(function, arguments);
    }

    // x ^ n: x * x * ... * x, n - 1 calls of grox_Multiply from the left; x ^ 1 is x, x ^ 0 is 1.
    Value EvaluatePower(const Expression& power) {
        Value base = Evaluate(*power.arguments[0]);
        Value exponent = Evaluate(*power.arguments[1]);
        int32_t n = Exponent(exponent, power.arguments[1]->column);
        if (n == 0) return NumberLiteral("1");
        const FunctionInfo& multiply = Function("grox_Multiply", power.column);
        Value factor = Convert(base, multiply, 0, power.arguments[0]->column);
        Value result = base;
        for (int32_t step = 1; step < n; ++step) {
            try {
                result = Call(multiply, {Convert(result, multiply, 0, power.column), factor});
            } catch (CallFailure& failure) {
                failure.cause.push_back("in x ^ " + std::to_string(n) + ", at multiplication " + std::to_string(step) +
                                        " of " + std::to_string(n - 1));
                throw;
            }
        }
        return result;
    }

    static int32_t Exponent(const Value& exponent, int column) {
        const std::string& text = exponent.text;
        bool whole = !text.empty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), [](char c) { return IsAsciiDigit(c); });
        int32_t n = whole ? std::stoi(text) : -1;
        if (n < 0 || n > kExponentLimit) {
            throw ScriptError{column, "the exponent of ^ must be a whole number from 0 to " + std::to_string(kExponentLimit) +
                                          ", not " + Quoted(text)};
        }
        return n;
    }

    // Makes the call; warns about what lenient reading drops before it, names the cause
    // after a failure, and notes the settings it sets.
    Value Call(const FunctionInfo& function, const std::vector<Value>& arguments) {
        if (IsArithmetic(function.name)) CheckLenientReading(function, arguments);
        CallOutcome outcome = module_.Call(function, arguments);
        if (!outcome.ok) throw Failure(function, arguments, outcome);
        settings_.Apply(function.name, arguments, where_);
        if (IsSetting(function.name)) {
            if (std::optional<std::string> refusal = settings_.Refusal()) {
                err_ << where_ << ": warning: arithmetic will refuse these settings: " << *refusal << '\n';
            }
        }
        return outcome.value;
    }

    static bool IsSetting(const std::string& function) {
        std::string name = LowerCase(function);
        return name == "grox_setoptions" || name == "grox_decimal" || name == "grox_thousands";
    }

    CallFailure Failure(const FunctionInfo& function, const std::vector<Value>& arguments, const CallOutcome& outcome) {
        int32_t lastError = 0;
        if (const FunctionInfo* getLastError = module_.Find("grox_getlasterror")) {
            lastError = module_.Call(*getLastError, {}).value.integer;
        }
        CallFailure failure{function.name, outcome.value.text, lastError, {}};
        if (lastError == 0 && IsArithmetic(function.name)) {
            std::optional<std::string> refusal = settings_.Refusal();
            failure.cause = refusal ? std::vector<std::string>{"cause: " + *refusal} : ArithmeticCause(function.name, arguments, settings_);
        }
        return failure;
    }

    void CheckLenientReading(const FunctionInfo& function, const std::vector<Value>& arguments) {
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::vector<std::string> ignored = IgnoredMeanings(arguments[i].text, settings_.Decimal(), settings_.Thousands());
            if (ignored.empty()) continue;
            std::string message = "argument " + std::to_string(i + 1) + " of " + function.name + ", " +
                                  Quoted(arguments[i].text) + ", is read as " +
                                  ReadAs(ReadLikeTheModule(arguments[i].text, settings_.Decimal())) + ": the module ignores ";
            for (size_t k = 0; k < ignored.size(); ++k) message += (k > 0 ? ", " : "") + ignored[k];
            if (strict_) throw ScriptError{0, message + " (--strict)"};
            err_ << where_ << ": warning: " << message << '\n';
        }
    }

    Value Convert(const Value& argument, const FunctionInfo& function, size_t index, int column) const {
        if (function.parameters[index] == Value::Kind::Text) {
            return Value::OfText(argument.kind == Value::Kind::Number ? InModuleDecimal(argument.text, column) : argument.text);
        }
        if (argument.hasInteger) return Value::OfInteger(argument.integer);
        std::string what = argument.kind == Value::Kind::Number ? "the number " + argument.text : "the text " + Quoted(argument.text);
        throw ScriptError{column, "argument " + std::to_string(index + 1) + " of " + function.name +
                                      " must be an integer, not " + what + ": " + function.Signature()};
    }

    // A number literal's text with the decimal character the module is using.
    std::string InModuleDecimal(std::string literal, int column) const {
        size_t point = literal.find('.');
        char decimal = settings_.Decimal();
        if (point == std::string::npos || decimal == '.') return literal;
        if (SeparatorFault(decimal)) {
            throw ScriptError{column, "the number " + literal + " cannot be written with the module's decimal character, " +
                                          DescribeCharacter(decimal) + ": write it as a quoted text"};
        }
        literal[point] = decimal;
        return literal;
    }

    Module& module_;
    std::map<std::string, Value>& variables_;
    SettingsRecord& settings_;
    std::ostream& err_;
    const std::string& where_;
    bool strict_;
};

}  // namespace

Interpreter::Interpreter(Module& module, std::ostream& out, std::ostream& err, bool strict)
    : module_(module), out_(out), err_(err), strict_(strict) {}

std::vector<std::string> Interpreter::VariableNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : variables_) names.push_back(name);
    return names;
}

bool Interpreter::RunLine(const std::string& source, int lineNumber, const std::string& line) {
    std::string where = source + ":" + std::to_string(lineNumber);
    try {
        Statement statement = Parser(Lexer(line).Tokens()).Parse();
        Evaluator evaluator(module_, variables_, settings_, err_, where, strict_);
        std::vector<Value> values;
        for (const auto& expression : statement.expressions) values.push_back(evaluator.Evaluate(*expression));
        switch (statement.kind) {
            case Statement::Kind::Nothing: break;
            case Statement::Kind::Assign: variables_[statement.target] = values[0]; break;
            case Statement::Kind::Show:
            case Statement::Kind::Print:
                for (size_t i = 0; i < values.size(); ++i) out_ << (i > 0 ? " " : "") << values[i].Display();
                out_ << '\n';
                break;
        }
        return true;
    } catch (const ScriptError& error) {
        out_.flush();
        if (error.column == 0) {
            err_ << where << ": error: " << error.message << '\n';
        } else {
            CaretLines lines = ShowWithCaret(line, static_cast<size_t>(error.column - 1));
            err_ << where << ":" << error.column << ": error: " << error.message << '\n'
                 << "    " << lines.shown << '\n'
                 << "    " << lines.caret << '\n';
        }
    } catch (const CallFailure& failure) {
        out_.flush();
        err_ << where << ": error: " << failure.function << " failed: " << failure.message;
        if (failure.lastError == 234) err_ << " (grox_GetLastError is 234: division by zero)";
        err_ << '\n';
        for (const std::string& cause : failure.cause) err_ << "    " << cause << '\n';
    }
    err_.flush();
    return false;
}

bool Interpreter::RunStream(const std::string& source, std::istream& in, bool keepGoing) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    bool allGood = true;
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (lineNumber == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (RunLine(source, lineNumber, line)) continue;
        allGood = false;
        if (!keepGoing) break;
    }
    out_.flush();
    return allGood;
}

}  // namespace grox::host
