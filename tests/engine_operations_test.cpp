// The engine's named operations: what preparation, each kernel and the finisher leave in
// their registers, fields and output.
#include <cstdio>
#include <random>
#include <string>

#include "engine/add_subtract.h"
#include "engine/digits.h"
#include "engine/divide.h"
#include "engine/finish.h"
#include "engine/multiply.h"
#include "engine/prepare.h"
#include "engine/word_kernels.h"
#include "engine_support.h"

namespace grox::test {
namespace {

using EngineOperations = EngineTest;
// The operations with two ways, once on each.
class EngineOperationsOnEachWay : public EachWay {};

struct PrepareRow {
    Operation operation;
    int32_t fixedPlaces, quotientDigits;
    char decimal;
    const char *a, *b, *registerA, *registerB;
    int32_t fracA, fracB, resultScale, negA, negB;
};

// Each row on both kernel families: the registers hold the lined-up digits, the words
// their values.
TEST_P(EngineOperationsOnEachWay, PrepareOperandsLinesUpAndScales) {
    using enum Operation;
    const PrepareRow rows[] = {
        {Add, kFloating, 9, '.', "12.5", "3.25", "1250", "325", 2, 2, 2, 0, 0},
        {Subtract, kFloating, 9, '.', "-1,234.5", "+7", "12345", "70", 1, 1, 1, 1, 0},
        {Add, kFloating, 9, '.', "5.", "-.5", "50", "5", 1, 1, 1, 0, 1},
        {Add, kFloating, 9, '.', "", ".", "", "", 0, 0, 0, 0, 0},
        {Add, kFloating, 9, '.', "abc", "1e3", "", "13", 0, 0, 0, 0, 0},
        {Add, kFloating, 9, '.', "0.000", "1", "0000", "1000", 3, 3, 3, 0, 0},
        {Add, kFloating, 9, ',', "1.5", "2,25", "1500", "225", 2, 2, 2, 0, 0},
        {Add, 4, 9, '.', "12.5", "3.25", "125000", "32500", 4, 4, 4, 0, 0},
        {Add, 2, 9, '.', "12.345", "3", "12345", "3000", 3, 3, 3, 0, 0},
        {Multiply, kFloating, 9, '.', "1.5", "2.25", "150", "225", 4, 4, 4, 0, 0},
        {Multiply, 2, 9, '.', "-12", "3", "1200", "300", 4, 4, 4, 1, 0},
        {Divide, kFloating, 9, '.', "1", "3", "10000000000", "3", 10, 0, 10, 0, 0},
        {Divide, kFloating, 9, '.', "10", "0.25", "10000000000000", "025", 10, 2, 10, 0, 0},
        {Divide, kFloating, 9, '.', "0.001", "7", "00010000000", "7", 10, 0, 10, 0, 0},
        {Divide, kFloating, 9, '.', "-6", "-0.5", "600000000000", "05", 10, 1, 10, 1, 1},
        {Divide, kFloating, 0, '.', "1", "3", "10", "3", 1, 0, 1, 0, 0},
        {Divide, 5, 2, '.', "1.25", "3", "1250000", "3", 6, 0, 6, 0, 0},
        {Divide, kFloating, -4, '.', "1", "3", "10", "3", 1, 0, 1, 0, 0},
        {Divide, kFloating, 9, '.', "1", "0.000", "10000000000000", "0000", 10, 3, 10, 0, 0},
    };
    for (const PrepareRow& row : rows) {
        for (Kernels kernels : {Kernels::Fitting, Kernels::Registers}) {
            NumberFormat format{row.decimal, ',', false, row.fixedPlaces, row.quotientDigits};
            PreparedOperands prepared{};
            ASSERT_EQ(PrepareOperands(row.operation, format, row.a, row.b, kernels, GetParam(), &prepared), Condition::None) << row.a;
            ASSERT_EQ(prepared.inWords, kernels == Kernels::Fitting) << row.a << " " << row.b;
            if (prepared.inWords) {
                EXPECT_EQ(Digits(prepared.a), Digits(std::stoull("0" + std::string(row.registerA)))) << row.a;
                EXPECT_EQ(Digits(prepared.b), Digits(std::stoull("0" + std::string(row.registerB)))) << row.b;
            } else {
                // A dividend's zeros are counted, not written.
                EXPECT_EQ(Text(kOperandA) + std::string(static_cast<size_t>(prepared.zerosA), '0'), row.registerA)
                    << row.a << " " << row.b;
                EXPECT_EQ(prepared.zerosA != 0, row.operation == Divide && Text(kOperandA) != row.registerA) << row.a;
                EXPECT_EQ(Text(kOperandB), row.registerB) << row.a << " " << row.b;
            }
            EXPECT_EQ(workArea->fracA, row.fracA) << row.a << " " << row.b;
            EXPECT_EQ(workArea->fracB, row.fracB) << row.a << " " << row.b;
            EXPECT_EQ(workArea->resultScale, row.resultScale) << row.a << " " << row.b;
            EXPECT_EQ(workArea->negA, row.negA);
            EXPECT_EQ(workArea->negB, row.negB);
        }
    }
}

// On the word kernels, the words hold the lined-up digits exactly, however many zeros
// lining up appends (wordA and wordB; empty for rows on the registers).
TEST_P(EngineOperationsOnEachWay, PrepareOperandsChoosesKernelsBySize) {
    struct Row { Operation operation; std::string a, b; bool inWords; std::string wordA, wordB; };
    const std::string digits15(15, '9');
    const std::string digits19(19, '9');
    const std::string digits38(38, '9');
    const std::string ones37(37, '1');
    const Row rows[] = {
        // Sums and differences on words while their lined-up operands have 15 digits.
        {Operation::Add, digits15, "1", true, digits15, "1"},
        {Operation::Subtract, "1", digits15, true, "1", digits15},
        {Operation::Add, digits15 + "9", "1", false, "", ""},
        {Operation::Subtract, "1", digits15 + "9", false, "", ""},
        {Operation::Add, "1", "0." + std::string(14, '1'), true, "1" + std::string(14, '0'), std::string(14, '1')},
        {Operation::Add, "1", "0." + std::string(15, '1'), false, "", ""},
        {Operation::Multiply, digits19, digits19, true, digits19, digits19},
        {Operation::Multiply, digits19 + "9", "1", true, digits19 + "9", "1"},
        {Operation::Multiply, digits38, digits38, true, digits38, digits38},
        {Operation::Multiply, digits38 + "9", "1", false, "", ""},
        // Lined up: a one-word value moved past a word, into two words by one product, and a
        // two-word value moved by a little.
        {Operation::Multiply, "1", "0." + ones37, true, "1" + std::string(37, '0'), ones37},
        {Operation::Multiply, "99", "0." + std::string(19, '1'), true, "99" + std::string(19, '0'), std::string(19, '1')},
        {Operation::Multiply, "-12345678901234567890.5", "0.000000000000000025", true,
         "12345678901234567890500000000000000000", "25"},
        {Operation::Multiply, "1", "0." + ones37 + "1", false, "", ""},
        {Operation::Divide, "1", "3", true, "10000000000", "3"},
        {Operation::Divide, std::string(28, '1'), "3", true, std::string(28, '1') + std::string(10, '0'), "3"},
        {Operation::Divide, std::string(29, '1'), "3", false, "", ""},
    };
    for (const Row& row : rows) {
        PreparedOperands prepared{};
        ASSERT_EQ(PrepareOperands(row.operation, FloatingFormat(), row.a.c_str(), row.b.c_str(), Kernels::Fitting, GetParam(), &prepared),
                  Condition::None);
        ASSERT_EQ(prepared.inWords, row.inWords) << row.a << " " << row.b;
        if (row.inWords) {
            EXPECT_EQ(Digits(prepared.a), row.wordA) << row.a << " " << row.b;
            EXPECT_EQ(Digits(prepared.b), row.wordB) << row.a << " " << row.b;
        }
    }
}

// A product on words takes its factors in base 10^16 as the reader gathered them where it
// keeps them (texts of 17 to 32 digits read in one 64-byte vector, on the Avx512 way), or as
// one such digit, where no zeros line them up and a factor is too long for a word; a
// quotient of 20 to 32 digits by the digit counts takes its dividend so, its zeros apart,
// where at most 16 zeros line it up and the divisor is one word.
TEST_P(EngineOperationsOnEachWay, PrepareOperandsKeepsReadOperandsInSixteens) {
    struct Row { Operation operation; std::string a, b; bool onBaseline, onAvx512; int32_t quotientDigits = 9; };
    const std::string digits30 = "123456789012345678901234567890";
    const Row rows[] = {
        {Operation::Multiply, digits30, "-" + digits30, false, true},
        {Operation::Multiply, "12.5", "98765432109876543210987.5", false, true},
        {Operation::Multiply, "1234567890123456.78", "-123456789012345678901234567890.12", false, true},
        {Operation::Multiply, "99999999999999999999999999999999", "99999999999999999999999999999999", false, true},
        // Lined up by zeros; a factor past 32 digits; factors of one word.
        {Operation::Multiply, "12.5", "98765432109876543210987.55", false, false},
        {Operation::Multiply, "999999999999999999999999999999999", "2", false, false},
        {Operation::Multiply, "1234567890123456789", "9876543210987654321", false, false},
        // Quotients of 20 and 32 digits by the counts, 10 zeros; a 30-digit dividend by 15
        // digits, 6 zeros; one of 16 digits and 16 zeros, held as one base-10^16 digit
        // wherever it was read.
        {Operation::Divide, "12345678901234567890", "1234567890", false, true},
        {Operation::Divide, "1234567890123456789012", "7", false, true},
        {Operation::Divide, "-54337949860018146936660.1593142", "-651096184577.996", false, true},
        {Operation::Divide, "1234567890123456", "1234567", true, true, 15},
        // Quotients of 19 and 33 digits by the counts; 17 zeros; a dividend of 22 digits
        // that the reader gathers in no lanes (its separators make it no clean text).
        {Operation::Divide, "1234567890123456789", "1234567890", false, false},
        {Operation::Divide, "12345678901234567890123", "7", false, false},
        {Operation::Divide, "1234567", "3", false, false, 16},
        {Operation::Divide, "1,234,567,890,123,456,789,012", "7", false, false},
    };
    // Each text at the start of a 64-byte line, so that the Avx512 reader takes it in one
    // vector wherever the heap would have put it (not where it would reach into the next page).
    alignas(64) char textA[64];
    alignas(64) char textB[64];
    for (const Row& row : rows) {
        NumberFormat format = FloatingFormat();
        format.quotientDigits = row.quotientDigits;
        std::snprintf(textA, sizeof textA, "%s", row.a.c_str());
        std::snprintf(textB, sizeof textB, "%s", row.b.c_str());
        PreparedOperands prepared{};
        ASSERT_EQ(PrepareOperands(row.operation, format, textA, textB, Kernels::Fitting, GetParam(), &prepared), Condition::None);
        ASSERT_TRUE(prepared.inWords) << row.a << " " << row.b;
        ASSERT_EQ(prepared.inSixteens, GetParam() == Instructions::Avx512 ? row.onAvx512 : row.onBaseline)
            << row.a << " " << row.b;
        if (!prepared.inSixteens) continue;
        const Wide a = Wide{prepared.sixteensA.high} * kTenToSixteen + prepared.sixteensA.low;
        if (row.operation == Operation::Divide) {
            EXPECT_TRUE(a * kWidePowersOfTen[static_cast<size_t>(prepared.zerosA)] == prepared.a) << row.a;
        } else {
            EXPECT_TRUE(a == prepared.a) << row.a;
            EXPECT_TRUE(Wide{prepared.sixteensB.high} * kTenToSixteen + prepared.sixteensB.low == prepared.b) << row.b;
        }
    }
}

TEST_P(EngineOperationsOnEachWay, PrepareOperandsRefusesOperandsThatDoNotFitOnceLinedUp) {
    const std::string digits2044(2044, '1');
    const std::string digits2045(2045, '1');
    NumberFormat fixed = FloatingFormat();
    fixed.fixedPlaces = 2045;
    PreparedOperands prepared{};
    EXPECT_EQ(PrepareOperands(Operation::Add, FloatingFormat(), digits2044.c_str(), "0.5", Kernels::Fitting, GetParam(), &prepared), Condition::None);
    EXPECT_EQ(PrepareOperands(Operation::Add, FloatingFormat(), digits2045.c_str(), "0.5", Kernels::Fitting, GetParam(), &prepared),
              Condition::InvalidOperand);
    EXPECT_EQ(PrepareOperands(Operation::Add, fixed, "1", "1", Kernels::Fitting, GetParam(), &prepared), Condition::InvalidOperand);
    NumberFormat longQuotient = FloatingFormat();
    longQuotient.quotientDigits = 2045;
    EXPECT_EQ(PrepareOperands(Operation::Divide, longQuotient, "1", "3", Kernels::Fitting, GetParam(), &prepared), Condition::InvalidOperand);
    longQuotient.quotientDigits = 2044;
    EXPECT_EQ(PrepareOperands(Operation::Divide, longQuotient, "1", "3", Kernels::Fitting, GetParam(), &prepared), Condition::None);
    EXPECT_EQ(PrepareOperands(Operation::Divide, longQuotient, "1", "0.3", Kernels::Fitting, GetParam(), &prepared), Condition::InvalidOperand);
}

std::string Finish(const std::string& digits, int32_t scale, bool quotient, bool inexact,
                   const NumberFormat& format, bool negative = false) {
    char out[kRegisterBytes];
    RawResult raw{digits.c_str(), static_cast<int32_t>(digits.size()), scale, negative, quotient, inexact};
    return FinishResult(raw, format, out) == Condition::None ? out : "TOO LONG";
}

TEST_F(EngineOperations, FinishRawResults) {
    struct Row { const char* raw; int32_t scale; bool quotient; bool inexact; const char* text; };
    for (Row row : {Row{"00123", 2, false, false, "1.23"}, Row{"5", 3, false, false, "0.005"},
                    Row{"000", 0, false, false, "0"}, Row{"", 0, false, false, "0"}, Row{"", 2, false, false, "0"},
                    Row{"00", 1, false, false, "0.0"}, Row{"1500", 2, false, false, "15"},
                    Row{"03333333333", 10, true, true, "0.333333333"},
                    Row{"01250000000", 10, true, false, "0.125"},
                    Row{"00100000000", 10, true, true, "0.010000000"},
                    Row{"099999999995", 10, true, false, "10"}, Row{"15", 1, true, false, "2"},
                    // Rounded up in one pass: the raise carries through nines into the
                    // integer part, into the "0" before the point, or stays in the fraction.
                    Row{"1295", 1, true, false, "130"}, Row{"0095", 2, true, false, "1"},
                    Row{"01995", 3, true, true, "2.00"}, Row{"012345", 3, true, true, "12.35"}}) {
        EXPECT_EQ(Finish(row.raw, row.scale, row.quotient, row.inexact, FloatingFormat()), row.text)
            << row.raw << " scale " << row.scale;
    }
}

TEST_F(EngineOperations, FinishInFixedModeGroupedAndSigned) {
    NumberFormat format = FloatingFormat();
    format.fixedPlaces = 3;
    EXPECT_EQ(Finish("05", 1, false, false, format, true), "-0.500");
    format.fixedPlaces = 2;
    EXPECT_EQ(Finish("9995", 3, false, false, format), "10.00");
    EXPECT_EQ(Finish("1", 3, false, false, format, true), "-0.00");
    EXPECT_EQ(Finish("12996", 3, false, false, format, true), "-13.00");
    EXPECT_EQ(Finish("0996", 3, false, false, format), "1.00");
    EXPECT_EQ(Finish("12345", 3, false, false, format), "12.35");
    format.groupThousands = true;
    EXPECT_EQ(Finish("999999995", 3, false, false, format), "1,000,000.00");
    format.fixedPlaces = kFloating;
    format.decimalChar = ',';
    format.thousandsChar = '.';
    EXPECT_EQ(Finish("1234567891", 3, false, false, format), "1.234.567,891");
}

TEST_F(EngineOperations, FinishRefusesATextTooLong) {
    NumberFormat grouped = FloatingFormat();
    grouped.groupThousands = true;
    // 1535 digits take 511 separators: 2046 characters; with a sign, or with 1536 digits,
    // the text is too long.
    EXPECT_EQ(Finish(std::string(1535, '7'), 0, false, false, grouped).size(), 2046u);
    EXPECT_EQ(Finish(std::string(1535, '7'), 0, false, false, grouped, true), "TOO LONG");
    EXPECT_EQ(Finish(std::string(1536, '7'), 0, false, false, grouped), "TOO LONG");
    // A raw result longer than a register finishes when what it shows fits: here the
    // trailing fraction zeros go.
    EXPECT_EQ(Finish(std::string(2046, '7') + "00", 2, false, false, FloatingFormat()), std::string(2046, '7'));
    EXPECT_EQ(Finish(std::string(2047, '7') + "00", 2, false, false, FloatingFormat()), "TOO LONG");
}

TEST_F(EngineOperations, AddAndSubtractMagnitudes) {
    struct Row { const char *a, *b, *sum, *difference; bool exchanged; };
    for (Row row : {Row{"007", "001", "008", "006", false}, Row{"999", "1", "1000", "998", false},
                    Row{"", "", "", "", false}, Row{"1", "100", "101", "099", true},
                    Row{"5", "5", "10", "0", false}, Row{"123456789012345678", "923456789012345679",
                                                         "1046913578024691357", "800000000000000001", true}}) {
        Put(0, row.a);
        Put(1, row.b);
        AddMagnitudes(0, 1, 2);
        EXPECT_EQ(Text(2), row.sum) << row.a << " + " << row.b;
        Put(0, row.a);
        Put(1, row.b);
        EXPECT_EQ(SubtractMagnitudes(0, 1, 2), row.exchanged) << row.a << " - " << row.b;
        EXPECT_EQ(Text(2), row.difference) << row.a << " - " << row.b;
    }
}

TEST_F(EngineOperations, NotLess) {
    struct Row { const char* x; const char* y; int32_t notLess; };
    for (Row row : {Row{"10", "3", 1}, Row{"3", "3", 1}, Row{"03", "3", 1}, Row{"2", "3", 0},
                    Row{"007", "10", 0}, Row{"", "0", 1}, Row{"", "1", 0}, Row{"100", "099", 1}}) {
        Put(6, row.x);
        Put(1, row.y);
        EXPECT_EQ(NotLess(6, 1), row.notLess) << row.x << " " << row.y;
    }
}

TEST_P(EngineOperationsOnEachWay, WordKernels) {
    // Sums and differences in sixteen digits, the largest of the largest operands too.
    const uint64_t largest = static_cast<uint64_t>(kWidePowersOfTen[kSumDigits]) - 1;
    AddWords(largest, largest, 2, GetParam());
    EXPECT_EQ(Text(2), "1" + std::string(14, '9') + "8");
    AddWords(7, 0, 2, GetParam());
    EXPECT_EQ(Text(2), Padded("7"));
    EXPECT_TRUE(SubtractWords(1, 100, 2, GetParam()));
    EXPECT_EQ(Text(2), Padded("99"));
    EXPECT_FALSE(SubtractWords(5, 5, 2, GetParam()));
    EXPECT_EQ(Text(2), Padded("0"));
    EXPECT_TRUE(SubtractWords(0, largest, 2, GetParam()));
    EXPECT_EQ(Text(2), Padded(std::string(15, '9')));
    ASSERT_EQ(DivideWords(22, 7, 2, GetParam()), Condition::None);
    EXPECT_EQ(Text(2), Padded("3"));
    EXPECT_EQ(workArea->inexact, 1);
    // A quotient of two words by a divisor of one, then divisors of two words.
    ASSERT_EQ(DivideWords(kWidePowersOfTen[38] - 1, 9, 2, GetParam()), Condition::None);
    EXPECT_EQ(Text(2), std::string(38, '1'));
    EXPECT_EQ(workArea->inexact, 0);
    ASSERT_EQ(DivideWords(kWidePowersOfTen[38] - 1, 7, 2, GetParam()), Condition::None);
    EXPECT_EQ(Text(2), Digits((kWidePowersOfTen[38] - 1) / 7));
    EXPECT_EQ(workArea->inexact, 1);
    ASSERT_EQ(DivideWords(kWidePowersOfTen[37], kWidePowersOfTen[20], 2, GetParam()), Condition::None);
    EXPECT_EQ(Text(2), Padded("1" + std::string(17, '0')));
    EXPECT_EQ(workArea->inexact, 0);
    ASSERT_EQ(DivideWords(kWidePowersOfTen[37] + 1, kWidePowersOfTen[20], 2, GetParam()), Condition::None);
    EXPECT_EQ(workArea->inexact, 1);
    Put(2, "untouched");
    EXPECT_EQ(DivideWords(1, 0, 2, GetParam()), Condition::DivisionByZero);
    EXPECT_EQ(Text(2), "untouched");
    // Each width of a quotient on both sides of its limit, a low half with leading zeros too.
    for (int digits : {1, 15, 16, 17, 19, 20, 31, 32, 33, 37, 38}) {
        for (Wide value : {kWidePowersOfTen[digits - 1], kWidePowersOfTen[digits] - 1, kWidePowersOfTen[digits - 1] + 7}) {
            ASSERT_EQ(DivideWords(value, 1, 2, GetParam()), Condition::None);
            EXPECT_EQ(Text(2), Padded(Digits(value))) << digits;
        }
    }
}

class WordQuotients : public EachWay {
protected:
    // DivideSixteens(a, zeros, b) against the division of the whole dividend a * 10^zeros:
    // the quotient at the width of its digits that WriteWideDigits would take, and inexact;
    // nothing written for a quotient of 10^32 or more.
    void ExpectAgrees(Sixteens a, int32_t zeros, uint64_t b) {
        const Wide dividend = (Wide{a.high} * kTenToSixteen + a.low) * kWidePowersOfTen[static_cast<size_t>(zeros)];
        const std::string what = Digits(dividend) + " / " + Digits(b);
        const bool written = dividend / b < kWidePowersOfTen[32];
        Put(2, "untouched");
        workArea->inexact = 7;
        ASSERT_EQ(DivideSixteens(a, zeros, b, 2, GetParam()), written) << what;
        if (!written) {
            EXPECT_EQ(Text(2), "untouched") << what;
            EXPECT_EQ(workArea->inexact, 7) << what;
            return;
        }
        EXPECT_EQ(Text(2), Padded(Digits(dividend / b))) << what;
        EXPECT_EQ(workArea->inexact, dividend % b == 0 ? 0 : 1) << what;
    }
};

// The zeros move digits of a.low across the base-10^16 split by a division by a power of
// ten: every count of zeros, with a.low at and around the powers that division meets; the
// quotient on both sides of 10^16 and of 10^32 (past which DivideWords divides it).
TEST_P(WordQuotients, OfDividendsInSixteens) {
    const uint64_t lastDigit = kTenToSixteen - 1;
    for (int32_t zeros = 0; zeros <= 16; ++zeros) {
        const auto power = static_cast<uint64_t>(kWidePowersOfTen[static_cast<size_t>(16 - zeros)]);
        // a * 10^zeros stays under 10^38.
        const uint64_t high = zeros <= 6 ? lastDigit : static_cast<uint64_t>(kWidePowersOfTen[static_cast<size_t>(22 - zeros)]) - 1;
        for (uint64_t low : {uint64_t{0}, uint64_t{1}, lastDigit, power - 1, power % kTenToSixteen, 7 * power % kTenToSixteen,
                             (7 * power - 1) % kTenToSixteen}) {
            for (uint64_t b : {uint64_t{1}, uint64_t{7}, kTenToSixteen - 1, kTenToSixteen, kTenToNineteen - 1, ~uint64_t{0}}) {
                ExpectAgrees({0, low}, zeros, b);
                ExpectAgrees({high, low}, zeros, b);
            }
        }
    }
    // Quotients just under and at 10^16, and just under and at 10^32.
    ExpectAgrees({0, lastDigit}, 4, 10000);
    ExpectAgrees({1, 0}, 4, 10000);
    ExpectAgrees({2999999999999999, lastDigit}, 1, 3);
    ExpectAgrees({3000000000000000, 0}, 1, 3);
    Put(2, "untouched");
    EXPECT_FALSE(DivideSixteens({1, 2}, 3, 0, 2, GetParam()));
    EXPECT_EQ(Text(2), "untouched");
    std::mt19937_64 rng(20261216);
    auto below = [&rng](int digits) { return static_cast<uint64_t>(rng() % static_cast<uint64_t>(kWidePowersOfTen[static_cast<size_t>(digits)])); };
    for (int i = 0; i < 20000; ++i) {
        const auto zeros = static_cast<int32_t>(rng() % 17);
        const int highDigits = std::min(16, 22 - zeros);
        const uint64_t high = below(1 + static_cast<int>(rng() % static_cast<uint64_t>(highDigits)));
        ExpectAgrees({high, below(16)}, zeros, 1 + below(1 + static_cast<int>(rng() % 19)));
    }
}

TEST_P(EngineOperationsOnEachWay, MultiplyMagnitudes) {
    struct Row { const char *a, *b, *product; };
    for (Row row : {Row{"12", "34", "0408"}, Row{"150", "225", "033750"}, Row{"0", "0", "00"},
                    Row{"", "5", "0"}, Row{"", "", ""}, Row{"999", "9", "8991"},
                    Row{"123456789012", "000987654321098", "000121932631136585886175176"}}) {
        Put(0, row.a);
        Put(1, row.b);
        char product[kProductCapacity];
        int32_t width = MultiplyMagnitudes(0, 1, product, GetParam());
        EXPECT_EQ(std::string(product, static_cast<size_t>(width)), row.product) << row.a << " * " << row.b;
        EXPECT_EQ(Text(0), row.a);
        EXPECT_EQ(Text(1), row.b);
    }
    // The longest product is longer than a register.
    Put(0, std::string(2046, '9'));
    Put(1, std::string(2046, '9'));
    char product[kProductCapacity];
    ASSERT_EQ(MultiplyMagnitudes(0, 1, product, GetParam()), 4092);
    EXPECT_EQ(std::string(product, 4092), std::string(2045, '9') + "8" + std::string(2045, '0') + "1");
}

TEST_P(EngineOperationsOnEachWay, DivideMagnitudes) {
    struct Row { std::string dividend; int32_t zeros; std::string divisor; int32_t leastDigits; std::string quotient; int32_t inexact; };
    const Row rows[] = {
        // The quotient's leading zeros go, but for leastDigits and those of its top limb
        // (and never past the dividend's length).
        {"1" + std::string(10, '0'), 0, "3", 11, "03333333333", 1},
        {"1" + std::string(10, '0'), 0, "3", 0, "03333333333", 1},
        {"1", 10, "3", 10, "03333333333", 1},
        {"22", 10, "7", 0, "031428571428", 1},
        {"125", 8, "100", 2, "00125000000", 0},
        {"1", 10, "30000000000", 11, "00000000000", 1},
        {"1", 10, "30000000000", 0, "", 1},
        {"0000", 30, "7", 3, "000", 0},
        {"", 5, "7", 2, "00", 0},
        // 10^60 / (10^40 - 1) = 10^20, remainder 10^20, by a three-limb divisor: whole limbs
        // of zeros and a part of one, or all written.
        {"1", 60, std::string(40, '9'), 61, std::string(40, '0') + "1" + std::string(20, '0'), 1},
        {"1", 60, std::string(40, '9'), 1, std::string(15, '0') + "1" + std::string(20, '0'), 1},
        {"1" + std::string(60, '0'), 0, std::string(40, '9'), 1, std::string(15, '0') + "1" + std::string(20, '0'), 1},
        {"1", 60, std::string(40, '9'), 40, std::string(19, '0') + "1" + std::string(20, '0'), 1},
        {"123456789", 37, "123456789", 30, std::string(8, '0') + "1" + std::string(37, '0'), 0},
    };
    for (const Row& row : rows) {
        Put(0, row.dividend);
        Put(1, row.divisor);
        ASSERT_EQ(DivideMagnitudes(0, row.zeros, 1, 2, row.leastDigits, GetParam()), Condition::None);
        EXPECT_EQ(Text(2), row.quotient) << row.dividend << " + " << row.zeros << " zeros / " << row.divisor;
        EXPECT_EQ(workArea->inexact, row.inexact) << row.dividend << " / " << row.divisor;
        EXPECT_EQ(Text(0), row.dividend);
    }
    // A divisor register that holds zero ends the division at once, whatever the caller
    // tested before.
    for (const char* zero : {"", "0", "0000000000000000000000"}) {
        Put(0, "123456789");
        Put(1, zero);
        Put(2, "untouched");
        EXPECT_EQ(DivideMagnitudes(0, 3, 1, 2, 4, GetParam()), Condition::DivisionByZero) << zero;
        EXPECT_EQ(Text(2), "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EngineOperationsOnEachWay, ::testing::ValuesIn(kEveryWay), WayParameterName);
INSTANTIATE_TEST_SUITE_P(Ways, WordQuotients, ::testing::ValuesIn(kEveryWay), WayParameterName);

}  // namespace
}  // namespace grox::test
