#include "prompt.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>


#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#elif defined(GROX_HAVE_READLINE)
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#endif

namespace grox::host {

namespace {

constexpr const char* kPrompt = "grox> ";

#ifdef _WIN32
constexpr const char* kEndKey = "Ctrl-Z then Enter";
#else
constexpr const char* kEndKey = "Ctrl-D";
#endif

enum class Read { Line, Cancelled, End };

std::string Help(const Module& module) {
    std::string help =
        "Statements, one a line:\n"
        "  name = expression           assign\n"
        "  expression                  print its value\n"
        "  print \"label:\", value, ...  print values on one line\n"
        "Operators: + - * / with parentheses and unary minus, and x ^ n for a whole n from 0 to " +
        std::to_string(kExponentLimit) +
        "; each is a call of the module's functions.\n"
        "Functions:\n";
    for (const FunctionInfo& function : module.Functions()) {
        std::string signature = function.Signature();
        help += "  " + signature + std::string(signature.size() < 32 ? 32 - signature.size() : 1, ' ') +
                (function.description != nullptr ? std::string(function.description->summary) : "") + "\n";
    }
    return help + "help shows this; quit, exit or " + kEndKey + " ends; Ctrl-C cancels the line being typed.\n";
}

#if defined(_WIN32)

std::atomic<bool> interrupted{false};

BOOL WINAPI OnControl(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;
    interrupted = true;
    return TRUE;
}

// A console line with the console's own editing and history (arrows, F7); Ctrl-Z or
// Ctrl-D alone on a line ends the input.
Read ReadConsoleLine(std::string* line) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring wide;
    interrupted = false;
    while (wide.empty() || wide.back() != L'\n') {
        wchar_t buffer[512];
        DWORD count = 0;
        BOOL read = ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &count, nullptr);
        if (interrupted) return Read::Cancelled;
        if (!read || count == 0) return wide.empty() ? Read::End : Read::Line;
        wide.append(buffer, count);
    }
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
    if (wide == L"\x1A" || wide == L"\x04") return Read::End;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    line->assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), line->data(), bytes, nullptr, nullptr);
    return Read::Line;
}

class LineReader {
public:
    explicit LineReader(const Interpreter&, const Module&) { SetConsoleCtrlHandler(OnControl, TRUE); }
    ~LineReader() { SetConsoleCtrlHandler(OnControl, FALSE); }

    Read ReadStatement(std::string* line) {
        std::cout << kPrompt << std::flush;
        DWORD mode = 0;
        if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
            Read read = ReadConsoleLine(line);
            if (read == Read::Cancelled) std::cout << '\n';
            return read;
        }
        return std::getline(std::cin, *line) ? Read::Line : Read::End;
    }
};

#elif defined(GROX_HAVE_READLINE)

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// The words Tab completes, gathered when completion starts.
std::vector<std::string> completions;

char* NextCompletion(const char* prefix, int state) {
    static size_t next = 0;
    if (state == 0) next = 0;
    size_t length = std::strlen(prefix);
    while (next < completions.size()) {
        const std::string& word = completions[next++];
        if (strncasecmp(word.c_str(), prefix, length) == 0) return strdup(word.c_str());
    }
    return nullptr;
}

const Interpreter* completingInterpreter = nullptr;
const Module* completingModule = nullptr;

char** Complete(const char* prefix, int, int) {
    rl_attempted_completion_over = 1;  // no file names
    completions = {"print", "help", "quit", "exit"};
    for (const FunctionInfo& function : completingModule->Functions()) {
        completions.push_back(function.description != nullptr ? std::string(function.description->name) : function.name);
    }
    for (const std::string& name : completingInterpreter->VariableNames()) completions.push_back(name);
    return rl_completion_matches(prefix, NextCompletion);
}

// $XDG_STATE_HOME/grox/history, else ~/.local/state/grox/history; empty without either.
std::string HistoryPath() {
    namespace fs = std::filesystem;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    fs::path directory;
    if (state != nullptr && state[0] == '/') {
        directory = fs::path(state) / "grox";
    } else if (home != nullptr && home[0] != '\0') {
        directory = fs::path(home) / ".local" / "state" / "grox";
    } else {
        return "";
    }
    std::error_code error;
    fs::create_directories(directory, error);
    return error ? "" : (directory / "history").string();
}

// Lines come from readline's callback interface, so that a Ctrl-C, which interrupts the
// wait for input, can throw the line away and show a fresh prompt.
class LineReader {
public:
    LineReader(const Interpreter& interpreter, const Module& module) : history_(HistoryPath()) {
        completingInterpreter = &interpreter;
        completingModule = &module;
        rl_attempted_completion_function = Complete;
        rl_basic_word_break_characters = const_cast<char*>(" \t\n\"(),=+-*/^;");
        rl_variable_bind("completion-ignore-case", "on");
        rl_catch_signals = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
        stifle_history(kHistoryLines);
        if (!history_.empty() && read_history(history_.c_str()) != 0) write_history(history_.c_str());
    }
    ~LineReader() {
        if (!history_.empty()) history_truncate_file(history_.c_str(), kHistoryLines);
        sigaction(SIGINT, &previous_, nullptr);
    }

    Read ReadStatement(std::string* line) {
        received_ = line;
        state_ = Read::Cancelled;
        waiting_ = true;
        interrupted = 0;
        rl_callback_handler_install(kPrompt, OnLine);
        while (waiting_) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            int ready = poll(&input, 1, -1);
            if (interrupted) {
                interrupted = 0;
                CancelLine();
            } else if (ready > 0) {
                rl_callback_read_char();
            } else if (ready < 0 && errno != EINTR) {
                rl_callback_handler_remove();
                return Read::End;
            }
        }
        if (state_ == Read::Line && !line->empty()) {
            add_history(line->c_str());
            if (!history_.empty()) append_history(1, history_.c_str());
        }
        return state_;
    }

private:
    static void OnLine(char* input) {
        rl_callback_handler_remove();
        waiting_ = false;
        state_ = input == nullptr ? Read::End : Read::Line;
        if (input != nullptr) *received_ = input;
        std::free(input);
    }

    static void CancelLine() {
        rl_free_line_state();
        rl_callback_sigcleanup();
        rl_replace_line("", 0);
        rl_crlf();
        rl_on_new_line();
        rl_redisplay();
    }

    static inline std::string* received_ = nullptr;
    static inline Read state_ = Read::End;
    static inline bool waiting_ = false;
    std::string history_;
    struct sigaction previous_ {};
};

#else

class LineReader {
public:
    LineReader(const Interpreter&, const Module&) {}
    Read ReadStatement(std::string* line) {
        std::cout << kPrompt << std::flush;
        return std::getline(std::cin, *line) ? Read::Line : Read::End;
    }
};

#endif

std::string Trimmed(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int RunPrompt(Interpreter& interpreter, const Module& module) {
    std::cout << "Type a statement such as grox_Add(\"1.5\", 2) or 1.5 + 2; help for more; end with " << kEndKey << ".\n";
    LineReader reader(interpreter, module);
    std::string line;
    int lineNumber = 0;
    for (;;) {
        Read read = reader.ReadStatement(&line);
        if (read == Read::End) break;
        if (read == Read::Cancelled) continue;
        ++lineNumber;
        std::string command = Trimmed(line);
        if (command == "quit" || command == "exit") return 0;
        if (command == "help") {
            std::cout << Help(module);
            continue;
        }
        interpreter.RunLine("<prompt>", lineNumber, line);
    }
    std::cout << '\n';
    return 0;
}

}  // namespace grox::host
