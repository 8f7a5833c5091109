// The grox script language's syntax tree: what the parser makes of one line and the
// evaluator runs. Nothing here calls the module.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "value.h"

namespace grox::command_line {

// An error at a column of the line (1-based; 0 when it belongs to no column).
struct ScriptError {
    int column;
    std::string message;
};

// Expressions nested deeper than this (parentheses, calls, unary minus, the exponent of
// ^) are a script error: the tree is evaluated by recursion over its nesting. A chain of
// operators at one level is flat and may be of any length.
constexpr int kNestingLimit = 200;

struct Expression;
using ExpressionPointer = std::unique_ptr<Expression>;

struct Expression {
    enum class Kind {
        Literal,   // value
        Variable,  // name
        Call,      // name(arguments...)
        Chain,     // arguments[0] op[0] arguments[1] op[1] ...: one precedence level, from the left
        Negate,    // -arguments[0]
        Power,     // arguments[0] ^ arguments[1]
    };
    Kind kind;
    int column;
    std::string name;                         // Variable, Call
    std::vector<ExpressionPointer> arguments;
    std::vector<char> operators;              // Chain: "+", "-", "*" or "/" between arguments
    std::vector<int> operatorColumns;         // Chain
    Value value;                              // Literal
};

struct Statement {
    enum class Kind {
        Nothing,  // an empty line or a comment
        Show,     // expression: print its value
        Assign,   // name = expression
        Print,    // print expression, ...
        Quit,     // quit or exit: the input ends here
    };
    Kind kind = Kind::Nothing;
    std::string target;                          // Assign
    std::vector<ExpressionPointer> expressions;  // one, or Print's list
    // A comment that follows the statement with no white space before its ";" and itself
    // reads as a statement, as in "x = 5; x * 2": its column, else 0.
    int statementLikeComment = 0;
};

}  // namespace grox::command_line
