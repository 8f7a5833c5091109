#include "system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace grox::command_line {

namespace {

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A standard stream's buffer that hands its text to WriteStandard: whole lines when
// `byLine` (so that output shows as it is made, and a Windows console converts a line at
// a time), else blocks of kBlockBytes, which also bounds a line. A failed write ends grox.
class StandardBuffer : public std::streambuf {
public:
    StandardBuffer(StandardStream stream, bool byLine) : stream_(stream), byLine_(byLine) {}

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        char character = static_cast<char>(c);
        Put(&character, 1);
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        Put(text, static_cast<size_t>(size));
        return size;
    }
    int sync() override {
        Write(pending_.size());
        return 0;
    }

private:
    static constexpr size_t kBlockBytes = 64 * 1024;

    void Put(const char* text, size_t size) {
        pending_.append(text, size);
        size_t ready = byLine_ ? pending_.rfind('\n') + 1 : 0;  // npos + 1 is 0
        if (pending_.size() >= kBlockBytes) ready = pending_.size();
        Write(ready);
    }

    // Writes the first `bytes` of what is pending.
    void Write(size_t bytes) {
        if (bytes == 0) return;
        std::string reason;
        if (!WriteStandard(stream_, std::string_view(pending_).substr(0, bytes), &reason)) EndForFailedWrite(stream_, reason);
        pending_.erase(0, bytes);
    }

    StandardStream stream_;
    bool byLine_;
    std::string pending_;
};

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<std::string> ModuleCandidates() {
    namespace fs = std::filesystem;
    fs::path programDirectory = PathFromUtf8(DirectoryOf(ProgramPath()));
    std::vector<std::string> candidates;
    for (const fs::path& directory : {programDirectory, programDirectory / GROX_MODULE_DIR_FROM_PROGRAM,
                                      PathFromUtf8(GROX_INSTALLED_MODULE_DIR)}) {
        std::string candidate = Utf8FromPath((directory / GROX_MODULE_FILE_NAME).lexically_normal());
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end()) candidates.push_back(candidate);
    }
    return candidates;
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(PathFromUtf8(path), ignored);
}

bool InputFile::Open(const std::string& path, std::string* reason) {
    std::error_code ignored;
    if (std::filesystem::is_directory(PathFromUtf8(path), ignored)) {
        *reason = std::strerror(EISDIR);
        return false;
    }
    return OpenFile(path, reason);
}

void CheckStandardOutput() {
    // Never freed: std::cout and std::cerr use them until the very end of the process.
    static auto* output = new StandardBuffer(StandardStream::Output, IsTerminal(StandardStream::Output));
    static auto* error = new StandardBuffer(StandardStream::Error, true);
    std::cout.rdbuf(output);
    std::cerr.rdbuf(error);
    // Standard error is written by lines; std::cerr stays tied to std::cout, so that what
    // was printed before a message comes out before it.
    std::cerr.unsetf(std::ios::unitbuf);
    // A stream would take an exception from its buffer (std::bad_alloc) for a failed write,
    // set badbit and write nothing more; let it through to grox's handler instead.
    std::cout.exceptions(std::ios::badbit);
    std::cerr.exceptions(std::ios::badbit);
}

void FlushStandardOutput() {
    std::cout.flush();
    std::cerr.flush();
}

void EndForFailedWrite(StandardStream stream, const std::string& reason) {
    if (stream == StandardStream::Output) {
        std::string ignored;
        WriteStandard(StandardStream::Error, "grox: cannot write to standard output: " + reason + "\n", &ignored);
    }
    std::_Exit(kWriteFailed);
}

void ReportOutOfMemory(const std::string& source, std::int64_t line) {
    std::cout.clear();  // the stream that the exception passed through holds badbit
    std::cout.flush();
    std::cerr.clear();
    std::cerr.flush();
    char message[512];
    if (source.empty()) {
        std::snprintf(message, sizeof message, "grox: out of memory\n");
    } else {
        std::snprintf(message, sizeof message, "grox: out of memory at %s:%lld\n", source.c_str(), static_cast<long long>(line));
    }
    message[sizeof message - 2] = '\n';  // a source name cut short still ends the line
    std::string ignored;
    WriteStandard(StandardStream::Error, message, &ignored);
}

}  // namespace grox::command_line
