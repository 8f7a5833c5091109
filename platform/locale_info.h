// Separator characters of the system's default locale.
#pragma once
#include "platform/win32_types.h"

#ifndef _WIN32
// Copies the locale item (LOCALE_SDECIMAL or LOCALE_STHOUSAND) with its terminator into
// buffer and returns the bytes written; 0 when it fails or does not fit. With bufferSize 0
// it returns the size needed.
int GetLocaleInfoA(LCID locale, LCTYPE item, LPSTR buffer, int bufferSize);
#endif
