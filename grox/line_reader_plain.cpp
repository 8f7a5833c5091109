// Lines as the terminal gives them, where grox is built without readline.
#include <iostream>

#include "line_reader.h"
#include "prompt.h"

namespace grox::command_line {

struct LineReader::State {
    std::ostream& terminal;
};

LineReader::LineReader(const Interpreter&, const Module&, StandardStream terminal)
    : state_(new State{terminal == StandardStream::Output ? std::cout : std::cerr}) {}

LineReader::~LineReader() = default;

Read LineReader::ReadStatement(std::string* line) {
    std::cout.flush();
    state_->terminal << kPrompt << std::flush;
    return std::getline(std::cin, *line) ? Read::Line : Read::End;
}

const char* LineReader::EndKey() { return "Ctrl-D"; }

}  // namespace grox::command_line
