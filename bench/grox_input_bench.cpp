// grox as a user runs it, on inputs that test what a line costs: one line of 100 MB (refused
// at the line limit, after reading that much of it), lines just under the limit (a flat
// chain, nesting, chains in parentheses, a print list, a string literal), and 10^6
// statements. Each iteration runs the built grox as a child process with the input on its
// standard input (a file in memory) and reads its resource use: the time is the child's
// wall time; the counters give its peak resident memory (peak_MB), its processor time
// (cpu_s) and what the line cost above an empty run per byte of the line (peak_over_line).
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>

#include "grox/script_input.h"

namespace {

using grox::command_line::kLineLimit;

constexpr size_t kMegabyte = 1000 * 1000;

std::string Repeated(const std::string& piece, size_t bytes) {
    std::string text;
    text.reserve(bytes);
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

// A file in memory holding `contents`; -1 if it cannot be made.
int MemoryFile(const std::string& contents) {
    int file = memfd_create("grox_input_bench", 0);
    if (file < 0) return -1;
    for (size_t written = 0; written < contents.size();) {
        ssize_t count = write(file, contents.data() + written, contents.size() - written);
        if (count <= 0) {
            close(file);
            return -1;
        }
        written += static_cast<size_t>(count);
    }
    return file;
}

// Runs grox on `input` once: *usage its resource use, *seconds its wall time. False when
// grox did not run or did not end by itself (a status of 1 for a refused line is a run).
bool RunGrox(int input, rusage* usage, double* seconds) {
    lseek(input, 0, SEEK_SET);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null < 0) _exit(127);
        dup2(input, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(GROX_PROGRAM, GROX_PROGRAM, "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (wait4(pid, &status, 0, usage) != pid) return false;
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

// The peak resident memory of grox on an empty input, in bytes: what any run costs.
double EmptyRunPeak() {
    static const double peak = [] {
        int file = MemoryFile("");
        double seconds = 0;
        rusage usage{};
        const bool ran = RunGrox(file, &usage, &seconds);
        close(file);
        return ran ? static_cast<double>(usage.ru_maxrss) * 1024 : 0.0;
    }();
    return peak;
}

// Runs grox on the input that `file` holds, whose longest line is `longestLine` bytes (0:
// not a test of a long line). A child's peak memory counts what its parent held when it
// was forked, so the input is in a file in memory, no longer held by this program.
void RunOn(benchmark::State& state, int file, size_t longestLine) {
    if (file < 0) {
        state.SkipWithError("cannot make the input");
        return;
    }
    double emptyPeak = EmptyRunPeak();
    long peakKibibytes = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        double seconds = 0;
        rusage usage{};
        if (!RunGrox(file, &usage, &seconds)) {
            state.SkipWithError("grox did not run, or did not end by itself");
            break;
        }
        state.SetIterationTime(seconds);
        peakKibibytes = std::max(peakKibibytes, usage.ru_maxrss);
        cpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    close(file);
    double peakBytes = static_cast<double>(peakKibibytes) * 1024;
    state.counters["peak_MB"] = peakBytes / kMegabyte;
    state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
    if (longestLine == 0) return;
    state.counters["line_MB"] = static_cast<double>(longestLine) / kMegabyte;
    // What the line cost above an empty run, per byte of the line.
    state.counters["peak_over_line"] = (peakBytes - emptyPeak) / static_cast<double>(longestLine);
}

void OneHundredMegabyteLineOfParentheses(benchmark::State& state) {
    int file = MemoryFile(std::string(100 * kMegabyte, '(') + "\n");
    RunOn(state, file, 100 * kMegabyte);
}

void OneHundredMegabyteFlatChain(benchmark::State& state) {
    int file = MemoryFile("1" + Repeated("+1", 100 * kMegabyte - 1) + "\n");
    RunOn(state, file, 100 * kMegabyte - 1);
}

void FlatChainUnderTheLimit(benchmark::State& state) {
    int file = MemoryFile("1" + Repeated("+1", kLineLimit - 1) + "\n");
    RunOn(state, file, kLineLimit - 1);
}

void ParenthesesUnderTheLimit(benchmark::State& state) {
    int file = MemoryFile(std::string(kLineLimit, '(') + "\n");
    RunOn(state, file, kLineLimit);
}

void ChainsInParenthesesUnderTheLimit(benchmark::State& state) {
    std::string group = "(" + Repeated("1+", 252) + "1)+";
    size_t groups = (kLineLimit - 1) / group.size();
    int file = MemoryFile(Repeated(group, groups * group.size()) + "1\n");
    RunOn(state, file, groups * group.size() + 1);
}

void PrintListUnderTheLimit(benchmark::State& state) {
    int file = MemoryFile("print 1" + Repeated(",1", kLineLimit - 8) + "\n");
    RunOn(state, file, kLineLimit - 1);
}

void StringLiteralUnderTheLimit(benchmark::State& state) {
    int file = MemoryFile("x = \"" + std::string(kLineLimit - 6, 'a') + "\"\nx\n");
    RunOn(state, file, kLineLimit);
}

void MillionStatements(benchmark::State& state) {
    int file = MemoryFile("x = 0\n" + Repeated("x = x + 1.5\n", 12 * 1000000) + "print x\n");
    RunOn(state, file, 0);
}

}  // namespace

BENCHMARK(OneHundredMegabyteLineOfParentheses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OneHundredMegabyteFlatChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FlatChainUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ParenthesesUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ChainsInParenthesesUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintListUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StringLiteralUnderTheLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MillionStatements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
