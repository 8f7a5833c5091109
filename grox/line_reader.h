// Reading statements at the interactive prompt with the platform's line editing. One
// implementation is built, chosen by grox/CMakeLists.txt: line_reader_readline.cpp
// (readline's editing, history kept between sessions, Tab completion),
// line_reader_windows.cpp (the console's own editing and history) or
// line_reader_plain.cpp (lines as they come).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "module.h"
#include "script.h"
#include "script_input.h"
#include "system.h"

namespace grox::command_line {

// Lines of history kept between sessions.
constexpr int kHistoryLines = 1000;

enum class Read { Line, Cancelled, End, Failed };

// The next of `lines` as a reader without line editing gives it: Line, End, or Failed with
// grox's message for the failure in *failure.
inline Read ReadScriptLine(ScriptLines& lines, std::string* line, std::string* failure) {
    if (lines.Next(line)) return Read::Line;
    if (lines.Stopped() == ScriptLines::Stop::End) return Read::End;
    *failure = lines.StopMessage();
    return Read::Failed;
}

// A word Tab completes; a function's name is completed with "(".
struct Completion {
    std::string word;
    bool isFunction = false;
};

// What Tab completes: the prompt's own commands, the module's functions and the variables.
std::vector<Completion> Completions(const Interpreter& interpreter, const Module& module);

class LineReader {
public:
    // The prompt and the echo of what is typed go to `terminal`.
    LineReader(const Interpreter& interpreter, const Module& module, StandardStream terminal);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader();

    // Shows the prompt and reads one line; Cancelled when Ctrl-C threw the line away;
    // Failed, with grox's message for it in *failure, when the input could not be read.
    Read ReadStatement(std::string* line, std::string* failure);

    // The key that ends the input: "Ctrl-D", or "Ctrl-Z then Enter" on Windows.
    static const char* EndKey();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace grox::command_line
