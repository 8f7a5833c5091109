// The grox script language: one statement a line, `name = expression` to assign, a bare
// expression to print its value. Expressions are calls of the module's functions (names
// matched without regard to case), variables, "string literals" (\" is a quote, \\ a
// backslash), and number literals such as 42, -5, 1.50 or -0.25, which reach a text
// parameter exactly as written. `;` starts a comment.
#pragma once
#include <iosfwd>
#include <map>
#include <string>

#include "module.h"
#include "value.h"

namespace grox::host {

class Interpreter {
public:
    Interpreter(Module& module, std::ostream& out, std::ostream& err);

    // Runs one line; reports an error and returns false if it fails.
    bool RunLine(const std::string& source, int lineNumber, const std::string& line);
    // Runs every line of `in`; stops at the first failing line unless keepGoing. Returns
    // false if any line failed.
    bool RunStream(const std::string& source, std::istream& in, bool keepGoing);

private:
    Module& module_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Value> variables_;
};

}  // namespace grox::host
