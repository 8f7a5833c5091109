// grox at its edges: output that cannot be written, the prompt when standard output is
// redirected, the command line read whole, help that fits a terminal, and the module the
// development grox loads.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <string>
#include <vector>

#include "grox_run.h"

namespace {

const std::string kFull = "/dev/full";
const std::string kOutputFailed = "grox: cannot write to standard output: No space left on device\n";

// A script that prints more than a block of output before a statement that would fail:
// the failed write ends grox before it.
std::string LongOutputThenAnError() {
    std::string script;
    for (int i = 0; i < 3000; ++i) script += "\"" + std::string(40, 'x') + "\"\n";
    return script + "grox_Divide(1, 0)\n";
}

struct WriteCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    Redirection redirection;
    std::string err;  // standard error exactly, when it is not redirected
};

class FailedWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(FailedWrites, EndGroxWithStatusTwoAndSaySo) {
    const WriteCase& c = GetParam();
    GroxRun run = RunGrox(c.args, c.input, {}, c.redirection);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
}

const WriteCase kWriteCases[] = {
    {"result", {"-e", "1 + 1"}, "", {kFull, ""}, kOutputFailed},
    {"print", {"-e", "print \"a\", 2"}, "", {kFull, ""}, kOutputFailed},
    {"list", {"--list"}, "", {kFull, ""}, kOutputFailed},
    {"info", {"--info"}, "", {kFull, ""}, kOutputFailed},
    {"help", {"--help"}, "", {kFull, ""}, kOutputFailed},
    {"version", {"--version"}, "", {kFull, ""}, kOutputFailed},
    {"script_from_standard_input", {}, "grox_Add(1, 2)\n", {kFull, ""}, kOutputFailed},
    {"stops_at_the_failed_write", {"-"}, LongOutputThenAnError(), {kFull, ""}, kOutputFailed},
    {"keep_going_stops_too", {"--keep-going", "-"}, LongOutputThenAnError(), {kFull, ""}, kOutputFailed},
    {"error_message", {"-e", "grox_Divide(1, 0)"}, "", {"", kFull}, ""},
    {"warning", {"-e", "grox_Add(\"+5\", 0)"}, "", {"", kFull}, ""},
    {"usage_error", {"--bogus"}, "", {"", kFull}, ""},
    {"both", {"-e", "1"}, "", {kFull, kFull}, ""},
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Grox, FailedWrites, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

// Writes that work still give the script's own status.
TEST(Grox, WritesThatWorkKeepTheScriptsStatus) {
    EXPECT_EQ(RunGrox({"-"}, LongOutputThenAnError()).status, 1);
    EXPECT_EQ(RunGrox({"-e", "1"}, "", {}, {"/dev/null", "/dev/null"}).status, 0);
}

// The development grox loads the module built beside it, whatever is installed where the
// build would install it: the dynamic loader names the file it opens.
TEST(Grox, DevelopmentGroxLoadsTheModuleBesideIt) {
    const std::string program = GROX_PROGRAM;
    const std::string beside = program.substr(0, program.rfind('/') + 1) + "libgroxmath.so";
    GroxRun run = RunGrox({"-e", "grox_Add(1, 2)"}, "", {"LD_DEBUG=files"});
    EXPECT_EQ(run.out, "3\n");
    EXPECT_NE(run.err.find("file=" + beside + " "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("groxmath/libgroxmath.so"), std::string::npos) << run.err;
}

// Every option is read before any is acted on.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

class WrongOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(WrongOptions, AreErrorsWhateverComesFirst) {
    const OptionCase& c = GetParam();
    GroxRun run = RunGrox(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
}

const OptionCase kOptionCases[] = {
    {"after_version", {"--version", "--bogus"}, "grox: unknown option --bogus (grox --help lists them)\n"},
    {"after_help", {"--help", "-x"}, "grox: unknown option -x (grox --help lists them)\n"},
    {"after_list", {"--list", "--frobnicate"}, "grox: unknown option --frobnicate (grox --help lists them)\n"},
    {"after_statements", {"-e", "grox_Add(1, 2)", "--bogus"}, "grox: unknown option --bogus (grox --help lists them)\n"},
    {"missing_value_after_help", {"--help", "-e"}, "grox: -e needs a statement\n"},
    {"missing_module_after_version", {"--version", "--module"}, "grox: --module needs a path\n"},
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Grox, WrongOptions, testing::ValuesIn(kOptionCases),
                         [](const testing::TestParamInfo<OptionCase>& param) { return std::string(param.param.name); });

// Bytes that are not UTF-8 reach a message as \xNN, and the caret still lines up.
TEST(Grox, InvalidUtf8IsEscapedInMessages) {
    GroxRun alone = RunGrox({"-e", "grox_Add(1, \xFF)"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.err, "-e:1:13: error: unexpected character '\\xFF'\n    grox_Add(1, \\xFF)\n                ^\n");
    GroxRun cut = RunGrox({"-e", "x = \"\xC3\xA9\xC3\" 5"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "-e:1:11: error: unexpected '5' after the expression\n    x = \"\xC3\xA9\\xC3\" 5\n"
                       "                ^\n");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// grox's help is ASCII: a byte is a column.
void ExpectFitsEightyColumns(const std::string& text) {
    for (const std::string& line : Lines(text)) EXPECT_LE(line.size(), 80u) << line;
}

// The part of --help that describes the language, which the prompt's help shows too.
std::string LanguagePart(const std::string& help) {
    size_t start = help.find("Statements, one a line:");
    size_t end = help.find("Exit status:");
    if (start == std::string::npos || end == std::string::npos) return "";
    return help.substr(start, end - start - 1);
}

TEST(Grox, UsageFitsEightyColumnsAndStatesItsExitStatuses) {
    GroxRun run = RunGrox({"--help"});
    EXPECT_EQ(run.status, 0);
    ExpectFitsEightyColumns(run.out);
    EXPECT_NE(LanguagePart(run.out), "") << run.out;
    EXPECT_NE(run.out.find("output that could not be written"), std::string::npos) << run.out;
}

// --strict checks the texts the four arithmetic functions receive, called by name or
// through an operator; the help says both.
TEST(Grox, UsageSaysStrictCoversTheArithmeticFunctions) {
    GroxRun run = RunGrox({"--help"});
    size_t start = run.out.find("  --strict");
    size_t end = run.out.find("\n  --", start + 1);
    ASSERT_NE(start, std::string::npos) << run.out;
    std::string strict = run.out.substr(start, end - start);
    for (const char* named : {"+ - * /", "grox_Add", "grox_Subtract", "grox_Multiply", "grox_Divide"}) {
        EXPECT_NE(strict.find(named), std::string::npos) << named << " in " << strict;
    }
    GroxRun byName = RunGrox({"--strict", "-e", "grox_Add(\"1/2\", 1)"});
    EXPECT_EQ(byName.status, 1);
    EXPECT_NE(byName.err.find("(--strict)"), std::string::npos) << byName.err;
}

// Every function of the module on a line of its own, a long one going on under its first
// parameter, each line within 80 columns.
TEST(Grox, ListFitsEightyColumns) {
    GroxRun run = RunGrox({"--list"});
    EXPECT_EQ(run.status, 0);
    ExpectFitsEightyColumns(run.out);
    EXPECT_NE(run.out.find("grox_add(a, b)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("grox_setoptions(fixed, quotientDigits, places, grouping, ownSeparators, decimal,\n"
                           "                thousands)\n"),
              std::string::npos)
        << run.out;
}

// grox on a pseudo-terminal as standard input and error; standard output is the terminal
// too, or a file.
class Terminal : public GroxOnTerminal {
protected:
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
    }

    // Starts grox with standard output on the terminal, or in `outputPath`.
    void Start(const std::string& outputPath = "") {
        int follower = -1;
        ASSERT_EQ(openpty(&terminal_, &follower, nullptr, nullptr, nullptr), 0);
        std::string state = testing::TempDir() + "grox_terminal_state_" + std::to_string(getpid());
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            setsid();
            ioctl(follower, TIOCSCTTY, 0);  // Ctrl-C on the terminal then interrupts grox
            KeepOutputOnInterrupt(follower);
            int output = outputPath.empty() ? follower : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(follower, 0);
            dup2(output, 1);
            dup2(follower, 2);
            setenv("TERM", "dumb", 1);
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            execl(GROX_PROGRAM, GROX_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(follower);
    }
};

// As with bc or python, `grox > out.txt` at a terminal shows the prompt and what is typed,
// and the file receives the results alone.
TEST_F(Terminal, PromptStaysOnTheTerminalWhenOutputIsRedirected) {
    std::string output = testing::TempDir() + "grox_terminal_out_" + std::to_string(getpid());
    Start(output);
    ASSERT_NE(ReadUntil(kPrompt).find(kPrompt), std::string::npos);
    Enter("x = 2");
    std::string shown = Enter("x * 21");
    EXPECT_NE(shown.find("x * 21"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("42"), std::string::npos) << shown;
    std::string error = Enter("grox_Divide(x, 0)");
    EXPECT_NE(error.find("division by zero"), std::string::npos) << error;
    std::string help = Enter("help");
    EXPECT_NE(help.find("Functions:"), std::string::npos) << help;
    Enter("quit");
    EXPECT_EQ(ExitStatus(), 0);
    EXPECT_EQ(ReadFile(output), "42\n");
}

TEST_F(Terminal, PromptsHelpSharesTheUsagesLanguageAndFitsEightyColumns) {
    Start();
    ReadUntil(kPrompt);
    std::string help = Enter("help");
    std::string shown;
    for (const std::string& line : Lines(help)) shown += line + "\n";
    ExpectFitsEightyColumns(shown);
    std::string language = LanguagePart(RunGrox({"--help"}).out);
    ASSERT_NE(language, "");
    EXPECT_NE(shown.find(language), std::string::npos) << shown;
    Enter("quit");
    EXPECT_EQ(ExitStatus(), 0);
}

// Ctrl-C pressed just as grox has echoed a key, before it waits for the next, cancels the
// line all the same: it must not wait for another key to be noticed.
TEST_F(Terminal, CtrlCRightAfterAKeyCancelsTheLine) {
    Start();
    ReadUntil(kPrompt);
    Enter("x = 5");
    for (int i = 0; i < 300; ++i) {
        std::string key = i % 2 == 0 ? "x" : "y";
        ASSERT_EQ(write(terminal_, key.data(), 1), 1);
        ReadUntil(key);
        ASSERT_EQ(write(terminal_, "\x03", 1), 1);
        ASSERT_NE(ReadUntil(kPrompt).find(kPrompt), std::string::npos) << "after Ctrl-C " << i;
    }
    EXPECT_NE(Enter("x").find("5\r\n"), std::string::npos);
    Enter("quit");
    EXPECT_EQ(ExitStatus(), 0);
}

// A result that cannot be written ends the session at once, with the reason on the terminal.
TEST_F(Terminal, FailedResultEndsTheSession) {
    Start(kFull);
    ReadUntil(kPrompt);
    std::string shown = Enter("1 + 1");
    EXPECT_NE(shown.find("grox: cannot write to standard output: No space left on device"), std::string::npos) << shown;
    EXPECT_EQ(ExitStatus(), 2);
}

}  // namespace
