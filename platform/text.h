// 8-bit text services: lower-casing in place and the bounded copy.
#pragma once
#include "platform/win32_types.h"

#ifndef _WIN32
LPSTR CharLowerA(LPSTR text);
// Copies at most maxLength - 1 characters of source and a terminator into destination.
LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int maxLength);
#endif
