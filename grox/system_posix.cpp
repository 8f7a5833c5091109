// The POSIX side of system.h.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "system.h"

namespace grox::command_line {

namespace {

int Descriptor(StandardStream stream) { return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO; }

// Whether standard input was closed when grox started (CheckStandardInput).
bool standardInputClosed = false;

}  // namespace

void CheckStandardInput() {
    // F_GETFD fails with EBADF only when descriptor 0 is not open; an open descriptor, or any
    // other error, leaves standard input as it is.
    if (fcntl(STDIN_FILENO, F_GETFD) >= 0 || errno != EBADF) return;
    // Read reports this as EBADF, so a closed standard input is not taken for the empty input the
    // null device gives.
    standardInputClosed = true;
    open("/dev/null", O_RDONLY);  // the lowest free descriptor: 0
}

InputFile::~InputFile() {
    if (file_ >= 0) close(static_cast<int>(file_));
}

bool InputFile::OpenFile(const std::string& path, std::string* reason) {
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    file_ = descriptor;
    return true;
}

std::ptrdiff_t InputFile::Read(char* buffer, size_t size, std::string* reason) {
    if (file_ < 0 && standardInputClosed) {
        *reason = std::strerror(EBADF);
        return -1;
    }
    for (;;) {
        ssize_t count = read(file_ >= 0 ? static_cast<int>(file_) : STDIN_FILENO, buffer, size);
        if (count >= 0) return count;
        // A signal that interrupts the read is no failure; the read is tried again.
        if (errno == EINTR) continue;
        *reason = std::strerror(errno);
        return -1;
    }
}

// argv + min(argc, 1) skips the program's name, and gives an empty list when argc is 0.
std::vector<std::string> CommandLineArguments(int argc, char** argv) { return {argv + std::min(argc, 1), argv + argc}; }

std::string ProgramPath() {
    char path[PATH_MAX] = "";
    // readlink writes no terminating null, so the length it returns bounds the string; on failure
    // it returns -1 and the path is empty.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

SharedLibrary::~SharedLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

bool SharedLibrary::Open(const std::string& path, std::string* error) {
    // A bare file name would be searched for on the library path; a module is named by path.
    std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at its first
    // call.
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) *error = dlerror();
    return handle_ != nullptr;
}

void* SharedLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

bool IsTerminal(StandardStream stream) { return isatty(Descriptor(stream)) != 0; }

bool WriteStandard(StandardStream stream, std::string_view text, std::string* reason) {
    while (!text.empty()) {
        ssize_t written = write(Descriptor(stream), text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes with text left is taken as failure, so the loop cannot spin forever.
        if (written <= 0) {
            *reason = written < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace grox::command_line
