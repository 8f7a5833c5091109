// The interactive prompt: reads statements with line editing and history where the
// platform has them (line_reader.h), and reports errors without stopping. Ctrl-C cancels
// the line being typed; `help`, `quit` and `exit` are understood; Tab completes function
// names and variables. The prompt, the echo, the greeting and `help` go to the terminal:
// standard output when it is one, else standard error, so that `grox > out.txt` at a
// terminal still shows the prompt and keeps only results in the file.
#pragma once
#include "module.h"
#include "script.h"

namespace grox::command_line {

constexpr const char* kPrompt = "grox> ";

// Runs until end of input, `quit` or `exit`, and returns 0; or until standard input cannot
// be read or memory runs out, and returns kReadFailed or kOutOfMemory (system.h).
int RunPrompt(Interpreter& interpreter, const Module& module);

}  // namespace grox::command_line
