#include "system.h"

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

namespace grox::host {

namespace {
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

#ifdef _WIN32

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool SharedLibrary::Open(const std::string& path, std::string* error) {
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::string DefaultModulePath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return DirectoryOf(path) + "\\groxmath.dll";
}

bool StandardInputIsTerminal() { return _isatty(_fileno(stdin)) != 0; }

#else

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

std::string DefaultModulePath() {
    char path[PATH_MAX] = "";
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "libgroxmath.so";
    path[length] = '\0';
    return DirectoryOf(path) + "/libgroxmath.so";
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

#endif

}  // namespace grox::host
