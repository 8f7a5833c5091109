#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <streambuf>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

#include "text.h"

namespace grox::host {

namespace {

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string ProgramPath();

}  // namespace

std::vector<std::string> ModuleCandidates() {
    namespace fs = std::filesystem;
    std::string programDirectory = DirectoryOf(ProgramPath());
    std::vector<std::string> candidates;
    for (const fs::path& directory : {fs::path(programDirectory), fs::path(programDirectory) / GROX_MODULE_DIR_FROM_PROGRAM,
                                      fs::path(GROX_INSTALLED_MODULE_DIR)}) {
        std::string candidate = (directory / GROX_MODULE_FILE_NAME).lexically_normal().string();
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) candidates.push_back(candidate);
    }
    return candidates;
}

bool OpenScript(const std::string& path, std::ifstream* in, std::string* reason) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        *reason = std::strerror(EISDIR);
        return false;
    }
    errno = 0;
    in->open(path, std::ios::binary);
    if (*in) return true;
    *reason = std::strerror(errno != 0 ? errno : ENOENT);
    return false;
}

#ifdef _WIN32

namespace {

std::string ProgramPath() {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

std::string SystemMessage(DWORD code) {
    char text[512] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message + " (error " + std::to_string(code) + ")";
}

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        CodePoint point = DecodeAt(text, i);
        if (!point.valid) return false;
        i += point.bytes;
    }
    return true;
}

// Writes whole lines to a console handle as UTF-16: grox's own text is UTF-8, the module's
// is in the ANSI code page (a French thousands character is byte 0xA0), told apart by
// whether a line is valid UTF-8.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        pending_ += static_cast<char>(c);
        if (c == '\n') Flush();
        return c;
    }
    int sync() override {
        Flush();
        return 0;
    }

private:
    void Flush() {
        if (pending_.empty()) return;
        UINT codePage = IsUtf8(pending_) ? CP_UTF8 : CP_ACP;
        int length = static_cast<int>(pending_.size());
        std::wstring wide(static_cast<size_t>(length), L'\0');
        int converted = MultiByteToWideChar(codePage, 0, pending_.data(), length, wide.data(), length);
        DWORD written = 0;
        if (converted > 0) WriteConsoleW(console_, wide.data(), static_cast<DWORD>(converted), &written, nullptr);
        pending_.clear();
    }

    HANDLE console_;
    std::string pending_;
};

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool SharedLibrary::Open(const std::string& path, std::string* error) {
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) *error = "cannot load " + path + ": " + SystemMessage(GetLastError());
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

bool StandardInputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

void WriteToConsoleInItsEncoding() {
    static ConsoleBuffer out(GetStdHandle(STD_OUTPUT_HANDLE));
    static ConsoleBuffer err(GetStdHandle(STD_ERROR_HANDLE));
    if (IsConsole(GetStdHandle(STD_OUTPUT_HANDLE))) std::cout.rdbuf(&out);
    if (IsConsole(GetStdHandle(STD_ERROR_HANDLE))) std::cerr.rdbuf(&err);
}

#else

namespace {

std::string ProgramPath() {
    char path[PATH_MAX] = "";
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

bool SharedLibrary::Open(const std::string& path, std::string* error) {
    // A bare file name would be searched for on the library path; a module is named by path.
    std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) *error = dlerror();
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

void WriteToConsoleInItsEncoding() {}

#endif

}  // namespace grox::host
