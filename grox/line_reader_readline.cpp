// Lines from readline's callback interface, so that a Ctrl-C, which interrupts the wait
// for input, can throw the line away and show a fresh prompt. History is kept between
// sessions in $XDG_STATE_HOME/grox/history, else ~/.local/state/grox/history.
#include <poll.h>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "line_reader.h"
#include "prompt.h"

namespace grox::command_line {

namespace {

volatile sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

const Interpreter* completingInterpreter = nullptr;
const Module* completingModule = nullptr;

// The words Tab completes, gathered when completion starts.
std::vector<Completion> completions;

char* NextCompletion(const char* prefix, int state) {
    static size_t next = 0;
    if (state == 0) next = 0;
    size_t length = std::strlen(prefix);
    while (next < completions.size()) {
        const std::string& word = completions[next++].word;
        if (strncasecmp(word.c_str(), prefix, length) == 0) return strdup(word.c_str());
    }
    return nullptr;
}

// A function's name is completed with "(", where the arguments go; anything else with a space.
char** Complete(const char* prefix, int, int) {
    rl_attempted_completion_over = 1;  // no file names
    completions = Completions(*completingInterpreter, *completingModule);
    char** matches = rl_completion_matches(prefix, NextCompletion);
    if (matches != nullptr && matches[1] == nullptr) {
        for (const Completion& completion : completions) {
            if (completion.isFunction && strcasecmp(completion.word.c_str(), matches[0]) == 0) rl_completion_append_character = '(';
        }
    }
    return matches;
}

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

std::string* received = nullptr;
Read outcome = Read::End;
bool waiting = false;
int readError = 0;  // errno of a read of standard input that failed, else 0

// readline's reading of a key, which would take a failed read for the end of the input.
int ReadKey(FILE* stream) {
    for (;;) {
        unsigned char key = 0;
        ssize_t count = read(fileno(stream), &key, 1);
        if (count == 1) return key;
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) readError = errno;
        return EOF;
    }
}

void OnLine(char* input) {
    rl_callback_handler_remove();
    waiting = false;
    outcome = input != nullptr ? Read::Line : readError != 0 ? Read::Failed : Read::End;
    if (input != nullptr) *received = input;
    std::free(input);
}

void CancelLine() {
    rl_free_line_state();
    rl_callback_sigcleanup();
    rl_replace_line("", 0);
    rl_crlf();
    rl_on_new_line();
    rl_redisplay();
}

// readline writes the prompt and the echo itself, to rl_outstream, and does not say
// whether the writes worked.
void CheckPromptWritten(StandardStream terminal) {
    if (std::fflush(rl_outstream) == 0 && !std::ferror(rl_outstream)) return;
    rl_callback_handler_remove();  // gives the terminal back its settings
    EndForFailedWrite(terminal, "the prompt could not be written");
}

}  // namespace

struct LineReader::State {
    StandardStream terminal;
    std::string history;
    struct sigaction previous {};
};

LineReader::LineReader(const Interpreter& interpreter, const Module& module, StandardStream terminal)
    : state_(new State{terminal, HistoryPath()}) {
    completingInterpreter = &interpreter;
    completingModule = &module;
    rl_outstream = terminal == StandardStream::Output ? stdout : stderr;
    rl_attempted_completion_function = Complete;
    rl_getc_function = ReadKey;
    rl_basic_word_break_characters = const_cast<char*>(" \t\n\"(),=+-*/^;");
    rl_variable_bind("completion-ignore-case", "on");
    rl_catch_signals = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &state_->previous);
    stifle_history(kHistoryLines);
    const std::string& history = state_->history;
    if (!history.empty() && read_history(history.c_str()) != 0) write_history(history.c_str());
}

LineReader::~LineReader() {
    if (!state_->history.empty()) history_truncate_file(state_->history.c_str(), kHistoryLines);
    sigaction(SIGINT, &state_->previous, nullptr);
}

// Ctrl-C is let in only while waiting for input (ppoll unblocks it atomically), so that
// one pressed while readline handles a key is not lost: it stays pending and ends the
// next wait at once.
Read LineReader::ReadStatement(std::string* line, std::string* failure) {
    std::cout.flush();
    sigset_t interrupt;
    sigset_t previousMask;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &previousMask);
    sigset_t waitingMask = previousMask;
    sigdelset(&waitingMask, SIGINT);
    received = line;
    outcome = Read::Cancelled;
    waiting = true;
    interrupted = 0;
    readError = 0;
    rl_callback_handler_install(kPrompt, OnLine);
    CheckPromptWritten(state_->terminal);
    while (waiting) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        int ready = ppoll(&input, 1, nullptr, &waitingMask);
        if (interrupted) {
            interrupted = 0;
            CancelLine();
        } else if (ready > 0) {
            rl_callback_read_char();
        } else if (ready < 0 && errno != EINTR) {
            readError = errno;
            rl_callback_handler_remove();
            outcome = Read::Failed;
            break;
        }
    }
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    if (outcome == Read::Failed) {
        // A terminal that cannot be read is usually gone, and cannot be written either: the
        // failed read is what ended the session.
        *failure = std::string("grox: cannot read <stdin>: ") + std::strerror(readError);
        return outcome;
    }
    CheckPromptWritten(state_->terminal);
    if (outcome == Read::Line && !line->empty()) {
        add_history(line->c_str());
        if (!state_->history.empty()) append_history(1, state_->history.c_str());
    }
    return outcome;
}

const char* LineReader::EndKey() { return "Ctrl-D"; }

}  // namespace grox::command_line
