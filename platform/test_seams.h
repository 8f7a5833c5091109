// Test-only control over the platform calls that a test cannot steer from outside: failing
// allocations and chosen locale answers. Compiled into the test build of the module only.
#pragma once
#include "platform/win32_types.h"

// The next `count` allocations fail.
void SeamFailAllocations(int count);
// Locale answers as GetLocaleInfoA would give them; a null text makes that query fail.
void SeamSetLocale(const char* decimal, const char* thousands);
// Back to the platform's own answers.
void SeamUseSystemLocale();

HGLOBAL SeamGlobalAlloc(UINT flags, SIZE_T bytes);
int SeamGetLocaleInfoA(LCID locale, LCTYPE item, LPSTR buffer, int bufferSize);
