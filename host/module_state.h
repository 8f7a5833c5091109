// The module's state outside the work area, owned here: the settings a script makes, the
// last error and the module's instance handle. The dispatcher, the function table's handlers
// and the settings functions use it; the library entry point records the handle.
#pragma once
#include <cstdint>

#include "engine/settings.h"
#include "platform/win32_types.h"

namespace grox {

// lastError right after a division by zero.
constexpr int32_t kDivisionByZeroError = 234;

struct ModuleState {
    Settings settings;              // every arithmetic call receives them
    int32_t lastError = 0;          // cleared by every call with a nonzero function number
    HINSTANCE instance = nullptr;   // finds the module's own string resources
};

extern ModuleState moduleState;

}  // namespace grox
