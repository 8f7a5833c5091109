// The Windows side of system.h: UTF-16 at every call into the system, UTF-8 inside grox.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "system.h"
#include "text.h"
#include "utf16_windows.h"

namespace grox::command_line {

// Trailing line ends, spaces and periods are trimmed and the code appended, so a message "X.\r\n"
// for code N becomes "X (error N)"; when FormatMessageW gives no text, length is 0 and the result
// is just "error N".
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = Utf8(std::wstring_view(text, length));
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message + " (error " + std::to_string(code) + ")";
}

namespace {

HANDLE Handle(StandardStream stream) {
    return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// GetConsoleMode succeeds only for a console handle, so a redirected file or pipe counts as no
// terminal.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Walks the text a code point at a time; the first invalid one makes the whole text not UTF-8, and
// empty text counts as UTF-8.
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        CodePoint point = DecodeAt(text, i);
        if (!point.valid) return false;
        i += point.bytes;
    }
    return true;
}

bool WriteToConsole(HANDLE console, std::string_view text, std::string* reason) {
    // The whole text is converted under one code page: any byte that is not valid UTF-8, such as
    // the module's 0xA0, sends all of it through the ANSI code page.
    std::wstring wide = Utf16(text, IsUtf8(text) ? CP_UTF8 : CP_ACP);
    for (std::wstring_view rest = wide; !rest.empty();) {
        DWORD written = 0;
        // A call that writes no characters is taken as failure, so the loop always ends.
        if (!WriteConsoleW(console, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0) {
            *reason = SystemMessage(GetLastError());
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

bool WriteFileWhole(HANDLE file, std::string_view text, std::string* reason) {
    std::string lines;
    // Each "\n" becomes "\r\n" before writing, so "a\nb" goes out as four bytes.
    for (char c : text) lines += c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1);
    for (std::string_view rest = lines; !rest.empty();) {
        DWORD written = 0;
        if (!WriteFile(file, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
            *reason = SystemMessage(GetLastError());
            return false;
        }
        if (written == 0) {
            *reason = "nothing was written";
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::wstring Utf16(std::string_view text, UINT codePage) {
    // Empty text returns at once; otherwise the first call measures the UTF-16 length and the
    // second fills a string of that length.
    if (text.empty()) return {};
    int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    std::u16string units(wide.begin(), wide.end());
    std::string text;
    for (std::u16string_view rest = units; !rest.empty();) {
        // AppendUtf8FromUtf16 converts a leading run and returns how many units it took; the unit
        // that stops it is replaced by U+FFFD, so D800 followed by "a" gives U+FFFD then "a".
        rest.remove_prefix(AppendUtf8FromUtf16(rest, &text));
        if (rest.empty()) break;
        AppendUtf8(U'\uFFFD', &text);  // a surrogate without its pair
        rest.remove_prefix(1);
    }
    return text;
}

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    // Element 0 is the program's own name and is skipped; a null result, when parsing fails, gives
    // an empty list.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        // A length equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats: 260 units, then 520.
        if (length < path.size()) return Utf8(std::wstring_view(path).substr(0, length));
        path.resize(path.size() * 2);
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool SharedLibrary::Open(const std::string& path, std::string* error) {
    handle_ = LoadLibraryW(Utf16(path).c_str());
    if (handle_ == nullptr) *error = "cannot load " + path + ": " + SystemMessage(GetLastError());
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void CheckStandardInput() {}

InputFile::~InputFile() {
    if (file_ != -1) CloseHandle(reinterpret_cast<HANDLE>(file_));
}

bool InputFile::OpenFile(const std::string& path, std::string* reason) {
    // Sharing read, write and delete lets other programs keep using the script while grox reads
    // it.
    HANDLE file = CreateFileW(Utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *reason = SystemMessage(GetLastError());
        return false;
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

std::ptrdiff_t InputFile::Read(char* buffer, size_t size, std::string* reason) {
    HANDLE handle = file_ != -1 ? reinterpret_cast<HANDLE>(file_) : GetStdHandle(STD_INPUT_HANDLE);
    // GetStdHandle gives null when the process has no standard input.
    if (handle == nullptr) {
        *reason = SystemMessage(ERROR_INVALID_HANDLE);  // no standard input at all
        return -1;
    }
    DWORD count = 0;
    // ReadFile takes a DWORD size, so a larger request is clamped to MAXDWORD and the caller sees
    // a shorter read.
    if (ReadFile(handle, buffer, static_cast<DWORD>(size < MAXDWORD ? size : MAXDWORD), &count, nullptr)) return count;
    DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the writing end of a pipe closed: its end
    *reason = SystemMessage(error);
    return -1;
}

bool StandardInputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

bool IsTerminal(StandardStream stream) { return IsConsole(Handle(stream)); }

bool WriteStandard(StandardStream stream, std::string_view text, std::string* reason) {
    HANDLE handle = Handle(stream);
    // GetStdHandle gives INVALID_HANDLE_VALUE when it fails and null when there is no such handle;
    // both refuse the write.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        *reason = "there is no such stream";
        return false;
    }
    return IsConsole(handle) ? WriteToConsole(handle, text, reason) : WriteFileWhole(handle, text, reason);
}

}  // namespace grox::command_line
