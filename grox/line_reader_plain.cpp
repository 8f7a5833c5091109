// Lines as the terminal gives them, where grox is built without readline.
#include <iostream>

#include "line_reader.h"
#include "prompt.h"
#include "script_input.h"

namespace grox::command_line {

struct LineReader::State {
    explicit State(std::ostream& stream) : terminal(stream) {}

    std::ostream& terminal;
    InputFile input;  // standard input
    ScriptLines lines{"<stdin>", input};
};

LineReader::LineReader(const Interpreter&, const Module&, StandardStream terminal)
    : state_(new State(terminal == StandardStream::Output ? std::cout : std::cerr)) {}

LineReader::~LineReader() = default;

Read LineReader::ReadStatement(std::string* line, std::string* failure) {
    std::cout.flush();
    state_->terminal << kPrompt << std::flush;
    return ReadScriptLine(state_->lines, line, failure);
}

const char* LineReader::EndKey() { return "Ctrl-D"; }

}  // namespace grox::command_line
