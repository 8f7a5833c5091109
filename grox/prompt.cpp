#include "prompt.h"

#include <iostream>
#include <string>

#ifdef GROX_HAVE_READLINE
#include <readline/history.h>
#include <readline/readline.h>

#include <cstdlib>
#endif

namespace grox::host {

namespace {

constexpr const char* kPrompt = "grox> ";

#ifdef GROX_HAVE_READLINE
bool ReadStatement(std::string* line) {
    char* input = readline(kPrompt);
    if (input == nullptr) return false;
    *line = input;
    std::free(input);
    if (!line->empty()) add_history(line->c_str());
    return true;
}
#else
bool ReadStatement(std::string* line) {
    std::cout << kPrompt << std::flush;
    return static_cast<bool>(std::getline(std::cin, *line));
}
#endif

}  // namespace

int RunPrompt(Interpreter& interpreter) {
    std::cout << "Type a statement such as grox_Add(\"1.5\", 2); end with Ctrl-D. grox --help for more.\n";
    std::string line;
    for (int lineNumber = 1; ReadStatement(&line); ++lineNumber) {
        interpreter.RunLine("<prompt>", lineNumber, line);
    }
    std::cout << '\n';
    return 0;
}

}  // namespace grox::host
