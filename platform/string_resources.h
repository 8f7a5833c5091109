// The module's string table, read by resource id through the module instance.
#pragma once
#include "platform/win32_types.h"

#ifndef _WIN32
// Copies string `id` into `buffer`, at most bufferMax - 1 characters and a terminator, and
// returns the number of characters copied; 0 for a string the table does not hold.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
#endif
