// The grox script language at run time: lines read, statements parsed by parser.h and
// evaluated by evaluator.h, their values assigned or printed, and errors reported with
// their line. Function names are matched without regard to case.
//
// Values keep their meaning: a number literal or a number the module answered is held in
// the notation it was written in and rewritten to the separators in force before it is
// passed or printed (value.h). A bare number literal prints as the module writes it, and a
// line that prints one the module would refuse to write fails.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "evaluator.h"
#include "module.h"
#include "script_input.h"
#include "settings_record.h"
#include "value.h"

namespace grox::command_line {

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
    // What a statement prints for `value`: a number in the notation in force; a number
    // literal as the module writes it, or a Failure when the module would refuse to.
    std::string Shown(const Value& value) const;

    Module& module_;
    std::ostream& out_;
    std::ostream& err_;
    bool strict_;
    bool quitting_ = false;
    Variables variables_;
    SettingsRecord settings_;
};

}  // namespace grox::command_line
