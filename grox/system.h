// What the grox host needs of the operating system: loading a library, finding the module
// built beside the program, and telling whether input comes from a terminal.
#pragma once
#include <string>

namespace grox::host {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // Loads the library at `path`; false with a message in *error when it cannot.
    bool Open(const std::string& path, std::string* error);
    // The exported symbol `name`, or null.
    void* Symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

// The module library that the build puts beside this program.
std::string DefaultModulePath();

bool StandardInputIsTerminal();

}  // namespace grox::host
