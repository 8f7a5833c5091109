// The grox script language: one statement a line.
//   name = expression        assign
//   expression               print its value
//   print expression, ...    print values on one line, separated by spaces
// Expressions are calls of the module's functions (names matched without regard to case),
// variables, "string literals" (\" is a quote, \\ a backslash), number literals such as 42,
// 1.50 or .25, parentheses, and the operators + - * / and ^ with the usual precedence and
// unary minus. Each operator is a call of grox_Add, grox_Subtract, grox_Multiply or
// grox_Divide through the module, exactly as the named call; -x is grox_Subtract(0, x), and
// x ^ n the chain of n - 1 calls of grox_Multiply. `;` starts a comment.
//
// A number literal passed to a text parameter means the number written: grox hands the
// module its digits with the decimal character the module is using, which grox knows from
// the settings calls it made (SettingsRecord).
#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "module.h"
#include "settings_record.h"
#include "value.h"

namespace grox::host {

// Calls nested deeper than this, in parentheses, arguments or operators, are a script error.
constexpr int kNestingLimit = 200;
// The largest n of x ^ n: the chain runs n - 1 calls.
constexpr int32_t kExponentLimit = 100000;

class Interpreter {
public:
    // `strict`: a text argument whose ignored characters usually mean something is an
    // error instead of a warning.
    Interpreter(Module& module, std::ostream& out, std::ostream& err, bool strict = false);

    // Runs one line; reports an error and returns false if it fails.
    bool RunLine(const std::string& source, int lineNumber, const std::string& line);
    // Runs every line of `in` (a UTF-8 byte-order mark first is skipped); stops at the first
    // failing line unless keepGoing. Returns false if any line failed.
    bool RunStream(const std::string& source, std::istream& in, bool keepGoing);

    std::vector<std::string> VariableNames() const;

private:
    Module& module_;
    std::ostream& out_;
    std::ostream& err_;
    bool strict_;
    std::map<std::string, Value> variables_;
    SettingsRecord settings_;
};

}  // namespace grox::host
