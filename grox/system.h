// What the grox host needs of the operating system: loading a library with the system's
// reason when it cannot, finding the module, opening a script, and the terminal or
// console.
#pragma once
#include <fstream>
#include <string>
#include <vector>

namespace grox::host {

class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    // Loads the library at `path`; false with the system's message in *error when it cannot.
    bool Open(const std::string& path, std::string* error);
    // The exported symbol `name`, or null.
    void* Symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

// Where grox looks for the module, in order: beside grox's real path, then the folder it
// is installed to, found from grox's own folder and as configured.
std::vector<std::string> ModuleCandidates();

// Opens a script for reading; false with the system's reason in *reason (a directory is
// refused as one).
bool OpenScript(const std::string& path, std::ifstream* in, std::string* reason);

bool StandardInputIsTerminal();

// On a Windows console, standard output and error are written through the console in its
// own encoding: UTF-8 text as it is, and the module's texts from the ANSI code page. Does
// nothing elsewhere.
void WriteToConsoleInItsEncoding();

}  // namespace grox::host
