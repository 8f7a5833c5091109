// A call of one of the module's functions as grox makes it: under --strict, a text that is
// no plain number is refused before the call; a failure is explained with its likely cause
// (diagnosis.h); after a success, grox warns about what lenient reading made of the texts
// (number_reading.h), replays a settings call on its record of the settings
// (settings_record.h) and warns about settings arithmetic will refuse.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "module.h"
#include "settings_record.h"
#include "value.h"

namespace grox::command_line {

// A failure of a line that is no error of the script's text: what failed, and the lines that
// explain it, if grox can tell.
struct Failure {
    std::string headline;            // "grox_divide failed: 234: GroxMath - Illegal Operation"
    std::vector<std::string> cause;  // "cause: ..." and the lines that show it
};

class Caller {
public:
    // Calls made at `where` ("script.grox:3"); warnings go to `err`.
    Caller(Module& module, SettingsRecord& settings, std::ostream& err, const std::string& where, bool strict)
        : module_(module), settings_(settings), err_(err), where_(where), strict_(strict) {}

    // Calls `function` with arguments of its parameter kinds and answers its result, a text
    // result as a Number in the notation the module wrote it in. Throws Failure when the
    // module refuses the call, and a ScriptError (of no column) when --strict refuses it.
    Value Call(const FunctionInfo& function, const std::vector<Value>& arguments);

    // The notation the module's settings now write numbers in, which arguments are given in.
    Notation NotationInForce() const { return settings_.Now(); }

private:
    Failure Explained(const FunctionInfo& function, const std::vector<Value>& arguments, const std::string& message);
    void RefuseNonNumbers(const FunctionInfo& function, const std::vector<Value>& arguments) const;
    void WarnOfLenientReading(const FunctionInfo& function, const std::vector<Value>& arguments);
    void WarnOfSettings(const FunctionInfo& function, const std::vector<Value>& arguments);
    void Warn(const std::string& warning);

    Module& module_;
    SettingsRecord& settings_;
    std::ostream& err_;
    const std::string& where_;
    bool strict_;
};

}  // namespace grox::command_line
