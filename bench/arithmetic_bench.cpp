// GroxMath against a GMP peer doing the same job in the same binary and run: number texts
// in, number texts out. GroxMath is called through ZELExtender2 with argument records and a
// callback, as a host calls it, on both of the engine's ways: the shipped module, on the
// widest way this processor runs, and the same objects linked with the processor's answer
// pinned to the baseline (groxmath_baseline, loaded beside it). The peer parses each text into a scaled integer, operates,
// prints back and places the point, reusing its integers and buffers between calls (its
// best case). Before timing, both sides' results are checked against the test oracle's
// model. Beside them, the floor: the cheapest call that still does a call's unavoidable work
// (below). The run ends with one table: time per call of each, GroxMath's ratio to the peer
// and to the floor, and the row's goal (on the widest way), the baseline way's time and
// ratio; then the cold calls of the shipped module: initialisation and the first arithmetic
// call in a fresh process.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <gmp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "decimal_oracle.h"
#include "host/function_numbers.h"
#include "zel_extender.h"

namespace {

using grox::kAdd;
using grox::kDecimal;
using grox::kDivide;
using grox::kExtenderInfo;
using grox::kMultiply;
using grox::kSubtract;

const char* const kOperationNames[] = {"", "", "add", "subtract", "multiply", "divide"};

// ---- GroxMath through the host interface -------------------------------------------------

// The host's copy of a text result, made inside the callback as the text lives only until
// the callback returns.
struct Copied {
    char text[2048];
};

int32_t KeepText(int32_t status, int32_t, intptr_t context, ValueRecord* result) {
    if (context != 0 && result->valueType == ZEL_VALUE_STRING) {
        std::strcpy(reinterpret_cast<Copied*>(context)->text, result->text);
    }
    return status;
}

void CallInteger(ZELExtender2Function extender, int32_t number, int32_t value) {
    ValueRecord argument{};
    argument.integerValue = value;
    ValueRecord result{};
    extender(0, 0, 0, number, KeepText, 0, 0, &argument, 0, &result);
}

// One call of the module behind `extender` with the texts already in argument records;
// returns the result text as copied inside the callback.
struct GroxCall {
    ZELExtender2Function extender;
    ValueRecord args[2]{};
    ValueRecord result{};
    Copied copied{};

    GroxCall(ZELExtender2Function module, const std::string& a, const std::string& b) : extender(module) {
        args[0].text = const_cast<char*>(a.c_str());
        args[1].text = const_cast<char*>(b.c_str());
    }
    int32_t Run(int32_t number) {
        return extender(0, 0, 0, number, KeepText, reinterpret_cast<intptr_t>(&copied), 0, args, 0, &result);
    }
};

// The baseline module's export, once loaded.
ZELExtender2Function baselineModule = nullptr;

// Loads and initialises the baseline module; false when it cannot.
bool LoadBaselineModule() {
    void* library = dlopen(GROX_BASELINE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return false;
    }
    baselineModule = reinterpret_cast<ZELExtender2Function>(dlsym(library, "ZELExtender2"));
    char failure[32] = "";
    return baselineModule != nullptr &&
           baselineModule(0, 0, 0, ZEL_INITIALISE, KeepText, 0, 0, failure, 0, nullptr) == 9;
}

// ---- The floor ---------------------------------------------------------------------------

// The cheapest call that still does what every call of a row must: a call through
// ZELExtender2 to the module's cheapest function (grox_ExtenderInfo: dispatch, an integer
// result and the callback), both texts read to their ends (strlen), a result text of the
// row's length written (memset) and the callback's copy of it.
struct FloorCall {
    const std::string& a;
    const std::string& b;
    size_t resultLength;
    Copied written{};
    Copied copied{};
    ValueRecord textResult{};

    FloorCall(const std::string& textA, const std::string& textB, size_t length) : a(textA), b(textB), resultLength(length) {
        textResult.valueType = ZEL_VALUE_STRING;
        textResult.text = written.text;
    }
    void Run() {
        ValueRecord argument{};
        ValueRecord result{};
        ZELExtender2(0, 0, 0, kExtenderInfo, KeepText, 0, 0, &argument, 0, &result);
        size_t read = std::strlen(a.c_str()) + std::strlen(b.c_str());
        benchmark::DoNotOptimize(read);
        std::memset(written.text, '5', resultLength);
        written.text[resultLength] = '\0';
        KeepText(0, 0, reinterpret_cast<intptr_t>(&copied), &textResult);
        benchmark::DoNotOptimize(copied.text[0]);
    }
};

// ---- The GMP peer ------------------------------------------------------------------------

class GmpPeer {
public:
    GmpPeer() {
        mpz_inits(a_, b_, r_, nullptr);
        for (int n = 0; n < static_cast<int>(sizeof powers_ / sizeof powers_[0]); ++n) {
            mpz_init(powers_[n]);
            mpz_ui_pow_ui(powers_[n], 10, static_cast<unsigned long>(n));
        }
    }
    GmpPeer(const GmpPeer&) = delete;
    GmpPeer& operator=(const GmpPeer&) = delete;
    ~GmpPeer() {
        mpz_clears(a_, b_, r_, nullptr);
        for (mpz_t& p : powers_) mpz_clear(p);
    }

    // The result text of `number` on a and b; quotients get `quotientDigits` fraction
    // digits, and with `fixedPlaces` of 0 or more every result that many, rounded half away
    // from zero.
    const char* Compute(int32_t number, const char* a, const char* b, int quotientDigits, int fixedPlaces) {
        int scaleA = Parse(a, a_);
        int scaleB = Parse(b, b_);
        int scale = 0;
        switch (number) {
            case kAdd:
            case kSubtract:
                scale = Align(scaleA, scaleB);
                (number == kAdd ? mpz_add : mpz_sub)(r_, a_, b_);
                break;
            case kMultiply:
                mpz_mul(r_, a_, b_);
                scale = scaleA + scaleB;
                break;
            default:
                // a * 10^(digits + 1 + scaleB - scaleA) / b, then the guard digit rounded away;
                // the quotient keeps at least the dividend's fraction digits.
                if (quotientDigits < scaleA) quotientDigits = scaleA;
                mpz_mul(a_, a_, powers_[quotientDigits + 1 + scaleB - scaleA]);
                mpz_tdiv_q(r_, a_, b_);
                (mpz_sgn(r_) < 0 ? mpz_sub_ui : mpz_add_ui)(r_, r_, 5);
                mpz_tdiv_q_ui(r_, r_, 10);
                scale = quotientDigits;
        }
        if (fixedPlaces >= 0 && scale > fixedPlaces) {
            // Half away from zero: the dropped digits' remainder, doubled, against the divisor.
            mpz_tdiv_qr(a_, b_, r_, powers_[scale - fixedPlaces]);
            mpz_mul_2exp(b_, b_, 1);
            if (mpz_cmpabs(b_, powers_[scale - fixedPlaces]) >= 0) (mpz_sgn(r_) < 0 ? mpz_sub_ui : mpz_add_ui)(a_, a_, 1);
            mpz_swap(r_, a_);
            scale = fixedPlaces;
        }
        return Print(r_, scale);
    }

private:
    // value := the digits of text, as an integer; returns the count of fraction digits.
    int Parse(const char* text, mpz_t value) {
        size_t length = 0;
        int scale = -1;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '.') {
                scale = 0;
                continue;
            }
            digits_[length++] = *c;
            if (scale >= 0) ++scale;
        }
        digits_[length] = '\0';
        mpz_set_str(value, digits_, 10);
        return scale < 0 ? 0 : scale;
    }

    int Align(int scaleA, int scaleB) {
        if (scaleA < scaleB) mpz_mul(a_, a_, powers_[scaleB - scaleA]);
        if (scaleB < scaleA) mpz_mul(b_, b_, powers_[scaleA - scaleB]);
        return scaleA > scaleB ? scaleA : scaleB;
    }

    const char* Print(mpz_t value, int scale) {
        mpz_get_str(printed_, 10, value);
        char* digits = printed_[0] == '-' ? printed_ + 1 : printed_;
        size_t length = std::strlen(digits);
        if (scale == 0) return printed_;
        if (length <= static_cast<size_t>(scale)) {  // zeros in front, then the point
            size_t zeros = static_cast<size_t>(scale) + 1 - length;
            std::memmove(digits + zeros, digits, length + 1);
            std::memset(digits, '0', zeros);
            length += zeros;
        }
        char* point = digits + length - scale;
        std::memmove(point + 1, point, static_cast<size_t>(scale) + 1);
        *point = '.';
        return printed_;
    }

    mpz_t a_, b_, r_;
    mpz_t powers_[2100];
    char digits_[4200];
    char printed_[8400];
};

// ---- Operands ----------------------------------------------------------------------------

// `digits` digits, the first 1 to 9 (1 to `maxFirst`), `fractionDigits` of them after the
// point.
std::string Operand(std::mt19937_64& rng, int digits, int fractionDigits, bool sign, int maxFirst = 9) {
    std::string text = sign && rng() % 2 ? "-" : "";
    for (int i = 0; i < digits; ++i) {
        if (i == digits - fractionDigits && fractionDigits > 0) text += '.';
        text += static_cast<char>('0' + (i == 0 ? 1 + rng() % maxFirst : rng() % 10));
    }
    return text;
}

struct Case {
    std::string name;
    int32_t number;
    std::string a, b;
    int quotientDigits = 9;
    int fixedPlaces = -1;  // fixed places, or floating when negative
    bool fails = false;    // GroxMath answers with its error; the peer computes the product
};

std::vector<Case> Cases() {
    std::mt19937_64 rng(44002);
    std::vector<Case> cases;
    for (int32_t number : {kAdd, kSubtract, kMultiply, kDivide}) {
        for (int digits : {8, 30, 100, 500, 1000}) {
            int divisor = number == kDivide ? std::max(1, digits / 2) : digits;
            cases.push_back({std::string(kOperationNames[number]) + "/" + std::to_string(digits), number,
                             Operand(rng, digits, digits / 4, true), Operand(rng, divisor, divisor / 4, true)});
        }
    }
    // The largest the module accepts: operands, products and extended dividends of 2046.
    cases.push_back({"add/2046", kAdd, Operand(rng, 2046, 0, false, 4), Operand(rng, 2046, 0, false, 4)});
    cases.push_back({"subtract/2046", kSubtract, Operand(rng, 2046, 0, false), Operand(rng, 2046, 0, false)});
    cases.push_back({"multiply/1023x1023", kMultiply, Operand(rng, 1023, 0, true), Operand(rng, 1023, 0, true)});
    cases.push_back({"divide/2036+10:1023", kDivide, Operand(rng, 2036, 0, true), Operand(rng, 1023, 0, true)});
    // The longest quotient: 2000 fraction digits.
    cases.push_back({"divide/1:7,2000 digits", kDivide, "1", "7", 2000});
    cases.push_back({"divide/30:1000,2000 digits", kDivide, Operand(rng, 30, 0, true), Operand(rng, 1000, 0, true), 2000});
    // The longest factors: texts of 2046 characters (2045 digits, 1026 after the point),
    // rounded to 2 places, whose product's 2038 integer digits fit; and a product of two
    // 2000-digit integers, whose 4000 digits do not, which GroxMath refuses.
    cases.push_back({"multiply/2046x2046,2 places", kMultiply, Operand(rng, 2045, 1026, false),
                     Operand(rng, 2045, 1026, false), 9, 2});
    cases.push_back({"multiply/2000x2000,fails", kMultiply, Operand(rng, 2000, 0, true), Operand(rng, 2000, 0, true), 9,
                     -1, true});
    return cases;
}

// ---- The table ---------------------------------------------------------------------------

struct Timing {
    double grox = 0;      // the shipped module, on the widest way
    double baseline = 0;  // the baseline module
    double gmp = 0;
    double floor = 0;
};
std::map<std::string, Timing> timings;
std::vector<std::string> order;

// Keeps each side's fastest repetition: on a shared machine, noise only ever adds time.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            std::string name = run.benchmark_name();
            std::string side = name.substr(0, name.find(':'));
            std::string key = name.substr(name.find(':') + 1);
            double nanoseconds = run.GetAdjustedRealTime();
            Timing& timing = timings[key];
            double& kept = side == "gmp" ? timing.gmp : side == "floor" ? timing.floor : side == "baseline" ? timing.baseline : timing.grox;
            if (kept == 0 || nanoseconds < kept) kept = nanoseconds;
        }
    }
};

// What a row must reach on the widest way: at most `ratio` of the peer's time and, where
// floors is set, at most that many floors. The short and middle-sized rows have goals of their own; every
// other row must be no slower, as a ratio to the peer, than the published table.
struct Goal {
    double ratio;
    double floors = 0;
};

Goal GoalOf(const std::string& row) {
    static const std::map<std::string, Goal> kGoals = {
        {"add/8", {0.40, 2.5}},        {"subtract/8", {0.40, 2.5}},  {"multiply/8", {0.40, 2.5}},
        {"divide/8", {0.40, 2.5}},     {"add/30", {0.25}},           {"subtract/30", {0.25}},
        {"multiply/30", {0.25}},       {"divide/30", {0.25}},        {"add/100", {0.15}},
        {"subtract/100", {0.15}},      {"multiply/100", {0.25}},     {"divide/100", {0.35}},
        {"divide/500", {0.30}},        {"divide/1000", {0.30}},      {"add/500", {0.08}},
        {"add/1000", {0.06}},          {"subtract/500", {0.08}},     {"subtract/1000", {0.06}},
        {"multiply/500", {0.21}},      {"multiply/1000", {0.20}},    {"add/2046", {0.05}},
        {"subtract/2046", {0.05}},     {"multiply/1023x1023", {0.20}}, {"divide/2036+10:1023", {0.29}},
        {"divide/1:7,2000 digits", {0.18}}, {"divide/30:1000,2000 digits", {0.48}},
        {"multiply/2046x2046,2 places", {0.29}}, {"multiply/2000x2000,fails", {0.02}},
    };
    auto found = kGoals.find(row);
    return found != kGoals.end() ? found->second : Goal{0};
}

// Whether the figures as printed meet the goal.
bool Meets(const Goal& goal, double ratio, double floors) {
    auto printed = [](double value, double unit) { return std::round(value / unit) * unit; };
    return printed(ratio, 0.01) <= goal.ratio + 1e-9 && (goal.floors == 0 || printed(floors, 0.1) <= goal.floors + 1e-9);
}

void PrintTable() {
    std::printf("\nwidest: the shipped module on the widest way this processor runs; baseline: the same objects on"
                " the baseline way\n");
    std::printf("%-30s %12s %12s %7s %10s %8s %15s %12s %7s\n", "operation/digits", "widest ns", "GMP ns", "ratio",
                "floor ns", "x floor", "goal", "baseline ns", "ratio");
    for (const std::string& key : order) {
        const Timing& t = timings[key];
        if (t.grox == 0 || t.baseline == 0 || t.gmp == 0 || t.floor == 0) continue;  // filtered out of this run
        Goal goal = GoalOf(key);
        char goalText[32];
        if (goal.floors > 0) {
            std::snprintf(goalText, sizeof goalText, "%.2f,%.1fx", goal.ratio, goal.floors);
        } else {
            std::snprintf(goalText, sizeof goalText, "%.2f", goal.ratio);
        }
        std::printf("%-30s %12.1f %12.1f %7.2f %10.1f %8.1f %10s %4s %12.1f %7.2f\n", key.c_str(), t.grox, t.gmp,
                    t.grox / t.gmp, t.floor, t.grox / t.floor, goalText,
                    Meets(goal, t.grox / t.gmp, t.grox / t.floor) ? "met" : "MISS", t.baseline, t.baseline / t.gmp);
    }
}

void SetDecimal(ZELExtender2Function extender, const Case& c) {
    CallInteger(extender, kDecimal, c.fixedPlaces >= 0 ? c.fixedPlaces : -c.quotientDigits);
}

grox::oracle::Settings OracleSettings(const Case& c) {
    grox::oracle::Settings settings;
    settings.fixedDecimals = c.fixedPlaces >= 0;
    settings.decimalPlaces = std::max(c.fixedPlaces, 0);
    settings.divisionDigits = c.quotientDigits;
    return settings;
}

// The length of GroxMath's result text for c, once every side is checked against the
// oracle: each module's text is the oracle's, or both refuse; the peer's has the oracle's
// value (for a refused case, the peer's product is not checked). 0 when one disagrees.
size_t CheckedResultLength(const Case& c, GmpPeer& peer) {
    SetDecimal(ZELExtender2, c);
    SetDecimal(baselineModule, c);
    GroxCall call(ZELExtender2, c.a, c.b);
    GroxCall baselineCall(baselineModule, c.a, c.b);
    bool refused = call.Run(c.number) != ZEL_STATUS_OK;
    bool baselineRefused = baselineCall.Run(c.number) != ZEL_STATUS_OK;
    std::string ours = call.copied.text;
    std::string theirs = peer.Compute(c.number, c.a.c_str(), c.b.c_str(), c.quotientDigits, c.fixedPlaces);
    grox::oracle::Expected expected =
        grox::oracle::Compute(static_cast<grox::oracle::Operation>(c.number), c.a, c.b, OracleSettings(c));
    bool agree = refused == !expected.ok && refused == c.fails && baselineRefused == refused &&
                 (refused || (ours == expected.text && baselineCall.copied.text == expected.text &&
                              grox::oracle::SameValue(theirs, expected.text, '.')));
    if (!agree) {
        std::fprintf(stderr, "%s: GroxMath gives %s%s (on the baseline way %s%s), the GMP peer %s, the oracle %s\n",
                     c.name.c_str(), refused ? "the error " : "", ours.c_str(), baselineRefused ? "the error " : "",
                     baselineCall.copied.text, theirs.c_str(), expected.text.c_str());
        return 0;
    }
    return ours.size();
}

// ---- Cold calls --------------------------------------------------------------------------

// The rows whose first call in a fresh process is timed.
const char* const kColdRows[] = {"divide/1:7,2000 digits", "divide/8", "multiply/2046x2046,2 places",
                                 "divide/2036+10:1023"};
constexpr int kColdRuns = 9;
constexpr const char* kColdCallFlag = "--cold-call";

// In this fresh process: initialisation, the settings of `row`, then its first arithmetic
// call, timed; prints the two times in nanoseconds.
int RunColdCall(const std::string& row) {
    std::vector<Case> cases = Cases();
    auto c = std::find_if(cases.begin(), cases.end(), [&row](const Case& each) { return each.name == row; });
    if (c == cases.end()) return 1;
    GroxCall call(ZELExtender2, c->a, c->b);
    char failure[32] = "";
    auto start = std::chrono::steady_clock::now();
    if (ZELExtender2(0, 0, 0, ZEL_INITIALISE, KeepText, 0, 0, failure, 0, nullptr) != 9) return 1;
    auto initialised = std::chrono::steady_clock::now();
    SetDecimal(ZELExtender2, *c);
    auto called = std::chrono::steady_clock::now();
    call.Run(c->number);
    auto returned = std::chrono::steady_clock::now();
    auto nanoseconds = [](auto from, auto to) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count());
    };
    std::printf("%lld %lld\n", nanoseconds(start, initialised), nanoseconds(called, returned));
    return 0;
}

// Each cold row run kColdRuns times, each in a fresh process of this program; the fastest
// of each time.
void PrintColdCalls() {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return;
    program[length] = '\0';
    std::printf("\n%-30s %16s %16s   (fastest of %d fresh processes)\n", "cold call", "initialise us",
                "first call us", kColdRuns);
    for (const char* row : kColdRows) {
        long long fastestInitialise = -1;
        long long fastestCall = -1;
        for (int run = 0; run < kColdRuns; ++run) {
            std::string command = std::string("'") + program + "' " + kColdCallFlag + " '" + row + "'";
            FILE* child = popen(command.c_str(), "r");
            if (child == nullptr) return;
            long long initialise = 0;
            long long call = 0;
            bool read = std::fscanf(child, "%lld %lld", &initialise, &call) == 2;
            if (pclose(child) != 0 || !read) return;
            if (fastestInitialise < 0 || initialise < fastestInitialise) fastestInitialise = initialise;
            if (fastestCall < 0 || call < fastestCall) fastestCall = call;
        }
        std::printf("%-30s %16.1f %16.1f\n", row, fastestInitialise / 1000.0, fastestCall / 1000.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kColdCallFlag) == 0) return RunColdCall(argv[2]);
    char failure[32] = "";
    if (ZELExtender2(0, 0, 0, ZEL_INITIALISE, KeepText, 0, 0, failure, 0, nullptr) != 9) return 1;
    if (!LoadBaselineModule()) return 1;
    static GmpPeer peer;
    static std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        size_t resultLength = CheckedResultLength(c, peer);
        if (resultLength == 0) return 1;
        order.push_back(c.name);
        struct Module {
            const char* side;
            ZELExtender2Function extender;
        };
        for (Module module : {Module{"grox:", ZELExtender2}, Module{"baseline:", baselineModule}}) {
            ZELExtender2Function extender = module.extender;
            benchmark::RegisterBenchmark((module.side + c.name).c_str(), [&c, extender](benchmark::State& state) {
                SetDecimal(extender, c);
                GroxCall call(extender, c.a, c.b);
                for (auto _ : state) {
                    call.Run(c.number);
                    benchmark::DoNotOptimize(call.copied.text[0]);
                }
            });
        }
        benchmark::RegisterBenchmark(("gmp:" + c.name).c_str(), [&c](benchmark::State& state) {
            for (auto _ : state) {
                benchmark::DoNotOptimize(peer.Compute(c.number, c.a.c_str(), c.b.c_str(), c.quotientDigits, c.fixedPlaces));
            }
        });
        benchmark::RegisterBenchmark(("floor:" + c.name).c_str(), [&c, resultLength](benchmark::State& state) {
            FloorCall call(c.a, c.b, resultLength);
            for (auto _ : state) call.Run();
        });
    }
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable();
    PrintColdCalls();
    benchmark::Shutdown();
    return 0;
}
