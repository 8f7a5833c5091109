// GroxMath against a GMP peer doing the same job in the same binary and run: number texts
// in, number texts out. GroxMath is called through ZELExtender2 with argument records and a
// callback, as a host calls it. The peer parses each text into a scaled integer, operates,
// prints back and places the point, reusing its integers and buffers between calls (its
// best case). Every peer result is checked against GroxMath's before timing. Beside them,
// the floor: the cheapest call that still does a call's unavoidable work (below). The run
// ends with one table: time per call of each, GroxMath's ratio to the peer and to the floor.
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

constexpr int32_t kExtenderInfo = 1, kAdd = 2, kSubtract = 3, kMultiply = 4, kDivide = 5, kDecimal = 7;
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
    int32_t Run(int32_t number) {
        return ZELExtender2(0, 0, 0, number, KeepText, reinterpret_cast<intptr_t>(&copied), 0, args, 0, &result);
    }
};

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

    mpz_t a_, b_, r_, power_;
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
    double grox = 0;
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
            double& kept = side == "gmp" ? timings[key].gmp : side == "floor" ? timings[key].floor : timings[key].grox;
            if (kept == 0 || nanoseconds < kept) kept = nanoseconds;
        }
    }
};

void PrintTable() {
    std::printf("\n%-30s %12s %12s %7s %10s %8s\n", "operation/digits", "GroxMath ns", "GMP ns", "ratio", "floor ns",
                "x floor");
    for (const std::string& key : order) {
        const Timing& t = timings[key];
        if (t.grox == 0 || t.gmp == 0 || t.floor == 0) continue;  // filtered out of this run
        std::printf("%-30s %12.1f %12.1f %7.2f %10.1f %8.1f\n", key.c_str(), t.grox, t.gmp, t.grox / t.gmp, t.floor,
                    t.grox / t.floor);
    }
}

void SetDecimal(const Case& c) { CallInteger(kDecimal, c.fixedPlaces >= 0 ? c.fixedPlaces : -c.quotientDigits); }

// The length of GroxMath's result text for c, once its value is checked against the peer's
// (or, for a refused case, that it is refused); 0 when they disagree.
size_t CheckedResultLength(const Case& c, GmpPeer& peer) {
    SetDecimal(c);
    GroxCall call(c.a, c.b);
    bool refused = call.Run(c.number) != ZEL_STATUS_OK;
    std::string ours = call.copied.text;
    std::string theirs = peer.Compute(c.number, c.a.c_str(), c.b.c_str(), c.quotientDigits, c.fixedPlaces);
    if (refused != c.fails || (!c.fails && !grox::oracle::SameValue(ours, theirs, '.'))) {
        std::fprintf(stderr, "%s: GroxMath gives %s%s, the GMP peer %s\n", c.name.c_str(), refused ? "the error " : "",
                     ours.c_str(), theirs.c_str());
        return 0;
    }
    return ours.size();
}

}  // namespace

int main(int argc, char** argv) {
    char failure[32] = "";
    if (ZELExtender2(0, 0, 0, ZEL_INITIALISE, KeepText, 0, 0, failure, 0, nullptr) != 9) return 1;
    static GmpPeer peer;
    static std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        size_t resultLength = CheckedResultLength(c, peer);
        if (resultLength == 0) return 1;
        order.push_back(c.name);
        benchmark::RegisterBenchmark(("grox:" + c.name).c_str(), [&c](benchmark::State& state) {
            SetDecimal(c);
            GroxCall call(c.a, c.b);
            for (auto _ : state) {
                call.Run(c.number);
                benchmark::DoNotOptimize(call.copied.text[0]);
            }
        });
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
    benchmark::Shutdown();
    return 0;
}
