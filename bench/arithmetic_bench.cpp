// GroxMath against a GMP peer doing the same job in the same binary and run: number texts
// in, number texts out. GroxMath is called through ZELExtender2 with argument records and a
// callback, as a host calls it. The peer parses each text into a scaled integer, operates,
// prints back and places the point, reusing its integers and buffers between calls (its
// best case). Every peer result is checked against GroxMath's before timing. The run ends
// with one table: time per call of each, and their ratio.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "decimal_oracle.h"
#include "zel_extender.h"

namespace {

constexpr int32_t kAdd = 2, kSubtract = 3, kMultiply = 4, kDivide = 5, kDecimal = 7;
const char* const kOperationNames[] = {"", "", "add", "subtract", "multiply", "divide"};

// ---- GroxMath through the host interface -------------------------------------------------

// The host's copy of a text result, made inside the callback as the text lives only until
// the callback returns.
struct Copied {
    char text[2048];
};

int32_t KeepText(int32_t, int32_t, intptr_t context, ValueRecord* result) {
    if (context != 0 && result->valueType == ZEL_VALUE_STRING) {
        std::strcpy(reinterpret_cast<Copied*>(context)->text, result->text);
    }
    return 0;
}

void CallInteger(int32_t number, int32_t value) {
    ValueRecord argument{};
    argument.integerValue = value;
    ValueRecord result{};
    ZELExtender2(0, 0, 0, number, KeepText, 0, 0, &argument, 0, &result);
}

// One call with the texts already in argument records; returns the result text as copied
// inside the callback.
struct GroxCall {
    ValueRecord args[2]{};
    ValueRecord result{};
    Copied copied{};

    GroxCall(const std::string& a, const std::string& b) {
        args[0].text = const_cast<char*>(a.c_str());
        args[1].text = const_cast<char*>(b.c_str());
    }
    void Run(int32_t number) {
        ZELExtender2(0, 0, 0, number, KeepText, reinterpret_cast<intptr_t>(&copied), 0, args, 0, &result);
    }
    std::string Text(int32_t number) {
        Run(number);
        return copied.text;
    }
};

// ---- The GMP peer ------------------------------------------------------------------------

class GmpPeer {
public:
    GmpPeer() {
        mpz_inits(a_, b_, r_, power_, nullptr);
        for (int n = 0; n < static_cast<int>(sizeof powers_ / sizeof powers_[0]); ++n) {
            mpz_init(powers_[n]);
            mpz_ui_pow_ui(powers_[n], 10, static_cast<unsigned long>(n));
        }
    }
    GmpPeer(const GmpPeer&) = delete;
    GmpPeer& operator=(const GmpPeer&) = delete;
    ~GmpPeer() {
        mpz_clears(a_, b_, r_, power_, nullptr);
        for (mpz_t& p : powers_) mpz_clear(p);
    }

    // The result text of `number` on a and b; quotients get `quotientDigits` fraction
    // digits, rounded half away from zero.
    const char* Compute(int32_t number, const char* a, const char* b, int quotientDigits) {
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

    mpz_t a_, b_, r_, power_;
    mpz_t powers_[2100];
    char digits_[4200];
    char printed_[8400];
};

// ---- Operands ----------------------------------------------------------------------------

// `digits` digits, the first 1 to 9 (1 to `maxFirst`), about a quarter after the point.
std::string Operand(std::mt19937_64& rng, int digits, bool fraction, bool sign, int maxFirst = 9) {
    std::string text = sign && rng() % 2 ? "-" : "";
    int fractionDigits = fraction ? digits / 4 : 0;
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
};

std::vector<Case> Cases() {
    std::mt19937_64 rng(44002);
    std::vector<Case> cases;
    for (int32_t number : {kAdd, kSubtract, kMultiply, kDivide}) {
        for (int digits : {8, 30, 100, 500, 1000}) {
            int divisor = number == kDivide ? std::max(1, digits / 2) : digits;
            cases.push_back({std::string(kOperationNames[number]) + "/" + std::to_string(digits), number,
                             Operand(rng, digits, true, true), Operand(rng, divisor, true, true)});
        }
    }
    // The largest the module accepts: operands, products and extended dividends of 2046.
    cases.push_back({"add/2046", kAdd, Operand(rng, 2046, false, false, 4), Operand(rng, 2046, false, false, 4)});
    cases.push_back({"subtract/2046", kSubtract, Operand(rng, 2046, false, false), Operand(rng, 2046, false, false)});
    cases.push_back({"multiply/1023x1023", kMultiply, Operand(rng, 1023, false, true), Operand(rng, 1023, false, true)});
    cases.push_back({"divide/2036+10:1023", kDivide, Operand(rng, 2036, false, true), Operand(rng, 1023, false, true)});
    // The longest quotient: 2000 fraction digits.
    cases.push_back({"divide/1:7,2000 digits", kDivide, "1", "7", 2000});
    cases.push_back({"divide/30:1000,2000 digits", kDivide, Operand(rng, 30, false, true), Operand(rng, 1000, false, true), 2000});
    return cases;
}

// ---- The table ---------------------------------------------------------------------------

struct Timing {
    double grox = 0;
    double gmp = 0;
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
            bool isGmp = name.rfind("gmp:", 0) == 0;
            std::string key = name.substr(name.find(':') + 1);
            double nanoseconds = run.GetAdjustedRealTime();
            double& kept = isGmp ? timings[key].gmp : timings[key].grox;
            if (kept == 0 || nanoseconds < kept) kept = nanoseconds;
        }
    }
};

void PrintTable() {
    std::printf("\n%-28s %14s %14s %8s\n", "operation/digits", "GroxMath ns", "GMP ns", "ratio");
    for (const std::string& key : order) {
        const Timing& t = timings[key];
        if (t.grox == 0 || t.gmp == 0) continue;  // filtered out of this run
        std::printf("%-28s %14.1f %14.1f %8.2f\n", key.c_str(), t.grox, t.gmp, t.grox / t.gmp);
    }
}

bool CheckAgreement(const Case& c, GmpPeer& peer) {
    CallInteger(kDecimal, -c.quotientDigits);
    std::string ours = GroxCall(c.a, c.b).Text(c.number);
    std::string theirs = peer.Compute(c.number, c.a.c_str(), c.b.c_str(), c.quotientDigits);
    if (!grox::oracle::SameValue(ours, theirs, '.')) {
        std::fprintf(stderr, "%s: GroxMath gives %s, the GMP peer %s\n", c.name.c_str(), ours.c_str(), theirs.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    char failure[32] = "";
    if (ZELExtender2(0, 0, 0, ZEL_INITIALISE, KeepText, 0, 0, failure, 0, nullptr) != 9) return 1;
    static GmpPeer peer;
    static std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        if (!CheckAgreement(c, peer)) return 1;
        order.push_back(c.name);
        benchmark::RegisterBenchmark(("grox:" + c.name).c_str(), [&c](benchmark::State& state) {
            CallInteger(kDecimal, -c.quotientDigits);
            GroxCall call(c.a, c.b);
            for (auto _ : state) {
                call.Run(c.number);
                benchmark::DoNotOptimize(call.copied.text[0]);
            }
        });
        benchmark::RegisterBenchmark(("gmp:" + c.name).c_str(), [&c](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(peer.Compute(c.number, c.a.c_str(), c.b.c_str(), c.quotientDigits));
        });
    }
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable();
    benchmark::Shutdown();
    return 0;
}
