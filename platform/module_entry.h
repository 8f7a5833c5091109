// The library entry point. Windows calls DllMain itself; on other systems the platform
// layer's load hook calls it once when the library is loaded.
#pragma once
#include "platform/win32_types.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
