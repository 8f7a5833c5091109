// The operand reader: what each text leaves in its register and its description, and
// every text it refuses.
#include <string>

#include "engine/operand.h"
#include "engine_support.h"

namespace grox::test {
namespace {

using OperandReading = EngineTest;

std::string Repeat(char ch, int n) { return std::string(static_cast<size_t>(n), ch); }

TEST_F(OperandReading, KeepsDigitsSignAndFraction) {
    struct Row { char decimal; std::string text; std::string digits; int32_t fraction; int32_t negative; };
    const Row rows[] = {
        {'.', "12.5", "125", 1, 0},
        {'.', "-1,234.50 EUR", "123450", 2, 1},
        {'.', " - 4 . 5", "45", 1, 1},
        {'.', "$ 1,234.50", "123450", 2, 0},
        {'.', "1e3", "13", 0, 0},
        {'.', "+7", "7", 0, 0},
        {'.', "5.", "5", 0, 0},
        {'.', ".5", "5", 1, 0},
        {'.', "-.", "", 0, 1},
        {'.', "-", "", 0, 1},
        {'.', "", "", 0, 0},
        {'.', "abc", "", 0, 0},
        {'.', "007", "007", 0, 0},
        {',', "1.234,5", "12345", 1, 0},
        {',', "1.5", "15", 0, 0},
        // Words of eight digits, and words that end in other characters, at every offset.
        {'.', "-1234567.12345678", "123456712345678", 8, 1},
        {'.', "12345678901234567890.123456789012345678", "12345678901234567890123456789012345678", 18, 0},
        {'.', "1 2 3 4 5 6 7 8 9", "123456789", 0, 0},
        {'.', Repeat('9', 2046), Repeat('9', 2046), 0, 0},
    };
    for (const Row& row : rows) {
        Operand operand{};
        ASSERT_EQ(ReadOperand(row.text.c_str(), row.decimal, 0, &operand), Condition::None) << row.text;
        EXPECT_EQ(Text(0), row.digits) << row.text;
        EXPECT_EQ(operand.digits, static_cast<int32_t>(row.digits.size())) << row.text;
        EXPECT_EQ(operand.fraction, row.fraction) << row.text;
        EXPECT_EQ(operand.negative, row.negative) << row.text;
    }
}

TEST_F(OperandReading, ValueOfShortDigitsAtEveryLength) {
    // 38 digits always fit 128 bits; every length up to there, in words and in tails.
    std::string digits;
    Wide expected = 0;
    for (int n = 1; n <= kWideDigits; ++n) {
        char digit = static_cast<char>('0' + (n * 7) % 10);
        digits += digit;
        expected = expected * 10 + static_cast<unsigned>(digit - '0');
        for (const std::string& text : {digits, "-" + digits, digits.substr(0, 1) + "." + digits.substr(1)}) {
            Operand operand{};
            ASSERT_EQ(ReadOperand(text.c_str(), '.', 1, &operand), Condition::None);
            EXPECT_TRUE(operand.value == expected) << text;
        }
    }
    Operand largest{};
    std::string nines = Repeat('9', kWideDigits);
    ASSERT_EQ(ReadOperand(nines.c_str(), '.', 1, &largest), Condition::None);
    EXPECT_TRUE(largest.value == kWidePowersOfTen[kWideDigits] - 1);
}

TEST_F(OperandReading, RefusesWhatIsNotANumber) {
    for (const char* text : {"5-", "1-2", "--5", "1.2.3", "1..", "1e-3", "-1-", "..5", ".-5", "1.-"}) {
        Operand operand{};
        EXPECT_EQ(ReadOperand(text, '.', 0, &operand), Condition::InvalidOperand) << text;
    }
}

TEST_F(OperandReading, RefusesWhatDoesNotFit) {
    struct Row { std::string text; bool fits; };
    const Row rows[] = {
        {Repeat('1', 2046), true},                 // 2046 kept characters
        {Repeat('1', 2046) + " ", true},           // and 2047 bytes
        {Repeat('1', 2047), false},                // 2047 kept characters
        {"-" + Repeat('1', 2045), true},           // the sign counts as kept
        {"-" + Repeat('1', 2046), false},
        {Repeat('1', 2045) + ".", true},           // and so does the decimal character
        {Repeat('1', 2045) + ".5", false},
        {"1" + Repeat(' ', 2046), true},           // 2047 bytes
        {"1" + Repeat(' ', 2047), false},          // 2048 bytes never fit a register
    };
    for (const Row& row : rows) {
        Operand operand{};
        Condition read = ReadOperand(row.text.c_str(), '.', 0, &operand);
        EXPECT_EQ(read == Condition::None, row.fits) << row.text.size() << " bytes";
        if (row.fits) {
            EXPECT_LE(RegLength(0), kTextLimit);
        }
    }
}

}  // namespace
}  // namespace grox::test
