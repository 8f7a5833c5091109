// The engine's named operations on registers: what each leaves in its registers and fields.
#include <string>

#include "engine/add_subtract.h"
#include "engine/divide.h"
#include "engine/finish.h"
#include "engine/multiply.h"
#include "engine/prepare.h"
#include "engine/work_area.h"
#include "module_support.h"

namespace grox::test {
namespace {

std::string Text(int32_t r) { return std::string(RegText(r), static_cast<size_t>(RegLength(r))); }

class EngineOperations : public InitialisedModule {};

struct PrepareRow {
    int32_t division;
    int32_t fixed, places, divisionDigits;
    char decimal;
    const char *a, *b, *registerA, *registerB;
    int32_t fracA, fracB, negA, negB;
};

TEST_F(EngineOperations, PrepareOperands) {
        const PrepareRow rows[] = {
        {0, 0, 0, 9, '.', "12.5", "3.25", "1250", "325", 2, 2, 0, 0},
        {0, 0, 0, 9, '.', "-1,234.5", "+7", "12345", "70", 1, 1, 1, 0},
        {0, 0, 0, 9, '.', "5.", "-.5", "50", "5", 1, 1, 0, 1},
        {0, 0, 0, 9, '.', "", ".", "", "", 0, 0, 0, 0},
        {0, 0, 0, 9, '.', "abc", "1e3", "", "13", 0, 0, 0, 0},
        {0, 0, 0, 9, '.', "0.000", "1", "0000", "1000", 3, 3, 0, 0},
        {0, 0, 0, 9, ',', "1,5", "2,25", "150", "225", 2, 2, 0, 0},
        {0, 0, 0, 9, ',', "1.5", "2,25", "1500", "225", 2, 2, 0, 0},
        {0, 1, 4, 9, '.', "12.5", "3.25", "125000", "32500", 4, 4, 0, 0},
        {0, 1, 2, 9, '.', "12", "3", "1200", "300", 2, 2, 0, 0},
        {0, 1, 2, 9, '.', "12.345", "3", "12345", "3000", 3, 3, 0, 0},
        {0, 0, 0, 9, '.', "-", "-5.", "", "5", 0, 0, 1, 1},
        {1, 0, 0, 9, '.', "1", "3", "10000000000", "3", 10, 0, 0, 0},
        {1, 0, 0, 9, '.', "10", "0.25", "10000000000000", "025", 10, 2, 0, 0},
        {1, 0, 0, 9, '.', "1.5", "0.3", "150000000000", "03", 10, 1, 0, 0},
        {1, 0, 0, 9, '.', "0.001", "7", "00010000000", "7", 10, 0, 0, 0},
        {1, 0, 0, 9, '.', "-6", "-0.5", "600000000000", "05", 10, 1, 1, 1},
        {1, 0, 0, 0, '.', "1", "3", "10", "3", 1, 0, 0, 0},
        {1, 1, 5, 2, '.', "1.25", "3", "1250000", "3", 6, 0, 0, 0},
        {1, 0, 0, 9, '.', "1", "0.000", "10000000000000", "0000", 10, 3, 0, 0},
        {1, 0, 0, -4, '.', "1", "3", "10", "3", 1, 0, 0, 0},
        // Read in place: once the sign has gone, a word that ends in other characters
        // cannot move whole.
        {0, 0, 0, 9, '.', "-1234567.12345678", "1", "123456712345678", "100000000", 8, 8, 1, 0},
    };
    for (const PrepareRow& row : rows) {
        settings = Settings{};
        settings.fixedDecimals = row.fixed;
        settings.decimalPlaces = row.places;
        settings.divisionDigits = row.divisionDigits;
        settings.decimalChar = row.decimal;
        RegSet(0, row.a);
        RegSet(1, row.b);
        ASSERT_EQ(PrepareOperands(0, 1, row.division), 1) << row.a << " " << row.b;
        EXPECT_EQ(Text(0), row.registerA) << row.a << " " << row.b;
        EXPECT_EQ(Text(1), row.registerB) << row.a << " " << row.b;
        EXPECT_EQ(workArea->fracA, row.fracA) << row.a << " " << row.b;
        EXPECT_EQ(workArea->fracB, row.fracB) << row.a << " " << row.b;
        if (row.division) {
            EXPECT_EQ(workArea->resultScale, row.fracA);
        }
        EXPECT_EQ(workArea->negA, row.negA);
        EXPECT_EQ(workArea->negB, row.negB);
    }
}

TEST_F(EngineOperations, PrepareOperandsRefusesWhatIsNotANumber) {
    for (const char* text : {"1.2.3", "5-", ".-5", "--5"}) {
        for (bool first : {true, false}) {
            RegSet(0, first ? text : "1");
            RegSet(1, first ? "1" : text);
            EXPECT_EQ(PrepareOperands(0, 1, 0), 0) << text;
        }
    }
}

TEST_F(EngineOperations, FinishRefusesATextTooLongAndKeepsTheRawResult) {
    settings.fixedDecimals = 0;
    settings.groupThousands = 1;
    workArea->resultScale = 0;
    workArea->resultNegative = 0;
    const std::string raw(static_cast<size_t>(kTextLimit), '7');
    RegSet(2, raw.c_str());
    EXPECT_EQ(FinishResult(2, 0, 0), 0);
    EXPECT_EQ(Text(2), raw);
}

TEST_F(EngineOperations, FinishRawResults) {
    struct Row { const char* raw; int32_t scale; int32_t division; int32_t inexact; const char* text; };
    for (Row row : {Row{"00123", 2, 0, 0, "1.23"}, Row{"5", 3, 0, 0, "0.005"}, Row{"000", 0, 0, 0, "0"},
                    Row{"", 0, 0, 0, "0"}, Row{"", 2, 0, 0, "0"}, Row{"00", 1, 0, 0, "0.0"},
                    Row{"03333333333", 10, 1, 1, "0.333333333"}, Row{"01250000000", 10, 1, 0, "0.125"},
                    Row{"00100000000", 10, 1, 1, "0.010000000"}, Row{"099999999995", 10, 1, 0, "10"},
                    Row{"15", 1, 1, 0, "2"}}) {
        settings.fixedDecimals = 0;
        workArea->resultScale = row.scale;
        workArea->resultNegative = 0;
        workArea->inexact = row.inexact;
        RegSet(2, row.raw);
        ASSERT_EQ(FinishResult(2, row.division, 0), 1);
        EXPECT_EQ(Text(2), row.text) << row.raw << " scale " << row.scale;
    }
}

TEST_F(EngineOperations, FinishPadsToTheFixedPlaces) {
    settings.fixedDecimals = 1;
    settings.decimalPlaces = 3;
    workArea->resultScale = 1;
    workArea->resultNegative = 1;
    RegSet(2, "05");
    ASSERT_EQ(FinishResult(2, 0, 1), 1);
    EXPECT_EQ(Text(2), "-0.500");
}

TEST_F(EngineOperations, AddAndSubtractMagnitudes) {
    workArea->fracA = 0;
    RegSet(0, "007");
    RegSet(1, "001");
    AddMagnitudes(0, 1, 2);
    EXPECT_EQ(Text(2), "008");
    RegSet(0, "999");
    RegSet(1, "1");
    AddMagnitudes(0, 1, 2);
    EXPECT_EQ(Text(2), "1000");
    EXPECT_EQ(Text(1), "001");
    RegSet(0, "");
    RegSet(1, "");
    AddMagnitudes(0, 1, 2);
    EXPECT_EQ(Text(2), "");

    RegSet(0, "100");
    RegSet(1, "1");
    SubtractMagnitudes(0, 1, 2, 1);
    EXPECT_EQ(Text(2), "099");
    EXPECT_EQ(Text(1), "001");
    RegSet(0, "1");
    RegSet(1, "100");
    SubtractMagnitudes(0, 1, 2, 1);
    EXPECT_EQ(Text(2), "-099");
    workArea->resultNegative = 0;
    RegSet(0, "1");
    RegSet(1, "100");
    SubtractMagnitudes(0, 1, 2, 0);
    EXPECT_EQ(Text(2), "099");
    EXPECT_EQ(workArea->resultNegative, 1);
    RegSet(0, "5");
    RegSet(1, "5");
    SubtractMagnitudes(0, 1, 2, 0);
    EXPECT_EQ(Text(2), "0");
    EXPECT_EQ(workArea->resultNegative, 1);
}

TEST_F(EngineOperations, NotLess) {
    struct Row { const char* x; const char* y; int32_t notLess; };
    for (Row row : {Row{"10", "3", 1}, Row{"3", "3", 1}, Row{"03", "3", 1}, Row{"2", "3", 0},
                    Row{"007", "10", 0}, Row{"", "0", 1}, Row{"", "1", 0}, Row{"100", "099", 1}}) {
        RegSet(6, row.x);
        RegSet(1, row.y);
        EXPECT_EQ(NotLess(6, 1), row.notLess) << row.x << " " << row.y;
    }
}

TEST_F(EngineOperations, Multiplication) {
    struct Row { const char* src; int32_t digit; int32_t shift; const char* product; };
    for (Row row : {Row{"12", 4, 0, "048"}, Row{"12", 4, 2, "04800"}, Row{"999", 9, 1, "89910"},
                    Row{"5", 0, 3, "00000"}, Row{"", 7, 0, "0"}}) {
        RegSet(0, row.src);
        MultiplyByDigit(0, 4, row.digit, row.shift);
        EXPECT_EQ(Text(4), row.product);
    }
    RegSet(0, "12");
    MultiplyByDigit(0, 4, 3, 2044);  // the zeros would pass 2046 characters: left off
    EXPECT_EQ(Text(4), "036");
    RegSet(0, std::string(2047, '1').c_str());
    EXPECT_EQ(MultiplyByDigit(0, 4, 3, 0), 0);  // no room for the carry digit
    EXPECT_EQ(Text(4), "036");
    workArea->fracA = workArea->fracB = 0;
    RegSet(0, "12");
    RegSet(1, "34");
    ASSERT_EQ(MultiplyMagnitudes(0, 1, 2), 1);
    EXPECT_EQ(Text(2), "0408");
    EXPECT_EQ(Text(0), "12");
    EXPECT_EQ(Text(1), "34");
    workArea->fracA = workArea->fracB = 2;
    RegSet(0, "150");
    RegSet(1, "225");
    ASSERT_EQ(MultiplyMagnitudes(0, 1, 2), 1);
    EXPECT_EQ(Text(2), "033750");
    EXPECT_EQ(workArea->resultScale, 4);
    EXPECT_EQ(workArea->fracA, 4);
    EXPECT_EQ(workArea->fracB, 4);
    workArea->fracA = workArea->fracB = 0;
    RegSet(0, "0");
    RegSet(1, "0");
    MultiplyMagnitudes(0, 1, 2);
    EXPECT_EQ(Text(2), "00");
    RegSet(0, "123456789012");
    RegSet(1, "000987654321098");
    MultiplyMagnitudes(0, 1, 2);
    EXPECT_EQ(Text(2), "000121932631136585886175176");
}

TEST_F(EngineOperations, Division) {
    struct Row { std::string dividend; std::string divisor; std::string quotient; int32_t inexact; };
    const Row rows[] = {
        {"1" + std::string(10, '0'), "3", "03333333333", 1},
        {"22" + std::string(10, '0'), "7", "031428571428", 1},
        {"125" + std::string(8, '0'), "100", "00125000000", 0},
        {"1" + std::string(10, '0'), "30000000000", "00000000000", 1},
        // 10^60 / (10^40 - 1) = 10^20, remainder 10^20
        {"1" + std::string(60, '0'), std::string(40, '9'), std::string(40, '0') + "1" + std::string(20, '0'), 1},
    };
    for (const Row& row : rows) {
        RegSet(0, row.dividend.c_str());
        RegSet(1, row.divisor.c_str());
        DivideMagnitudes(0, 1, 2);
        EXPECT_EQ(Text(2), row.quotient) << row.dividend << " / " << row.divisor;
        EXPECT_EQ(workArea->inexact, row.inexact) << row.dividend << " / " << row.divisor;
    }
}

}  // namespace
}  // namespace grox::test
