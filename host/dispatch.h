// The module's state as the host sees it, beside the two exports.
#pragma once
#include <cstdint>

#include "platform/win32_types.h"

namespace grox {

// Recorded by the library entry point; finds the module's own string resources.
extern HINSTANCE moduleInstance;

// 234 right after a division by zero; cleared by every call with a nonzero function number.
extern int32_t lastError;
constexpr int32_t kDivisionByZeroError = 234;

}  // namespace grox
