// The Win32 types and constants the module uses: the real ones on Windows, stand-ins with the
// same names and meanings elsewhere, so that host and engine code reads the same on both.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cstddef>
#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = uint32_t;
using SIZE_T = size_t;
using LCID = DWORD;
using LCTYPE = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using HGLOBAL = void*;
using HINSTANCE = void*;

#define WINAPI
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCTYPE LOCALE_SDECIMAL = 14;
constexpr LCTYPE LOCALE_STHOUSAND = 15;
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
#endif
