#include "script.h"

#include <limits>
#include <optional>
#include <ostream>

#include "diagnosis.h"
#include "engine/number_characters.h"
#include "number_reading.h"
#include "parser.h"
#include "syntax.h"
#include "text.h"

namespace grox::command_line {

namespace {

// A script function that failed: reported with its line and the likely cause.
struct CallFailure {
    std::string function;
    std::string message;
    std::vector<std::string> cause;  // lines that explain it, if grox can tell
};

// What an integer parameter takes, as an argument error says it.
std::string IntegerRange() {
    return "an integer from " + std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
           std::to_string(std::numeric_limits<int32_t>::max());
}

// The whole number a Number's text writes ("-12", "12.00", "1,234"), if it fits 32 bits.
std::optional<int32_t> WholeNumber(const Value& value) {
    if (value.kind != Value::Kind::Number) return std::nullopt;
    const std::string& text = value.text;
    size_t i = text.size() > 0 && text[0] == kMinusSign ? 1 : 0;
    int64_t magnitude = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == value.notation.thousands && c != '\0' && !point) continue;
        if (c == value.notation.decimal && !point) {
            point = true;
        } else if (!IsDigit(c) || (point && c != '0')) {
            return std::nullopt;
        } else if (!point) {
            digits = true;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
        }
    }
    int64_t n = text[0] == kMinusSign ? -magnitude : magnitude;
    if (!digits || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(n);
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
            case Expression::Kind::Chain: return EvaluateChain(expression);
            case Expression::Kind::Negate: {
                const FunctionInfo& subtract = OperatorFunction('-', expression.column);
                Value operand = Evaluate(*expression.arguments[0]);
                return CallWith(subtract, {NumberLiteral("0"), operand}, expression.column);
            }
            case Expression::Kind::Power: return EvaluatePower(expression);
        }
        return {};
    }

    // What a statement prints for `value`: a number in the notation in force; a number
    // literal as the module writes it.
    std::string Display(const Value& value) {
        if (value.kind != Value::Kind::Number) return value.text;
        if (!SettingsAccepted(settings_)) return value.text;
        std::string text = InNotation(value, settings_.Now());
        if (value.literal) return WrittenByTheModule(settings_, text).value_or(text);
        return text;
    }

private:
    const FunctionInfo& NamedFunction(const std::string& name, int column) const {
        const FunctionInfo* function = module_.Find(name);
        if (function == nullptr) throw ScriptError{column, "unknown function '" + name + "' (grox --list shows them)"};
        return *function;
    }

    const FunctionInfo& OperatorFunction(char op, int column) const {
        const FunctionInfo* function = module_.ForOperator(op);
        if (function == nullptr) throw ScriptError{column, std::string("the module has no function for '") + op + "'"};
        return *function;
    }

    Value EvaluateCall(const Expression& call) {
        const FunctionInfo& function = NamedFunction(call.name, call.column);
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

    // a op b op c ...: one call after another from the left, with no recursion along the chain.
    Value EvaluateChain(const Expression& chain) {
        Value result = Evaluate(*chain.arguments[0]);
        for (size_t i = 0; i < chain.operators.size(); ++i) {
            const FunctionInfo& function = OperatorFunction(chain.operators[i], chain.operatorColumns[i]);
            Value right = Evaluate(*chain.arguments[i + 1]);
            result = CallWith(function, {result, right}, chain.operatorColumns[i]);
        }
        return result;
    }

    Value CallWith(const FunctionInfo& function, const std::vector<Value>& values, int column) {
        std::vector<Value> arguments;
        for (size_t i = 0; i < values.size(); ++i) arguments.push_back(Convert(values[i], function, i, column));
        return Call(function, arguments);
    }

    // x ^ n: x * x * ... * x, n - 1 calls of the "*" function from the left; x ^ 1 is x, x ^ 0 is 1.
    Value EvaluatePower(const Expression& power) {
        Value base = Evaluate(*power.arguments[0]);
        Value exponent = Evaluate(*power.arguments[1]);
        int32_t n = Exponent(exponent, power.arguments[1]->column);
        if (n == 0) return NumberLiteral("1");
        const FunctionInfo& multiply = OperatorFunction('*', power.column);
        Value factor = Convert(base, multiply, 1, power.arguments[0]->column);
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
        std::optional<int32_t> n = exponent.kind == Value::Kind::Integer ? std::optional(exponent.integer)
                                   : exponent.kind == Value::Kind::Text ? WholeNumber(NumberLiteral(exponent.text))
                                                                        : WholeNumber(exponent);
        if (!n || *n < 0 || *n > kExponentLimit) {
            throw ScriptError{column, "the exponent of ^ must be a whole number from 0 to " + std::to_string(kExponentLimit) +
                                          ", not " + Quoted(exponent.text)};
        }
        return *n;
    }

    // Makes the call; under --strict refuses a text that is no plain number before it; after
    // it, names the cause of a failure, warns about what lenient reading dropped, and notes
    // the settings it sets.
    Value Call(const FunctionInfo& function, const std::vector<Value>& arguments) {
        const bool arithmetic = function.role() == Role::Arithmetic;
        if (arithmetic && strict_) RefuseNonNumbers(function, arguments);
        const Notation notation = settings_.Now();
        CallOutcome outcome = module_.Call(function, arguments);
        if (!outcome.ok) throw Failure(function, arguments, outcome);
        if (arithmetic && !strict_) WarnOfLenientReading(function, arguments);
        settings_.Apply(function, arguments, where_);
        if (function.role() == Role::Settings) {
            for (const std::string& warning : CutSeparators(function, arguments)) {
                err_ << where_ << ": warning: " << warning << '\n';
            }
            if (std::optional<std::string> refusal = SettingsRefusal(settings_)) {
                err_ << where_ << ": warning: arithmetic will refuse these settings: " << Printable(*refusal) << '\n';
            }
        }
        if (outcome.value.kind == Value::Kind::Text) return Value::OfNumber(std::move(outcome.value.text), notation);
        return outcome.value;
    }

    CallFailure Failure(const FunctionInfo& function, const std::vector<Value>& arguments, const CallOutcome& outcome) {
        int32_t lastError = 0;
        if (const FunctionInfo* getLastError = module_.ById(kGetLastError)) {
            lastError = module_.Call(*getLastError, {}).value.integer;
        }
        CallFailure failure{function.name, outcome.value.text, {}};
        if (function.role() == Role::Arithmetic) {
            Diagnosis diagnosis = DiagnoseArithmetic(function.description->op, settings_, arguments[0].text, arguments[1].text);
            failure.cause = diagnosis.refusal == Refusal::None
                                ? std::vector<std::string>{"cause: grox cannot tell: the module's rules accept this call"}
                                : diagnosis.cause;
        }
        if (lastError != 0) {
            std::string note = "(" + std::string(module_.ById(kGetLastError)->description->name) + " is " + std::to_string(lastError) + ")";
            if (failure.cause.empty()) failure.cause.push_back("cause: " + note);
            else failure.cause[0] += " " + note;
        }
        return failure;
    }

    void RefuseNonNumbers(const FunctionInfo& function, const std::vector<Value>& arguments) const {
        const Settings& stored = settings_.Stored();
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::optional<std::string> refusal = NotPlainNumber(arguments[i].text, stored.decimalChar, stored.thousandsChar);
            if (!refusal) continue;
            throw ScriptError{0, NamedArgument(function, i, arguments[i].text) + *refusal + " (--strict)"};
        }
    }

    void WarnOfLenientReading(const FunctionInfo& function, const std::vector<Value>& arguments) {
        const Settings& stored = settings_.Stored();
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::optional<std::string> lost = LostMeaning(arguments[i].text, stored.decimalChar, stored.thousandsChar);
            if (lost) err_ << where_ << ": warning: " << NamedArgument(function, i, arguments[i].text) << *lost << '\n';
        }
    }

    Value Convert(const Value& argument, const FunctionInfo& function, size_t index, int column) const {
        if (function.parameters[index] == Value::Kind::Text) return Value::OfText(InNotation(argument, settings_.Now()));
        if (argument.kind == Value::Kind::Integer) return Value::OfInteger(argument.integer);
        if (std::optional<int32_t> n = WholeNumber(argument)) return Value::OfInteger(*n);
        std::string what = argument.kind == Value::Kind::Number ? "the number " + Printable(argument.text) : "the text " + Quoted(argument.text);
        throw ScriptError{column, "argument " + std::to_string(index + 1) + " of " + function.name + " must be " +
                                      IntegerRange() + ", not " + what + ": " + function.Signature()};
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

bool Interpreter::RunLine(const std::string& source, std::int64_t lineNumber, const std::string& line) {
    std::string where = source + ":" + std::to_string(lineNumber);
    try {
        Evaluator evaluator(module_, variables_, settings_, err_, where, strict_);
        Statement statement = ParseStatement(line, [&](const Expression& chain) { return evaluator.Evaluate(chain); });
        if (statement.statementLikeComment != 0) {
            err_ << where << ":" << statement.statementLikeComment
                 << ": warning: the text after ';' is a comment, not a statement; put each statement on a line of its own\n";
        }
        std::vector<Value> values;
        for (const auto& expression : statement.expressions) values.push_back(evaluator.Evaluate(*expression));
        switch (statement.kind) {
            case Statement::Kind::Nothing: break;
            case Statement::Kind::Quit: quitting_ = true; break;
            case Statement::Kind::Assign: variables_[statement.target] = values[0]; break;
            case Statement::Kind::Show:
            case Statement::Kind::Print:
                for (size_t i = 0; i < values.size(); ++i) out_ << (i > 0 ? " " : "") << evaluator.Display(values[i]);
                out_ << '\n';
                break;
        }
        return true;
    } catch (const ScriptError& error) {
        out_.flush();
        if (error.column == 0) {
            err_ << where << ": error: " << error.message << '\n';
        } else {
            CaretLines lines = ExcerptWithCaret(line, static_cast<size_t>(error.column - 1));
            err_ << where << ":" << error.column << ": error: " << error.message << '\n'
                 << "    " << lines.shown << '\n'
                 << "    " << lines.caret << '\n';
        }
    } catch (const CallFailure& failure) {
        out_.flush();
        err_ << where << ": error: " << failure.function << " failed: " << Printable(failure.message) << '\n';
        for (const std::string& cause : failure.cause) err_ << "    " << cause << '\n';
    }
    err_.flush();
    return false;
}

bool Interpreter::RunStream(ScriptLines& lines, bool keepGoing) {
    bool allGood = true;
    std::string line;
    while (!quitting_ && lines.Next(&line)) {
        if (RunLine(lines.Source(), lines.Number(), line)) continue;
        allGood = false;
        if (!keepGoing) break;
    }
    out_.flush();
    return allGood;
}

}  // namespace grox::command_line
