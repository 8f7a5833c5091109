/*
 * Runs the interactive loop: LineReader supplies each statement, a line that is just "help" once
 * trimmed prints the help text, and any other line goes to Interpreter::RunLine, whose failures
 * are reported and passed over. Completions gathers what Tab may offer.
 */
#include "prompt.h"

#include <cstdint>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "help.h"
#include "line_reader.h"

namespace grox::command_line {

namespace {

std::string Trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    // A line of only spaces and tabs trims to the empty string.
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<Completion> Completions(const Interpreter& interpreter, const Module& module) {
    // Keywords come first, then each module function under its description's name when it has one,
    // marked true unlike the rest, and then the variables.
    std::vector<Completion> completions = {{"print"}, {"help"}, {"quit"}, {"exit"}};
    for (const FunctionInfo& function : module.Functions()) {
        const FunctionDescription* description = function.description;
        completions.push_back({description != nullptr ? std::string(description->name) : function.name, true});
    }
    for (const std::string& name : interpreter.VariableNames()) completions.push_back({name});
    return completions;
}

int RunPrompt(Interpreter& interpreter, const Module& module) {
    StandardStream terminalStream = IsTerminal(StandardStream::Output) ? StandardStream::Output : StandardStream::Error;
    std::ostream& terminal = terminalStream == StandardStream::Output ? std::cout : std::cerr;
    terminal << "Type a statement such as grox_Add(\"1.5\", 2) or 1.5 + 2, or help; " << LineReader::EndKey()
             << " ends.\n";
    LineReader reader(interpreter, module, terminalStream);
    std::string line;
    std::string failure;
    std::int64_t lineNumber = 0;
    try {
        for (;;) {
            Read read = reader.ReadStatement(&line, &failure);
            if (read == Read::End) break;
            // A cancelled line is not counted, so the line numbers in messages follow the
            // statements actually read.
            if (read == Read::Cancelled) continue;
            if (read == Read::Failed) {
                std::cerr << failure << '\n';
                return kReadFailed;
            }
            ++lineNumber;
            // The "help" test is exact and case-sensitive, unlike quit and exit, and a help line
            // still takes a line number.
            if (Trimmed(line) == "help") {
                terminal << PromptHelpText(module, LineReader::EndKey()) << std::flush;
                continue;
            }
            // quit and exit are statements, comment and all, as in a script.
            interpreter.RunLine("<prompt>", lineNumber, line);
            // A quit returns at once; only the end of input reaches the final newline below.
            if (interpreter.Quitting()) return 0;
        }
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory("<prompt>", lineNumber);
        return kOutOfMemory;
    }
    terminal << '\n';
    return 0;
}

}  // namespace grox::command_line
