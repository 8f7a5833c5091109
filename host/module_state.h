// The module's state outside the work area, owned here: the settings a script makes, the
// last error, the way the engine runs and the module's instance handle. The dispatcher, the
// function table's handlers and the settings functions use it; the library entry point
// records the handle.
#pragma once
#include <cstdint>

#include "engine/processor.h"
#include "engine/settings.h"
#include "platform/win32_types.h"

namespace grox {

// lastError right after a division by zero.
constexpr int32_t kDivisionByZeroError = 234;

struct ModuleState {
    Settings settings;              // every arithmetic call receives them
    int32_t lastError = 0;          // cleared by every call with a nonzero function number
    // The widest way the engine runs on this processor, asked of the platform at each
    // initialisation; every arithmetic call runs on it.
    Instructions instructions = Instructions::Baseline;
    HINSTANCE instance = nullptr;   // finds the module's own string resources
};

extern ModuleState moduleState;

}  // namespace grox
