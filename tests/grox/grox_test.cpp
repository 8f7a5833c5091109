// grox end to end: the real program loading the real module, driven as a user would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct GroxRun {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Runs grox with `args`, `input` on its standard input, from the source directory.
GroxRun RunGrox(const std::vector<std::string>& args, const std::string& input = "") {
    std::string base = testing::TempDir() + "grox_run_" + std::to_string(getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    std::vector<std::string> command = {GROX_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (base + ".in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, SOURCE_DIR);
    pid_t pid = 0;
    GroxRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(base + ".out");
    run.err = ReadFile(base + ".err");
    return run;
}

struct ScriptCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;  // expected to appear in standard error; empty: none at all
    int status;
};

class Scripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, GiveTheExpectedOutput) {
    const ScriptCase& c = GetParam();
    GroxRun run = RunGrox(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.status, c.status);
}

const ScriptCase kScripts[] = {
    {"statements", {"-e", "grox_Add(grox_Multiply(\"1.5\", 2), \"1\")", "-e", "GROX_divide(1, 3)"}, "",
     "4\n0.333333333\n", "", 0},
    {"numbers_as_written", {"-e", "x = -0.250", "-e", "x", "-e", "grox_Subtract(1.50, x)"}, "", "-0.250\n1.75\n", "", 0},
    {"variables_and_comments", {"-"}, "; a comment\n\nprice = \"1,234.50\" ; trailing\nqty = 3\ngrox_Multiply(price, qty)\n",
     "3703.5\n", "", 0},
    {"quotes_in_strings", {"-e", "\"say \\\"hi\\\" \\\\\""}, "", "say \"hi\" \\\n", "", 0},
    {"settings", {"-"}, "ok = grox_Decimal(2)\nok = grox_Thousands(1)\ngrox_Add(1234567, 0.005)\ngrox_ExtenderInfo(0)\n",
     "1,234,567.01\n44002\n", "", 0},
    {"stdin_without_terminal", {}, "grox_Add(2, 2)\n", "4\n", "", 0},
    {"parse_error_with_caret", {"-"}, "grox_Add(1, 2)\ngrox_Add(1 2)\ngrox_Add(3, 4)\n", "3\n",
     "<stdin>:2:12: error: expected ',' or ')' in the arguments of grox_Add\n    grox_Add(1 2)\n"
     "               ^\n", 1},
    {"unterminated_string", {"-e", "grox_Add(\"1, 2)"}, "", "", "-e:1:10: error: unterminated string", 1},
    {"unknown_function", {"-e", "grox_Power(2, 3)"}, "", "", "unknown function 'grox_Power'", 1},
    {"wrong_count", {"-e", "grox_Divide(1)"}, "", "", "grox_divide takes 2 arguments, not 1: grox_divide(text, text)", 1},
    {"wrong_type", {"-e", "grox_Decimal(2.5)"}, "", "", "argument 1 of grox_decimal must be an integer, not the number 2.5", 1},
    {"unknown_variable", {"-e", "grox_Add(x, 1)"}, "", "", "unknown variable 'x'", 1},
    {"division_by_zero", {"-e", "grox_Divide(1, 0)"}, "", "",
     "-e:1: error: grox_divide failed: 234: GroxMath - Illegal Operation (grox_GetLastError is 234: division by zero)", 1},
    {"other_failure", {"-e", "grox_Add(\"1.2.3\", 1)"}, "", "",
     "-e:1: error: grox_add failed: 234: GroxMath - Illegal Operation\n", 1},
    {"stops_at_first_error", {"-"}, "grox_Add(1, 1)\ngrox_Divide(1, 0)\ngrox_Add(2, 2)\n", "2\n", "<stdin>:2:", 1},
    {"keep_going", {"--keep-going", "-"}, "grox_Add(1, 1)\ngrox_Divide(1, 0)\ngrox_Add(2, 2)\n", "2\n4\n", "<stdin>:2:", 1},
    {"missing_file", {"no/such/script.grox"}, "", "", "grox: cannot open no/such/script.grox", 2},
    {"list", {"--list"}, "",
     "grox_getlasterror()\ngrox_extenderinfo(integer)\ngrox_add(text, text)\ngrox_subtract(text, text)\n"
     "grox_multiply(text, text)\ngrox_divide(text, text)\n"
     "grox_setoptions(integer, integer, integer, integer, integer, text, text)\ngrox_decimal(integer)\n"
     "grox_thousands(integer)\n",
     "", 0},
    {"info", {"--info"}, "", "module: VIRUZIZ Extender\nversion: 44002\ninterface: 4\nfunctions: 9\n", "", 0},
    {"version", {"--version"}, "", "grox 44002\n", "", 0},
    {"unknown_option", {"--frobnicate"}, "", "", "grox: unknown option --frobnicate", 2},
    {"missing_statement", {"-e"}, "", "", "grox: -e needs a statement", 2},
    {"module_not_found", {"--module", "/nonexistent/libnothing.so", "-e", "1"}, "", "", "grox: ", 2},
    {"module_agrees_no_interface", {"--module", REFUSING_INTERFACE_MODULE, "-e", "1"}, "", "",
     "agrees none of the interface versions this host speaks (4)", 2},
    {"module_fails_to_initialise", {"--module", FAILING_INIT_MODULE, "-e", "1"}, "", "",
     "failed to initialise: Mem allocation failed", 2},
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const testing::TestParamInfo<ScriptCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Grox, Scripts, testing::ValuesIn(kScripts), CaseName);

TEST(Grox, HelpDescribesTheLanguage) {
    GroxRun run = RunGrox({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: grox"), std::string::npos);
    EXPECT_NE(run.out.find("--keep-going"), std::string::npos);
}

// The interactive prompt, through a pseudo-terminal: errors are reported and it goes on.
// Each statement is typed only once the prompt shows: readline sets the terminal up before
// it prints the prompt, and a Ctrl-D that arrives while the terminal is still in line mode
// becomes an end-of-file mark that raw mode later reads as a NUL byte.
class Prompt : public testing::Test {
protected:
    void SetUp() override {
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            setenv("TERM", "dumb", 1);
            execl(GROX_PROGRAM, GROX_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    void TearDown() override {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (terminal_ >= 0) close(terminal_);
    }

    // Reads until `text` appears or ten seconds pass; returns what was read.
    std::string ReadUntil(const std::string& text) {
        std::string seen;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{terminal_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[512];
            ssize_t n = read(terminal_, buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<size_t>(n));
        }
        return seen;
    }

    // Types `statement` and returns what the prompt showed up to its next prompt.
    std::string Enter(const std::string& statement) {
        Type(statement + "\n");
        return ReadUntil(kPrompt);
    }

    void Type(const std::string& text) { ASSERT_EQ(write(terminal_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

    // The child's exit status, or -1 if it has not ended within ten seconds.
    int ExitStatus() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            pid_t ended = waitpid(pid_, &status, WNOHANG);
            if (ended == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    static constexpr const char* kPrompt = "grox> ";
    pid_t pid_ = -1;
    int terminal_ = -1;
};

TEST_F(Prompt, EvaluatesReportsAndGoesOn) {
    ASSERT_NE(ReadUntil(kPrompt).find(kPrompt), std::string::npos);
    Enter("x = grox_Multiply(1.5, 1.5)");
    EXPECT_NE(Enter("x").find("2.25"), std::string::npos);
    EXPECT_NE(Enter("grox_Divide(x, 0)").find("grox_GetLastError is 234"), std::string::npos);
    std::string report = Enter("grox_Add(x, 1");
    EXPECT_NE(report.find("<prompt>:4:14: error"), std::string::npos) << report;
    EXPECT_NE(Enter("grox_Add(x, 0.75)").find("\n3\r\n"), std::string::npos);
    Type("\x04");
    EXPECT_EQ(ExitStatus(), 0);
}

}  // namespace
