// The module's objects against the GMP oracle, on both kernel families.
#include <string>
#include <vector>

#include "decimal_oracle.h"
#include "module_support.h"
#include "oracle_run.h"

namespace grox::test {
namespace {

// What the engine's driver answered, as the oracle states it.
oracle::Expected Through(const EngineOutcome& outcome) {
    return {outcome.condition == Condition::None, outcome.condition == Condition::DivisionByZero,
            outcome.text};
}

using Oracle = InitialisedModule;

// Every other call on the register kernels, whatever the operands' size; the others as the
// host calls.
TEST_F(Oracle, AgreesOnRandomOperandsAndSettings) {
    RunAgainstOracle(ZELExtender2, 20261214, 40000, [](uint64_t call, int32_t number, const std::string& a, const std::string& b) {
        return call % 2 == 1 ? Through(OnKernels(Kernels::Registers, number, a.c_str(), b.c_str()))
                             : AnswerThrough(ZELExtender2, number, a, b);
    });
}

// Plain operands of every digit count around the points where the arithmetic changes its
// form (words of eight digits, 19 to one word of a factor or a divisor, 32 to a factor or a
// dividend in base 10^16, 37 to a summand in words, 38 to a factor or a scaled dividend),
// against the oracle, on the kernels preparation chooses and on the register kernels.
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
    const int kDigitCounts[] = {1, 7, 8, 9, 18, 19, 20, 32, 33, 35, 36, 37, 38, 39};
    for (const oracle::Settings& s : kSettings) {
        SetOptions(s.fixedDecimals, s.divisionDigits, s.decimalPlaces, s.groupThousands, 1,
                   std::string(1, s.decimalChar).c_str(), std::string(1, s.thousandsChar).c_str());
        for (int digitsA : kDigitCounts) {
            for (int digitsB : {1, 8, 19, digitsA, 36, 37}) {
                for (const std::string& a : operandsWith(digitsA, s)) {
                    for (const std::string& b : operandsWith(digitsB, s)) {
                        for (int operation = kAdd; operation <= kDivide; ++operation) {
                            oracle::Expected expected = oracle::Compute(static_cast<oracle::Operation>(operation), a, b, s);
                            oracle::Expected shortWay = AnswerThrough(ZELExtender2, operation, a, b);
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
