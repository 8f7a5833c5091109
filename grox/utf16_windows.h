// UTF-16, the form of every text Windows takes and gives, and UTF-8, grox's form inside.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace grox::command_line {

// text, read in codePage, as UTF-16.
std::wstring Utf16(std::string_view text, UINT codePage = CP_UTF8);
// wide as UTF-8, a surrogate without its pair as U+FFFD.
std::string Utf8(std::wstring_view wide);

// The system's text for error `code` with the code: "Access is denied (error 5)".
std::string SystemMessage(DWORD code);

}  // namespace grox::command_line
