// grox reading its input: a failed read or an allocation that fails is never taken for the
// end of the input, a line costs memory bounded by its length and lines past the limit are
// refused, UTF-16 scripts run as their UTF-8 text, and the messages about the input: 64-bit
// line numbers, invalid UTF-8 escaped, keywords without regard to case, the literal "1,5",
// whole short lines under the caret.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "grox/module.h"
#include "grox/parser.h"
#include "grox/script.h"
#include "grox/script_input.h"
#include "grox/text.h"
#include "grox_run.h"

namespace grox::command_line {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr size_t kMebibyte = size_t{1} << 20;

// A file in memory with `contents`, read from its start.
int MemoryFile(const std::string& contents) {
    int file = memfd_create("grox_input_test", 0);
    if (file < 0) {
        ADD_FAILURE() << "memfd_create: " << std::strerror(errno);
        return file;
    }
    EXPECT_EQ(write(file, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    lseek(file, 0, SEEK_SET);
    return file;
}

std::string ContentsOf(int file) {
    std::string contents;
    lseek(file, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t count; (count = read(file, buffer, sizeof buffer)) > 0;) contents.append(buffer, static_cast<size_t>(count));
    close(file);
    return contents;
}

// grox with `args`, run as RunGrox runs it, but on a child that `prepare` sets up just
// before grox starts (its standard input, a memory limit), which RunGrox cannot express.
// status is -1 when a signal ended grox.
GroxRun RunPrepared(const std::vector<std::string>& args, const std::function<void()>& prepare) {
    int out = MemoryFile("");
    int err = MemoryFile("");
    std::vector<std::string> command = {GROX_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (chdir(SOURCE_DIR) != 0) _exit(126);
        prepare();
        execv(argv[0], argv.data());
        _exit(127);
    }
    GroxRun run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ContentsOf(out);
    run.err = ContentsOf(err);
    return run;
}

// `input` on standard input, under a limit of `limit` bytes of address space.
GroxRun RunLimited(const std::vector<std::string>& args, const std::string& input, size_t limit) {
    int in = MemoryFile(input);
    GroxRun run = RunPrepared(args, [&] {
        dup2(in, STDIN_FILENO);
        rlimit bytes{limit, limit};
        setrlimit(RLIMIT_AS, &bytes);
    });
    close(in);
    return run;
}

// The address space grox needs to start and make a call, to within a mebibyte.
size_t StartingAddressSpace() {
    static const size_t needed = [] {
        auto starts = [](size_t limit) { return RunLimited({"-e", "grox_Add(1, 2)"}, "", limit).out == "3\n"; };
        size_t enough = 16 * kMebibyte;
        while (!starts(enough)) enough *= 2;
        size_t tooLittle = enough / 2;
        while (enough - tooLittle > kMebibyte) {
            size_t middle = (tooLittle + enough) / 2;
            (starts(middle) ? enough : tooLittle) = middle;
        }
        return enough;
    }();
    return needed;
}

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

// One line of each shape that a long line takes, about `bytes` long, and what grox makes of
// it: its output, or the start of its message.
struct LongLine {
    const char* name;
    std::string line;
    std::string out;
    std::string message;
};

std::vector<LongLine> LongLines(size_t bytes) {
    std::string ones = "1" + Repeated("+1", bytes - 1);
    std::string products = "2" + Repeated("*1-1", bytes - 1);
    std::string group = "(" + Repeated("1+", 2 * 126) + "1)+";
    std::string groups = Repeated(group, bytes - 1) + "1";
    return {
        {"flat_chain", ones, std::to_string(ones.size() / 2 + 1) + "\n", ""},
        {"chain_of_products", products, std::to_string(2 - static_cast<long>(products.size() / 4)) + "\n", ""},
        {"chains_in_parentheses", groups, std::to_string(groups.size() / group.size() * 127 + 1) + "\n", ""},
        {"string_literal", "x = \"" + std::string(bytes - 6, 'a') + "\"", "", ""},
        {"open_parentheses", std::string(bytes, '('), "", "<stdin>:1:201: error: nested deeper than 200 levels"},
        {"print_list", "print 1" + Repeated(",1", bytes - 8), "", "<stdin>:1:20007: error: the statement is too large"},
    };
}

TEST(ReadFailures, EndGroxWithStatusTwoAndTheSystemsReason) {
    GroxRun run = RunGrox({"-e", "print 1", "/proc/self/mem", "-e", "print 2"});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.err, std::string("grox: cannot read /proc/self/mem: ") + std::strerror(EIO) + "\n");
    EXPECT_EQ(run.status, 2);

    int directory = open(SOURCE_DIR, O_RDONLY | O_DIRECTORY);
    ASSERT_GE(directory, 0);
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-"}, {"--keep-going", "-"}}) {
        run = RunPrepared(args, [&] { dup2(directory, STDIN_FILENO); });
        EXPECT_EQ(run.err, std::string("grox: cannot read <stdin>: ") + std::strerror(EISDIR) + "\n");
        EXPECT_EQ(run.status, 2);
    }
    close(directory);

    // A script opened while standard input is closed is not read in its place.
    run = RunPrepared({"examples/long_division.grox", "-"}, [] { close(STDIN_FILENO); });
    EXPECT_NE(run.out, "");
    EXPECT_EQ(run.err, std::string("grox: cannot read <stdin>: ") + std::strerror(EBADF) + "\n");
    EXPECT_EQ(run.status, 2);
    run = RunPrepared({}, [] { close(STDIN_FILENO); });
    EXPECT_EQ(run.err, std::string("grox: cannot read <stdin>: ") + std::strerror(EBADF) + "\n");
    EXPECT_EQ(run.status, 2);
}

// At the prompt, a read that fails (here: grox reads its terminal from a background process
// group, and ignores SIGTTIN, so the read fails with EIO) ends grox with status 2, not as at
// the end of the input.
TEST(ReadFailures, AtThePromptEndGroxWithStatusTwo) {
    int err = MemoryFile("");
    int terminal = -1;
    pid_t session = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(session, 0);
    if (session == 0) {
        pid_t grox = fork();
        if (grox == 0) {
            setpgid(0, 0);
            signal(SIGTTIN, SIG_IGN);
            signal(SIGTTOU, SIG_IGN);
            dup2(err, STDERR_FILENO);
            setenv("TERM", "dumb", 1);
            setenv("XDG_STATE_HOME", "", 1);  // no history kept
            setenv("HOME", "", 1);
            execl(GROX_PROGRAM, GROX_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(grox, &status, 0);
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    }
    ReadTerminalUntil(terminal, "grox> ");
    ASSERT_EQ(write(terminal, "1\n", 2), 2);  // input to poll for, which the read then fails on
    std::optional<int> status = WaitForExit(session);
    if (!status) kill(session, SIGKILL);
    close(terminal);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(ContentsOf(err), std::string("grox: cannot read <stdin>: ") + std::strerror(EIO) + "\n");
}

// Under every memory limit, a long line gives its result or "out of memory" with status 2:
// never an abort, never a silent end.
TEST(OutOfMemory, IsReportedWithTheLineUnderEveryLimit) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
    const size_t start = StartingAddressSpace();
    for (const LongLine& shape : LongLines(3 * kMebibyte)) {
        bool ranOut = false;
        for (size_t extra : {kMebibyte, 8 * kMebibyte, 64 * kMebibyte}) {
            GroxRun run = RunLimited({"--keep-going", "-"}, shape.line + "\ngrox_Add(1, 2)\n", start + extra);
            SCOPED_TRACE(std::string(shape.name) + " with " + std::to_string(extra) + " bytes to spare");
            if (run.status == 2) {
                EXPECT_EQ(run.err, "grox: out of memory at <stdin>:1\n");
                ranOut = true;
            } else {
                EXPECT_TRUE(run.out.ends_with("3\n")) << run.out.substr(0, 100);
                EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
            }
        }
        EXPECT_TRUE(ranOut) << shape.name << " never ran out";
    }
}

// A line of up to the limit runs in a small multiple of its length: each of these would need
// more than ten times it if grox held the line's tokens or a chain's operands.
TEST(LongLines, RunInMemoryBoundedByTheirLength) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
    const size_t line = kLineLimit - 10;
    for (const LongLine& shape : LongLines(line)) {
        GroxRun run = RunLimited({"-"}, shape.line + "\n", StartingAddressSpace() + 10 * line);
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(run.out, shape.out);
        EXPECT_EQ(run.err.substr(0, shape.message.size()), shape.message);
        EXPECT_EQ(run.status, shape.message.empty() ? 0 : 1) << run.err.substr(0, 300);
    }
}

TEST(LongLines, PastTheLimitAreRefusedAndTheRestIsNotRead) {
    std::string script = "print 1\n" + std::string(kLineLimit + 1, ' ') + "\nprint 2\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-"}, {"--keep-going", "-"}}) {
        GroxRun run = RunGrox(args, script);
        EXPECT_EQ(run.out, "1\n");
        EXPECT_EQ(run.err, "<stdin>:2: error: the line is longer than 4194304 bytes, the most grox reads; the rest of "
                           "<stdin> is not read\n");
        EXPECT_EQ(run.status, 1);
    }
    // A line of exactly the limit is read, its "\r\n" not counted.
    GroxRun run = RunGrox({"-"}, std::string(kLineLimit - 1, ' ') + "1\r\nprint 2\n");
    EXPECT_EQ(run.out, "1\n2\n");
    EXPECT_EQ(run.status, 0);

    run = RunGrox({"/dev/zero"});
    EXPECT_EQ(run.err, "/dev/zero:1: error: the line is longer than 4194304 bytes, the most grox reads; the rest of "
                       "/dev/zero is not read\n");
    EXPECT_EQ(run.status, 1);
}

// A chain evaluated while it is read still makes no call when the line has a syntax error:
// here grox_Decimal(2) would change how 1 / 3 prints.
TEST(LongLines, ASyntaxErrorComesBeforeAnyCall) {
    std::string chain = "grox_Decimal(2)" + Repeated(" + 0", 4 * kChainBatch);
    GroxRun run = RunGrox({"--keep-going", "-"}, chain + " + )\n1 / 3\n");
    EXPECT_EQ(run.out, "0.333333333\n");
    EXPECT_NE(run.err.find("<stdin>:1:" + std::to_string(chain.size() + 4) + ": error: unexpected ')'"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.status, 1);

    run = RunGrox({"--keep-going", "-"}, chain + "\n1 / 3\n");
    EXPECT_EQ(run.out, "1.00\n0.33\n");
    EXPECT_EQ(run.status, 0);
}

// The UTF-16 bytes of `text`, with a byte-order mark first.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (char16_t unit : std::u16string(u"\uFEFF") + std::u16string(text)) {
        char high = static_cast<char>(unit >> 8);
        char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct Utf16Script {
    const char* name;
    std::u16string text;
    std::string out;
    std::string err;
    int status;
};

void PrintTo(const Utf16Script& script, std::ostream* out) { *out << script.name; }

class Utf16Scripts : public testing::TestWithParam<Utf16Script> {};

TEST_P(Utf16Scripts, RunAsTheirUtf8Text) {
    const Utf16Script& script = GetParam();
    for (bool bigEndian : {false, true}) {
        std::string bytes = Utf16Bytes(script.text, bigEndian);
        std::string path = testing::TempDir() + "grox_utf16_" + std::to_string(getpid()) + ".grox";
        std::ofstream(path, std::ios::binary) << bytes;
        for (const std::vector<std::string>& args : {std::vector<std::string>{path}, {"-"}}) {
            GroxRun run = RunGrox(args, bytes);
            std::string source = args[0] == "-" ? "<stdin>" : path;
            SCOPED_TRACE(source + (bigEndian ? " big-endian" : " little-endian"));
            EXPECT_EQ(run.out, script.out);
            std::string err = script.err;
            for (size_t at; (at = err.find("SOURCE")) != std::string::npos;) err.replace(at, 6, source);
            EXPECT_EQ(run.err, err);
            EXPECT_EQ(run.status, script.status);
        }
        std::remove(path.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grox, Utf16Scripts,
    testing::Values(
        Utf16Script{"crlf_lines", u"x = grox_Add(1, 2)\r\nprint \"x =\", x\r\n", "x = 3\n", "", 0},
        Utf16Script{"characters_of_every_length", u"print \"aé€\U0001D7D9\"\n\"€\" + 1", "aé€\U0001D7D9\n1\n", "", 0},
        Utf16Script{"error_at_a_column", u"\"é\" ∗ 2\n", "",
                    "SOURCE:1:6: error: unexpected character '∗' (U+2217)\n    \"é\" ∗ 2\n        ^\n", 1},
        Utf16Script{"unpaired_high_surrogate", u"print 1\nprint \"\xD800\"\nprint 3\n", "1\n",
                    "SOURCE:2: error: invalid UTF-16: the surrogate 0xD800 is not half of a pair; the rest of SOURCE is "
                    "not read\n",
                    1},
        Utf16Script{"lone_low_surrogate", u"print \"\xDC00\"\n", "",
                    "SOURCE:1: error: invalid UTF-16: the surrogate 0xDC00 is not half of a pair; the rest of SOURCE is "
                    "not read\n",
                    1},
        Utf16Script{"high_surrogate_at_the_end", u"print 1\n\xD83D", "1\n",
                    "SOURCE:2: error: invalid UTF-16: the surrogate 0xD83D is not half of a pair; the rest of SOURCE is "
                    "not read\n",
                    1}),
    [](const testing::TestParamInfo<Utf16Script>& row) { return row.param.name; });

TEST(Utf16, AnOddByteCountIsAnErrorAtTheLastLine) {
    GroxRun run = RunGrox({"-"}, Utf16Bytes(u"print 1\nprint 2", false) + "x");
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.err, "<stdin>:2: error: invalid UTF-16: the input ends in the middle of a character (its length is an "
                       "odd number of bytes); the rest of <stdin> is not read\n");
    EXPECT_EQ(run.status, 1);
}

// The input is read in blocks: a surrogate pair that straddles byte 65536, a block boundary
// for blocks of any power of two up to that, is read whole.
TEST(Utf16, APairAcrossABlockBoundaryIsReadWhole) {
    for (size_t filler = 32760; filler < 32770; ++filler) {
        std::u16string text = u"x = \"" + std::u16string(filler, u'a') + u"\U0001D7D9\"\nprint grox_Add(1, 2)\n";
        GroxRun run = RunGrox({"-"}, Utf16Bytes(text, filler % 2 == 0));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "3\n");
    }
}

// The line counter is 64-bit: lines past 2^31 are named by their number.
TEST(LineNumbers, Pass2To31) {
    std::string error;
    std::unique_ptr<Module> module = Module::Open(GROX_MODULE_PATH, &error);
    ASSERT_TRUE(module) << error;
    std::ostringstream out;
    std::ostringstream err;
    Interpreter interpreter(*module, out, err);
    ScriptLines lines("big.grox", "1\n1 +\n", std::int64_t{1} << 32);
    EXPECT_FALSE(interpreter.RunStream(lines, false));
    EXPECT_EQ(out.str(), "1\n");
    EXPECT_EQ(err.str().substr(0, 28), "big.grox:4294967298:4: error");
    EXPECT_EQ(lines.Number(), 4294967298);
}

// A byte that starts no UTF-8 character is escaped in a message, never written raw.
TEST(Messages, EscapeEveryInvalidLeadByte) {
    for (int lead : {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xF8, 0xFC, 0xFE, 0xFF}) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", lead);
        GroxRun run = RunGrox({"-e", std::string("x ") + static_cast<char>(lead) + "\x80\x80\x80"});
        EXPECT_NE(run.err.find(std::string("unexpected character '") + escaped + "'"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(static_cast<char>(lead)), std::string::npos) << escaped;
        EXPECT_EQ(run.status, 1);
    }
}

struct ScriptCase {
    const char* name;
    std::string script;
    std::string out;
    std::string err;
};

void PrintTo(const ScriptCase& script, std::ostream* out) { *out << script.name; }

class Keywords : public testing::TestWithParam<ScriptCase> {};

TEST_P(Keywords, IgnoreCaseAsFunctionNamesDo) {
    GroxRun run = RunGrox({"-"}, GetParam().script);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Grox, Keywords,
    testing::Values(ScriptCase{"print", "Print 1\nPRINT 1, 2\npRiNt\n", "1\n1 2\n\n", ""},
                    ScriptCase{"quit", "print 1\nQuit\nprint 2\n", "1\n", ""},
                    ScriptCase{"exit", "print 1\nEXIT ; done\nprint 2\n", "1\n", ""},
                    ScriptCase{"print_as_a_variable", "Print = 5\nx = Print + 1\nx\n", "6\n", ""},
                    ScriptCase{"quit_in_an_expression", "Quit = 2\nQuit * 2\n", "4\n", ""}),
    [](const testing::TestParamInfo<ScriptCase>& row) { return row.param.name; });

class Literals : public testing::TestWithParam<ScriptCase> {};

TEST_P(Literals, WithADecimalCommaGetAHint) {
    GroxRun run = RunGrox({"-"}, GetParam().script);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Grox, Literals,
    testing::Values(
        ScriptCase{"sum", "1,5 + 1\n", "",
                  "<stdin>:1:2: error: unexpected ',' after the expression: number literals always use \".\" as the "
                  "decimal character, so write 1.5 (the decimal character setting applies to texts passed to the module, "
                  "such as \"1,5\")\n    1,5 + 1\n     ^\n"},
        ScriptCase{"assignment", "x = -12,50\n", "",
                  "<stdin>:1:8: error: unexpected ',' after the expression: number literals always use \".\" as the "
                  "decimal character, so write 12.50 (the decimal character setting applies to texts passed to the "
                  "module, such as \"12,50\")\n    x = -12,50\n           ^\n"},
        ScriptCase{"spaced_comma", "x = 1, 5\n", "",
                  "<stdin>:1:6: error: unexpected ',' after the expression\n    x = 1, 5\n         ^\n"},
        ScriptCase{"after_a_decimal_point", "x = 1.5,5\n", "",
                  "<stdin>:1:8: error: unexpected ',' after the expression\n    x = 1.5,5\n           ^\n"},
        ScriptCase{"print_list", "print 1,5\n", "1 5\n", ""}),
    [](const testing::TestParamInfo<ScriptCase>& row) { return row.param.name; });

// A line of at most 60 bytes is shown whole under the caret, so that its arguments can be
// counted; a longer one is cut around the caret.
TEST(Messages, ShowAShortLineWhole) {
    std::string line = "grox_SetOptions(1,2,3)";
    GroxRun run = RunGrox({"-e", line});
    EXPECT_NE(run.err.find("\n    " + line + "\n    ^\n"), std::string::npos) << run.err;

    line = "x = )" + std::string(54, ' ') + "1";
    ASSERT_EQ(line.size(), kExcerptWhole);
    run = RunGrox({"-e", line});
    EXPECT_NE(run.err.find("\n    " + line + "\n        ^\n"), std::string::npos) << run.err;

    line.insert(5, " ");
    run = RunGrox({"-e", line});
    EXPECT_NE(run.err.find("\n    x = )" + std::string(kExcerptAfter - 1, ' ') + "...\n        ^\n"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace grox::command_line
