// Differential test: random operands and settings through the module and through the GMP
// oracle, which must agree on every text and every failure. Seeded and reproducible; set
// GROX_ORACLE_SEED to explore other sequences and GROX_ORACLE_CALLS for a longer run.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "decimal_oracle.h"
#include "module_support.h"

namespace grox::test {
namespace {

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

// What the module answered, as the oracle states it.
oracle::Expected Through(const Outcome& outcome) {
    return {outcome.status == ZEL_STATUS_OK, IntegerCall(kGetLastError, {}) == 234,
            outcome.status == ZEL_STATUS_OK ? outcome.text : ""};
}

oracle::Expected Through(const EngineOutcome& outcome) {
    return {outcome.condition == Condition::None, outcome.condition == Condition::DivisionByZero,
            outcome.text};
}

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtoull(value, nullptr, 10) : fallback;
}

using Oracle = InitialisedModule;

TEST_F(Oracle, AgreesOnRandomOperandsAndSettings) {
    uint64_t seed = EnvironmentNumber("GROX_ORACLE_SEED", 20261214);
    uint64_t calls = EnvironmentNumber("GROX_ORACLE_CALLS", 40000);
    RandomInputs inputs(seed);
    int failures = 0;
    uint64_t succeeded = 0;
    for (uint64_t call = 0; call < calls && failures < 10; ++call) {
        oracle::Settings s = inputs.SettingsForCall();
        SetOptions(s.fixedDecimals, s.divisionDigits, s.decimalPlaces, s.groupThousands, 1,
                   std::string(1, s.decimalChar).c_str(), std::string(1, s.thousandsChar).c_str());
        auto operation = static_cast<oracle::Operation>(inputs.Uniform(kAdd, kDivide));
        std::string a = inputs.Operand(s);
        std::string b = inputs.Operand(s);
        oracle::Expected expected = oracle::Compute(operation, a, b, s);
        // Every other call on the register kernels, whatever the operands' size; the others
        // as the host calls.
        auto number = static_cast<int32_t>(operation);
        oracle::Expected module =
            call % 2 == 1 ? Through(OnKernels(Kernels::Registers, number, a.c_str(), b.c_str()))
                          : Through(Call(number, {TextArgument(a.c_str()), TextArgument(b.c_str())}));
        bool agrees = module.ok == expected.ok && (!expected.ok || module.text == expected.text) &&
                      module.divisionByZero == expected.divisionByZero;
        succeeded += expected.ok ? 1 : 0;
        if (!agrees) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " call " << call << ": function "
                          << static_cast<int>(operation) << "(\"" << a << "\", \"" << b
                          << "\") fixed " << s.fixedDecimals << " places " << s.decimalPlaces
                          << " divisionDigits " << s.divisionDigits << " group " << s.groupThousands
                          << " decimal '" << s.decimalChar << "' register kernels " << call % 2
                          << "\n module: " << module.ok << " " << module.text
                          << "\n oracle: " << expected.ok << " " << expected.text;
        }
    }
    // The inputs are meant to reach results, not mostly refusals.
    EXPECT_GT(succeeded, calls * 3 / 4);
}

// Plain operands of every digit count around the points where the arithmetic changes its
// form (words of eight digits, 19 to a factor in words, 37 to a summand, 38 to a scaled
// dividend), against the oracle, on the kernels preparation chooses and on the register
// kernels.
TEST_F(Oracle, AgreesAtTheEdgesOfShortOperands) {
    const oracle::Settings kSettings[] = {
        {},
        {true, 2, 9, true, '.', ','},
        {true, 20, 9, false, '.', ','},
        {false, 0, 0, false, ',', '.'},
        {false, 0, 30, false, '.', ','},
    };
    auto operandsWith = [](int digits, const oracle::Settings& s) {
        std::vector<std::string> texts;
        for (int fraction : {0, 1, digits / 2, digits}) {
            if (fraction > digits) continue;
            for (char fill : {'9', '0'}) {
                std::string text = std::string(1, fill == '9' ? '9' : '1') + std::string(static_cast<size_t>(digits - 1), fill);
                if (fraction > 0) text.insert(text.size() - static_cast<size_t>(fraction), 1, s.decimalChar);
                texts.push_back(text);
                texts.push_back("-" + text);
            }
        }
        return texts;
    };
    const int kDigitCounts[] = {1, 7, 8, 9, 18, 19, 20, 35, 36, 37, 38, 39};
    for (const oracle::Settings& s : kSettings) {
        SetOptions(s.fixedDecimals, s.divisionDigits, s.decimalPlaces, s.groupThousands, 1,
                   std::string(1, s.decimalChar).c_str(), std::string(1, s.thousandsChar).c_str());
        for (int digitsA : kDigitCounts) {
            for (int digitsB : {1, 8, 19, digitsA, 36, 37}) {
                for (const std::string& a : operandsWith(digitsA, s)) {
                    for (const std::string& b : operandsWith(digitsB, s)) {
                        for (int operation = kAdd; operation <= kDivide; ++operation) {
                            oracle::Expected expected = oracle::Compute(static_cast<oracle::Operation>(operation), a, b, s);
                            oracle::Expected shortWay = Through(Call(operation, {TextArgument(a.c_str()), TextArgument(b.c_str())}));
                            oracle::Expected longWay = Through(OnKernels(Kernels::Registers, operation, a.c_str(), b.c_str()));
                            ASSERT_EQ(shortWay.ok, expected.ok) << operation << " " << a << " " << b;
                            if (expected.ok) {
                                ASSERT_EQ(shortWay.text, expected.text) << operation << " " << a << " " << b;
                            }
                            ASSERT_EQ(longWay.ok, shortWay.ok) << operation << " " << a << " " << b;
                            ASSERT_EQ(longWay.text, shortWay.text) << operation << " " << a << " " << b;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace grox::test
