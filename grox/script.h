// The grox script language at run time: statements parsed by parser.h, evaluated here by
// calls of the module's functions. Names are matched without regard to case; each
// operator is a call of the function grox's table gives it (+ - * /), -x is the "-"
// function of 0 and x, and x ^ n the chain of n - 1 calls of the "*" function.
//
// Values keep their meaning: a number literal or a number the module answered is held in
// the notation it was written in and rewritten to the separators in force before it is
// passed or printed (value.h). A bare number literal prints as the module writes it.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "module.h"
#include "script_input.h"
#include "settings_record.h"
#include "value.h"

namespace grox::command_line {

// The largest n of x ^ n: the chain runs n - 1 calls.
constexpr int32_t kExponentLimit = 100000;

class Interpreter {
public:
    // `strict`: a text argument of an arithmetic function that is not a plain number (an
    // optional "-" and digits with at most one decimal character, once white space and the
    // thousands character are removed) is an error instead of being read leniently.
    Interpreter(Module& module, std::ostream& out, std::ostream& err, bool strict = false);

    // Runs one line; reports an error and returns false if it fails.
    bool RunLine(const std::string& source, std::int64_t lineNumber, const std::string& line);
    // Runs the lines of `lines` until they stop (lines.Stopped() says why), a line fails
    // unless keepGoing, or quit or exit runs. Returns false if any line failed.
    bool RunStream(ScriptLines& lines, bool keepGoing);

    // Whether a quit or exit statement has run: the caller runs no more input.
    bool Quitting() const { return quitting_; }

    std::vector<std::string> VariableNames() const;

private:
    Module& module_;
    std::ostream& out_;
    std::ostream& err_;
    bool strict_;
    bool quitting_ = false;
    std::map<std::string, Value> variables_;
    SettingsRecord settings_;
};

}  // namespace grox::command_line
