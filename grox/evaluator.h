// The evaluation of one line's expressions: literals and variables give their values, and
// every call, operator, unary minus and power becomes calls of the module's functions,
// made by a Caller (calls.h) with arguments converted to the kinds of the parameters. Each
// operator is a call of the function grox's table gives it (+ - * /), -x is the "-"
// function of 0 and x, and x ^ n the chain of n - 1 calls of the "*" function.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "calls.h"
#include "module.h"
#include "syntax.h"
#include "value.h"

namespace grox::command_line {

// The largest n of x ^ n: the chain runs n - 1 calls.
constexpr int32_t kExponentLimit = 100000;

// A script's variables, with what grox says of a name that has none.
struct Variables {
    std::map<std::string, Value> values;
    // Names whose last assignment failed, and where it was ("script.grox:3"): the variable is
    // unset, or holds what an earlier assignment gave it.
    std::map<std::string, std::string> failedAssignments;
};

class Evaluator {
public:
    Evaluator(const Module& module, const Variables& variables, Caller& caller)
        : module_(module), variables_(variables), caller_(caller) {}

    // The value of `expression`; throws ScriptError for a fault of the script's and Failure
    // for a call the module refused.
    Value Evaluate(const Expression& expression);

private:
    Value Variable(const Expression& variable) const;
    Value EvaluateCall(const Expression& call);
    Value EvaluateChain(const Expression& chain);
    Value EvaluatePower(const Expression& power);
    Value CallWith(const FunctionInfo& function, const std::vector<Value>& values, int column);
    const FunctionInfo& NamedFunction(const std::string& name, int column) const;
    const FunctionInfo& OperatorFunction(char op, int column) const;

    const Module& module_;
    const Variables& variables_;
    Caller& caller_;
};

}  // namespace grox::command_line
