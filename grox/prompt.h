// The interactive prompt: reads statements with line editing and history where the
// platform has them, and reports errors without stopping.
#pragma once
#include "script.h"

namespace grox::host {

// Runs until end of input; returns 0.
int RunPrompt(Interpreter& interpreter);

}  // namespace grox::host
