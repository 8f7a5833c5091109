// Differential runs against the oracle: random operands and settings aimed at the
// boundaries (nines, powers of ten, zeros, halves, every size up to a register's), each call
// answered by the module and by the oracle, which must agree on every text and every
// failure. Seeded and reproducible: GROX_ORACLE_SEED picks another sequence and
// GROX_ORACLE_CALLS makes a run longer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "decimal_oracle.h"
#include "host_calls.h"

namespace grox::test {

class RandomInputs {
public:
    explicit RandomInputs(uint64_t seed) : rng_(seed) {}

    oracle::Settings SettingsForCall() {
        oracle::Settings s;
        s.fixedDecimals = Chance(0.3);
        s.decimalPlaces = Chance(0.9) ? Uniform(0, 12) : Uniform(0, 300);
        s.divisionDigits = Chance(0.9) ? Uniform(-3, 25) : Uniform(0, 600);
        s.groupThousands = Chance(0.3);
        if (Chance(0.3)) {
            s.decimalChar = ',';
            s.thousandsChar = '.';
        }
        return s;
    }

    std::string Operand(const oracle::Settings& s) {
        int integerDigits = 0;
        int fractionDigits = 0;
        double size = Uniform(0, 99) / 100.0;
        if (size < 0.7) {
            integerDigits = Uniform(0, 12);
            fractionDigits = Uniform(0, 8);
        } else if (size < 0.9) {
            integerDigits = Uniform(0, 150);
            fractionDigits = Uniform(0, 150);
        } else {
            integerDigits = Uniform(0, 2046);
            fractionDigits = Uniform(0, 2046 - integerDigits);
        }
        std::string text = Chance(0.4) ? "-" : "";
        std::string integer = Digits(integerDigits);
        for (size_t i = 0; i < integer.size(); ++i) {
            // separators and spaces inside the integer part are ignored on reading
            if (i > 0 && (integer.size() - i) % 3 == 0 && Chance(0.1)) text += s.thousandsChar;
            text += integer[i];
        }
        if (fractionDigits > 0 || Chance(0.05)) text += s.decimalChar;
        text += Digits(fractionDigits);
        if (Chance(0.05)) text = " $" + text + " ";
        return text;
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

private:
    // Digit strings aimed at the edges: nines, a one and zeros, zeros, or random.
    std::string Digits(int n) {
        if (n == 0) return "";
        switch (Uniform(0, 9)) {
            case 0: return std::string(static_cast<size_t>(n), '9');
            case 1: return "1" + std::string(static_cast<size_t>(n - 1), '0');
            case 2: return std::string(static_cast<size_t>(n), '0');
            case 3: return std::string(static_cast<size_t>(n - 1), '0') + "5";
            default: {
                std::string digits;
                for (int i = 0; i < n; ++i) digits += static_cast<char>('0' + Uniform(0, 9));
                return digits;
            }
        }
    }

    std::mt19937_64 rng_;
};

// The number in environment variable `name`, or `fallback` when it is not set.
inline uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtoull(value, nullptr, 10) : fallback;
}

// The answer of the module behind `extender` to arithmetic function `number`, as the oracle
// states one, lastError read through the same export.
inline oracle::Expected AnswerThrough(ZELExtender2Function extender, int32_t number, const std::string& a,
                                      const std::string& b) {
    Outcome outcome = CallThrough(extender, number, {TextArgument(a.c_str()), TextArgument(b.c_str())});
    bool ok = outcome.status == ZEL_STATUS_OK;
    bool divisionByZero = CallThrough(extender, kGetLastError).result.integerValue == 234;
    return {ok, divisionByZero, ok ? outcome.text : ""};
}

// Random calls from seed `defaultSeed`, each after setting its settings through `extender`;
// answer(call, number, a, b) gives the module's answer to call number `call`. Reports the
// first ten disagreements.
template <typename Answer>
void RunAgainstOracle(ZELExtender2Function extender, uint64_t defaultSeed, uint64_t defaultCalls, Answer answer) {
    uint64_t seed = EnvironmentNumber("GROX_ORACLE_SEED", defaultSeed);
    uint64_t calls = EnvironmentNumber("GROX_ORACLE_CALLS", defaultCalls);
    RandomInputs inputs(seed);
    int failures = 0;
    uint64_t succeeded = 0;
    for (uint64_t call = 0; call < calls && failures < 10; ++call) {
        oracle::Settings s = inputs.SettingsForCall();
        SetOptionsThrough(extender, s.fixedDecimals, s.divisionDigits, s.decimalPlaces, s.groupThousands, 1,
                          std::string(1, s.decimalChar).c_str(), std::string(1, s.thousandsChar).c_str());
        auto operation = static_cast<oracle::Operation>(inputs.Uniform(kAdd, kDivide));
        std::string a = inputs.Operand(s);
        std::string b = inputs.Operand(s);
        oracle::Expected expected = oracle::Compute(operation, a, b, s);
        oracle::Expected module = answer(call, static_cast<int32_t>(operation), a, b);
        bool agrees = module.ok == expected.ok && (!expected.ok || module.text == expected.text) &&
                      module.divisionByZero == expected.divisionByZero;
        succeeded += expected.ok ? 1 : 0;
        if (!agrees) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " call " << call << ": function "
                          << static_cast<int>(operation) << "(\"" << a << "\", \"" << b
                          << "\") fixed " << s.fixedDecimals << " places " << s.decimalPlaces
                          << " divisionDigits " << s.divisionDigits << " group " << s.groupThousands
                          << " decimal '" << s.decimalChar << "'"
                          << "\n module: " << module.ok << " " << module.text
                          << "\n oracle: " << expected.ok << " " << expected.text;
        }
    }
    // The inputs are meant to reach results, not mostly refusals.
    EXPECT_GT(succeeded, calls * 3 / 4);
}

}  // namespace grox::test
