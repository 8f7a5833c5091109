// The interactive prompt: reads statements with line editing and history where the
// platform has them, and reports errors without stopping. Ctrl-C cancels the line being
// typed; `help`, `quit` and `exit` are understood; Tab completes function names and
// variables; history is kept between sessions in the user's state directory.
#pragma once
#include "module.h"
#include "script.h"

namespace grox::host {

// Lines of history kept between sessions.
constexpr int kHistoryLines = 1000;

// Runs until end of input, `quit` or `exit`; returns 0.
int RunPrompt(Interpreter& interpreter, const Module& module);

}  // namespace grox::host
