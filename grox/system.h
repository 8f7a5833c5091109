// What the grox host needs of the operating system: its command line, loading a library
// with the system's reason when it cannot, finding the module, reading a script or standard
// input so that no failed read passes for the end, the terminal, and standard output and
// error written so that no failed write goes unnoticed. Text inside grox is UTF-8; each
// platform converts at its edge. The portable part is system.cpp; system_posix.cpp and system_windows.cpp hold the
// rest, one of them built (grox/CMakeLists.txt chooses).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace grox::command_line {

// grox's exit status after a write to standard output or error failed or fell short, a
// read of a script or standard input failed, or memory ran out.
constexpr int kWriteFailed = 2;
constexpr int kReadFailed = 2;
constexpr int kOutOfMemory = 2;

// The program's arguments after its name, in UTF-8: on Windows read from the UTF-16
// command line, so that no character is lost to the ANSI code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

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

// A UTF-8 path as the system names the file (UTF-16 on Windows), and back.
std::filesystem::path PathFromUtf8(std::string_view path);
std::string Utf8FromPath(const std::filesystem::path& path);

// grox's own file, as the system resolves it; empty if it cannot say.
std::string ProgramPath();

// Where grox looks for the module, in order: beside grox's real path, then the folder it
// is installed to, found from grox's own folder and as configured.
std::vector<std::string> ModuleCandidates();

bool FileExists(const std::string& path);

// A script's bytes as the system gives them, from a file or standard input, read as they
// come (no text-mode translation on Windows).
class InputFile {
public:
    // Standard input, which stays open when this ends.
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens the script at `path` in place of standard input; false with the system's
    // reason in *reason (a directory is refused as one).
    bool Open(const std::string& path, std::string* reason);

    // Reads at most `size` bytes into `buffer`: how many it read, 0 only at the end of the
    // input, or -1 with the system's reason in *reason when the read failed.
    std::ptrdiff_t Read(char* buffer, size_t size, std::string* reason);

private:
    // Opens `path`, known not to be a directory.
    bool OpenFile(const std::string& path, std::string* reason);

    std::intptr_t file_ = -1;  // the descriptor or handle of an opened script; -1 for standard input
};

// Called first: if standard input is closed, keeps its place taken (by the null device on
// POSIX), so that no file grox opens later is read as standard input; reading standard
// input then fails as reading a closed one does.
void CheckStandardInput();

enum class StandardStream { Output, Error };

bool StandardInputIsTerminal();
bool IsTerminal(StandardStream stream);

// Writes all of `text`, retrying a short write; false with the system's reason when a
// write fails or writes nothing. A Windows console is written in UTF-16: grox's own text
// is UTF-8, the module's from the ANSI code page (a French thousands character is byte
// 0xA0), told apart by whether the text is valid UTF-8. Elsewhere the bytes go as they
// are (with CRLF line ends on Windows).
bool WriteStandard(StandardStream stream, std::string_view text, std::string* reason);

// Gives std::cout and std::cerr buffers of grox's own that write through WriteStandard:
// by lines on a terminal and always for standard error, else in blocks. A write that
// fails ends grox at once with kWriteFailed, after "grox: cannot write to standard
// output: REASON" on standard error when standard output was the one that failed.
void CheckStandardOutput();
// Writes what the buffers still hold; a failure ends grox as above.
void FlushStandardOutput();
// Ends grox with kWriteFailed, after the message above when `stream` is standard output.
[[noreturn]] void EndForFailedWrite(StandardStream stream, const std::string& reason);

// After std::bad_alloc: writes what standard output holds, then "grox: out of memory at
// SOURCE:LINE" (just "grox: out of memory" for an empty source) on standard error, with no
// allocation of its own.
void ReportOutOfMemory(const std::string& source, std::int64_t line);

}  // namespace grox::command_line
