// Running the real grox as a user would, for the end-to-end tests: with arguments,
// standard input and an environment, or on a pseudo-terminal. Every file the tests make
// goes under testing::TempDir(), which a program that includes this points at a folder of
// its own for as long as it runs (scratchFolder below).
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A folder made in the temporary folder when the test program starts, where
// testing::TempDir() then points (it reads TEST_TMPDIR at each call), and removed with
// everything in it when the program ends: a test run leaves nothing behind, whichever
// files its tests make and whether or not they clean up. A child that a test forks and
// that ends through exit() leaves the folder to the program that made it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string path = testing::TempDir() + "grox_tests_XXXXXX";
        if (mkdtemp(path.data()) == nullptr) {
            std::perror(("cannot make the tests' folder " + path).c_str());
            std::abort();
        }
        path_ = path;
        setenv("TEST_TMPDIR", path_.c_str(), 1);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        if (path_.empty() || getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
    pid_t owner_ = getpid();
};
inline ScratchFolder scratchFolder;

struct GroxRun {
    std::string out;
    std::string err;
    int status = -1;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Where a run's standard output and error go: files of the test's own, read back after
// the run, unless a path is given (such as /dev/full), which is left unread.
struct Redirection {
    std::string out;
    std::string err;
};

// Runs grox with `args`, `input` on its standard input, from the source directory, with
// `environment` ("NAME=value") added to this program's.
inline GroxRun RunGrox(const std::vector<std::string>& args, const std::string& input = "",
                       const std::vector<std::string>& environment = {}, const Redirection& redirection = {}) {
    std::string base = testing::TempDir() + "grox_run_" + std::to_string(getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    std::string out = redirection.out.empty() ? base + ".out" : redirection.out;
    std::string err = redirection.err.empty() ? base + ".err" : redirection.err;
    std::vector<std::string> command = {GROX_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (base + ".in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, SOURCE_DIR);
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    GroxRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (redirection.out.empty()) run.out = ReadFile(out);
    if (redirection.err.empty()) run.err = ReadFile(err);
    return run;
}

// The terminal sends SIGINT for a Ctrl-C and only then throws away the output it holds, so
// a prompt that grox writes at once in answer could be thrown away with it and never reach
// the test. NOFLSH keeps the output.
inline void KeepOutputOnInterrupt(int terminal) {
    termios modes{};
    if (tcgetattr(terminal, &modes) != 0) return;
    modes.c_lflag |= NOFLSH;
    tcsetattr(terminal, TCSANOW, &modes);
}

// Reads from a pseudo-terminal until `text` appears, the terminal closes or ten seconds
// pass; returns what was read.
inline std::string ReadTerminalUntil(int terminal, const std::string& text) {
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{terminal, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[512];
        ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
    }
    return seen;
}

// The exit status of child `pid` once it has ended (-1 when a signal ended it), or nothing
// if it has not ended within ten seconds.
inline std::optional<int> WaitForExit(pid_t pid) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A fixture's grox on a pseudo-terminal, started by the fixture: the terminal's side a
// user types on, and how the session ends.
class GroxOnTerminal : public testing::Test {
protected:
    std::string ReadUntil(const std::string& text) { return ReadTerminalUntil(terminal_, text); }

    // Types `statement` and returns what the terminal showed up to the next prompt.
    std::string Enter(const std::string& statement) {
        Type(statement + "\n");
        return ReadUntil(kPrompt);
    }

    void Type(const std::string& text) { ASSERT_EQ(write(terminal_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

    // The child's exit status, or -1 if it has not ended within ten seconds.
    int ExitStatus() {
        std::optional<int> status = WaitForExit(pid_);
        if (!status) return -1;
        pid_ = -1;
        return *status;
    }

    static constexpr const char* kPrompt = "grox> ";
    pid_t pid_ = -1;
    int terminal_ = -1;
};
