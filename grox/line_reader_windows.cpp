// A Windows console line, with the console's own editing and history (arrows, F7), read in
// UTF-16; Ctrl-Z or Ctrl-D alone on a line ends the input and Ctrl-C throws the line away.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <iostream>
#include <iterator>

#include "line_reader.h"
#include "prompt.h"
#include "script_input.h"
#include "utf16_windows.h"

namespace grox::command_line {

namespace {

// Set by the Ctrl-C handler, which the console runs on its own thread, and cleared at the start of
// each console read; it is atomic so the reading thread sees the store.
std::atomic<bool> interrupted{false};

// Only Ctrl-C is claimed, and returning TRUE keeps the process alive; every other event gets FALSE
// and passes on to the next handler, which by default ends the process.
BOOL WINAPI OnControl(DWORD event) {
    if (event != CTRL_C_EVENT) return FALSE;
    interrupted = true;
    return TRUE;
}

Read ReadConsoleLine(HANDLE input, std::string* line, std::string* failure) {
    std::wstring wide;
    interrupted = false;
    // A long line can come back from ReadConsoleW in several 512-unit pieces, so reading goes on
    // until the gathered text ends in a newline.
    while (wide.empty() || wide.back() != L'\n') {
        wchar_t buffer[512];
        DWORD count = 0;
        BOOL read = ReadConsoleW(input, buffer, static_cast<DWORD>(std::size(buffer)), &count, nullptr);
        // This is tested before the call's result, so a line broken off by Ctrl-C counts as
        // cancelled whatever ReadConsoleW returned.
        if (interrupted) return Read::Cancelled;
        if (!read) {
            *failure = "grox: cannot read <stdin>: " + SystemMessage(GetLastError());
            return Read::Failed;
        }
        if (count == 0) return wide.empty() ? Read::End : Read::Line;
        wide.append(buffer, count);
    }
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
    // After the trailing CR and LF are stripped, a line holding only Ctrl-Z or only Ctrl-D ends
    // the input.
    if (wide == L"\x1A" || wide == L"\x04") return Read::End;
    *line = Utf8(wide);
    return Read::Line;
}

}  // namespace

struct LineReader::State {
    explicit State(std::ostream& stream) : terminal(stream) {}

    std::ostream& terminal;
    InputFile input;  // standard input, when it is no console
    ScriptLines lines{"<stdin>", input};
};

LineReader::LineReader(const Interpreter&, const Module&, StandardStream terminal)
    : state_(new State(terminal == StandardStream::Output ? std::cout : std::cerr)) {
    // The handler stays installed for the reader's lifetime, so Ctrl-C at the prompt cancels the
    // line instead of ending grox.
    SetConsoleCtrlHandler(OnControl, TRUE);
}

LineReader::~LineReader() { SetConsoleCtrlHandler(OnControl, FALSE); }

Read LineReader::ReadStatement(std::string* line, std::string* failure) {
    // Output from the previous statement is flushed first, so it appears before the prompt even
    // when the prompt goes to standard error.
    std::cout.flush();
    state_->terminal << kPrompt << std::flush;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails when standard input is a pipe or a file; input is then read through
    // State's ScriptLines, which keeps its place from one call to the next.
    if (!GetConsoleMode(input, &mode)) return ReadScriptLine(state_->lines, line, failure);
    Read read = ReadConsoleLine(input, line, failure);
    // After ^C the console leaves the cursor on the prompt line, so a newline starts the next
    // prompt on a fresh line.
    if (read == Read::Cancelled) state_->terminal << '\n' << std::flush;
    return read;
}

const char* LineReader::EndKey() { return "Ctrl-Z then Enter"; }

}  // namespace grox::command_line
