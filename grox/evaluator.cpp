/*
 * Evaluates a parsed expression recursively, turning every call, operator, unary minus and power
 * into module function calls made through the Caller. Arguments pass through Convert, which reads
 * the Caller's notation in force at that moment and shapes each value to the kind its parameter
 * declares. Names resolve against the Variables and Module, which are held by reference and only
 * read. Script faults throw ScriptError with a column. A Failure from the module passes through,
 * and the power loop adds a cause to it first.
 */
#include "evaluator.h"

#include <limits>
#include <optional>

#include "engine/number_characters.h"
#include "names.h"
#include "parser.h"
#include "text.h"

namespace grox::command_line {

namespace {

// What an integer parameter takes, as an argument error says it.
std::string IntegerRange() {
    return "an integer from " + std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
           std::to_string(std::numeric_limits<int32_t>::max());
}

// The whole number a Number's text writes ("-12", "12.00", "1,234"), if it fits 32 bits.
std::optional<int32_t> WholeNumber(const Value& value) {
    // Only a Number is read, so in Convert a Text argument for an integer parameter always fails.
    if (value.kind != Value::Kind::Number) return std::nullopt;
    const std::string& text = value.text;
    size_t i = text.size() > 0 && text[0] == kMinusSign ? 1 : 0;
    int64_t magnitude = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        // Thousands characters are skipped only before the decimal character, and only zeros may
        // follow that character: with ',' and '.', "1,234.00" gives 1234 but "1,234.50" fails at
        // the 5.
        if (c == value.notation.thousands && c != '\0' && !point) continue;
        if (c == value.notation.decimal && !point) {
            point = true;
        } else if (!IsDigit(c) || (point && c != '0')) {
            return std::nullopt;
        } else if (!point) {
            digits = true;
            magnitude = magnitude * 10 + (c - '0');
            // Checking after each digit keeps the int64 sum from overflowing; the bound is one
            // past INT32_MAX so that -2147483648 fits, and 2147483648 without a minus is rejected
            // after the loop.
            if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
        }
    }
    int64_t n = text[0] == kMinusSign ? -magnitude : magnitude;
    // digits is set only by the whole part, so ".0" or a bare "-" gives nullopt.
    if (!digits || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(n);
}

// An Integer is taken as it is, a Text is read as a number literal, and a Number goes through
// WholeNumber.
int32_t Exponent(const Value& exponent, int column) {
    std::optional<int32_t> n = exponent.kind == Value::Kind::Integer ? std::optional(exponent.integer)
                               : exponent.kind == Value::Kind::Text  ? WholeNumber(NumberLiteral(exponent.text))
                                                                     : WholeNumber(exponent);
    if (!n || *n < 0 || *n > kExponentLimit) {
        throw ScriptError{column, "the exponent of ^ must be a whole number from 0 to " + std::to_string(kExponentLimit) +
                                      ", not " + Quoted(exponent.text)};
    }
    return *n;
}

// `argument` as parameter `index` of `function` takes it: a text parameter a text in the
// notation in force, an integer parameter an integer.
Value Convert(const Value& argument, const FunctionInfo& function, size_t index, int column, Notation now) {
    if (function.parameters[index] == Value::Kind::Text) return Value::OfText(InNotation(argument, now));
    if (argument.kind == Value::Kind::Integer) return Value::OfInteger(argument.integer);
    if (std::optional<int32_t> n = WholeNumber(argument)) return Value::OfInteger(*n);
    // A number is shown with Printable and a text is quoted, so the message tells the two kinds
    // apart.
    std::string what = argument.kind == Value::Kind::Number ? "the number " + Printable(argument.text) : "the text " + Quoted(argument.text);
    throw ScriptError{column, "argument " + std::to_string(index + 1) + " of " + function.name + " must be " + IntegerRange() +
                                  ", not " + what + ": " + function.Signature()};
}

}  // namespace

Value Evaluator::Evaluate(const Expression& expression) {
    switch (expression.kind) {
        case Expression::Kind::Literal: return expression.value;
        case Expression::Kind::Variable: return Variable(expression);
        case Expression::Kind::Call: return EvaluateCall(expression);
        case Expression::Kind::Chain: return EvaluateChain(expression);
        case Expression::Kind::Negate: {
            // The "-" function is found before the operand is evaluated; -x is then a call of it
            // with 0 and x, converted like any operator's arguments.
            const FunctionInfo& subtract = OperatorFunction('-', expression.column);
            Value operand = Evaluate(*expression.arguments[0]);
            return CallWith(subtract, {NumberLiteral("0"), operand}, expression.column);
        }
        case Expression::Kind::Power: return EvaluatePower(expression);
    }
    return {};
}

// A variable's value; a name that is none says what it is instead: a variable whose
// assignment failed, or a function named without its arguments.
Value Evaluator::Variable(const Expression& variable) const {
    const std::string& name = variable.name;
    // Values are searched first, so a name whose last assignment failed still gives the value an
    // earlier assignment stored.
    auto found = variables_.values.find(name);
    if (found != variables_.values.end()) return found->second;
    auto failed = variables_.failedAssignments.find(name);
    if (failed != variables_.failedAssignments.end()) {
        throw ScriptError{variable.column, "variable '" + name + "' is unset: its assignment at " + failed->second + " failed"};
    }
    if (const FunctionInfo* function = module_.Find(name)) {
        throw ScriptError{variable.column, "'" + name + "' is a function: call it with its arguments in parentheses, " +
                                               function->Signature()};
    }
    throw ScriptError{variable.column, "unknown variable '" + name + "'"};
}

const FunctionInfo& Evaluator::NamedFunction(const std::string& name, int column) const {
    const FunctionInfo* function = module_.Find(name);
    if (function != nullptr) return *function;
    const FunctionInfo* nearest = NearestFunction(module_, name);
    std::string suggestion = nearest != nullptr ? "did you mean " + nearest->Signature() + "? " : "";
    throw ScriptError{column, "unknown function '" + name + "' (" + suggestion + "grox --list shows them)"};
}

const FunctionInfo& Evaluator::OperatorFunction(char op, int column) const {
    const FunctionInfo* function = module_.ForOperator(op);
    if (function == nullptr) throw ScriptError{column, std::string("the module has no function for '") + op + "'"};
    return *function;
}

Value Evaluator::EvaluateCall(const Expression& call) {
    // The count is checked before any argument is evaluated, so a wrong count makes none of the
    // arguments' module calls.
    const FunctionInfo& function = NamedFunction(call.name, call.column);
    if (call.arguments.size() != function.parameters.size()) {
        throw ScriptError{call.column, function.name + " takes " + std::to_string(function.parameters.size()) + " argument" +
                                           (function.parameters.size() == 1 ? "" : "s") + ", not " +
                                           std::to_string(call.arguments.size()) + ": " + function.Signature()};
    }
    std::vector<Value> arguments;
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        Value argument = Evaluate(*call.arguments[i]);
        // The notation is read after each argument is evaluated, and a conversion error points at
        // that argument's own column.
        arguments.push_back(Convert(argument, function, i, call.arguments[i]->column, caller_.NotationInForce()));
    }
    return caller_.Call(function, arguments);
}

// a op b op c ...: one call after another from the left, with no recursion along the chain.
Value Evaluator::EvaluateChain(const Expression& chain) {
    // a - b - c gives (a - b) - c: each operator's function is found before its right operand is
    // evaluated, and the running result becomes the next left argument.
    Value result = Evaluate(*chain.arguments[0]);
    for (size_t i = 0; i < chain.operators.size(); ++i) {
        const FunctionInfo& function = OperatorFunction(chain.operators[i], chain.operatorColumns[i]);
        Value right = Evaluate(*chain.arguments[i + 1]);
        result = CallWith(function, {result, right}, chain.operatorColumns[i]);
    }
    return result;
}

Value Evaluator::CallWith(const FunctionInfo& function, const std::vector<Value>& values, int column) {
    std::vector<Value> arguments;
    for (size_t i = 0; i < values.size(); ++i) arguments.push_back(Convert(values[i], function, i, column, caller_.NotationInForce()));
    return caller_.Call(function, arguments);
}

// x ^ n: x * x * ... * x, n - 1 calls of the "*" function from the left; x ^ 1 is x, x ^ 0 is 1.
Value Evaluator::EvaluatePower(const Expression& power) {
    // Both operands are evaluated before the exponent is checked, so their module calls happen
    // even when the exponent is rejected.
    Value base = Evaluate(*power.arguments[0]);
    Value exponent = Evaluate(*power.arguments[1]);
    int32_t n = Exponent(exponent, power.arguments[1]->column);
    if (n == 0) return NumberLiteral("1");
    const FunctionInfo& multiply = OperatorFunction('*', power.column);
    // The base is converted once, as the second argument of "*", and the running result is
    // converted as the first argument at each step. For x ^ 1 the loop never runs and the
    // unconverted base comes back, but "*" must still exist and the base must still convert.
    Value factor = Convert(base, multiply, 1, power.arguments[0]->column, caller_.NotationInForce());
    Value result = base;
    for (int32_t step = 1; step < n; ++step) {
        try {
            result = caller_.Call(multiply, {Convert(result, multiply, 0, power.column, caller_.NotationInForce()), factor});
        } catch (Failure& failure) {
            // The cause names the failing step, and the same Failure is rethrown: a refusal at the
            // second call of x ^ 4 adds "in x ^ 4, at multiplication 2 of 3".
            failure.cause.push_back("in x ^ " + std::to_string(n) + ", at multiplication " + std::to_string(step) + " of " +
                                    std::to_string(n - 1));
            throw;
        }
    }
    return result;
}

}  // namespace grox::command_line
