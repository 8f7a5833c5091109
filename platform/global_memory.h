// Movable global memory, the store of the work area.
#pragma once
#include "platform/win32_types.h"

#ifndef _WIN32
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
#endif
