// The four arithmetic drivers behind grox_Add, grox_Subtract, grox_Multiply and
// grox_Divide. Each checks the settings, prepares its operand texts, runs its operation on
// the kernels preparation chose among `kernels` and finishes the result into `output`
// (kRegisterBytes). Every reader, kernel and writer on the way runs on `way`, which the
// processor must have (the host passes the widest the platform reports).
// Each returns Condition::None with the result text in output, or the condition that
// stopped it, with output undefined.
#pragma once

#include "engine/condition.h"
#include "engine/prepare.h"
#include "engine/settings.h"

namespace grox {

// A + B
Condition DoAdd(const Settings& settings, const char* textA, const char* textB, char* output,
                Kernels kernels, Instructions way);
// A - B
Condition DoSubtract(const Settings& settings, const char* textA, const char* textB, char* output,
                     Kernels kernels, Instructions way);
// A * B
Condition DoMultiply(const Settings& settings, const char* textA, const char* textB, char* output,
                     Kernels kernels, Instructions way);
// A / B, rounded
Condition DoDivide(const Settings& settings, const char* textA, const char* textB, char* output,
                   Kernels kernels, Instructions way);

}  // namespace grox
