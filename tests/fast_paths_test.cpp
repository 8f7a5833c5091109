// The engine's fast paths against the plain rules they stand in for: every way of reading
// an operand (the plain reader, its early end, its runs of sixteen digits and its value
// read back for long texts of few digits; the vector readers of both instruction sets)
// against a reader that takes one character at a time; the finisher's one-pass writing
// against its general writing, which grouping selects.
#include <algorithm>
#include <random>
#include <string>

#include "engine/digits.h"
#include "engine/finish.h"
#include "engine/operand.h"
#include "engine/processor.h"
#include "engine_support.h"

namespace grox::test {
namespace {

// What ReadOperand keeps of a text, read the plain way: character by character.
struct Reading {
    bool accepted = true;
    std::string digits;
    int32_t fraction = 0;
    int32_t negative = 0;
};

Reading Refused() {
    Reading refused;
    refused.accepted = false;
    return refused;
}

Reading ReadByCharacters(const std::string& text, char decimal) {
    Reading reading;
    bool point = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            reading.digits += ch;
            if (point) ++reading.fraction;
        } else if (ch == '-') {
            if (!reading.digits.empty() || reading.negative || point) return Refused();
            reading.negative = 1;
        } else if (ch == decimal) {
            if (point) return Refused();
            point = true;
        }
    }
    size_t kept = reading.digits.size() + static_cast<size_t>(reading.negative) + (point ? 1 : 0);
    if (text.size() > static_cast<size_t>(kRegisterCapacity) || kept > static_cast<size_t>(kTextLimit)) {
        return Refused();
    }
    return reading;
}

// Each way of reading an operand: the plain reader, which the vector readers are held to,
// and ReadOperand on each instruction set.
enum class ReadingWay { Plain, Baseline, Avx512 };

class ReaderWays : public EngineTest, public ::testing::WithParamInterface<ReadingWay> {
protected:
    void SetUp() override {
        if (GetParam() == ReadingWay::Avx512 && !ProcessorRuns(Instructions::Avx512)) {
            GTEST_SKIP() << LackedWay(Instructions::Avx512);
        }
        EngineTest::SetUp();
    }
    static void ExpectReadAsByCharacters(const std::string& text, char decimal);
};

Condition ReadOn(ReadingWay way, const char* text, char decimal, int32_t valueDigits, Operand* operand) {
    switch (way) {
        case ReadingWay::Plain: return ReadAnyText(text, decimal, 0, valueDigits, operand);
        case ReadingWay::Baseline: return ReadOperand(text, decimal, 0, valueDigits, operand, Instructions::Baseline);
        case ReadingWay::Avx512: return ReadOperand(text, decimal, 0, valueDigits, operand, Instructions::Avx512);
    }
    return Condition::InvalidOperand;
}

// Asked for the value of as many digits as the word kernels of a product take, of a sum,
// and of none.
void ReaderWays::ExpectReadAsByCharacters(const std::string& text, char decimal) {
    Reading expected = ReadByCharacters(text, decimal);
    for (int32_t valueDigits : {kWideDigits, 15, 0}) {
        // Lanes that no reading has: a reader that left them would show.
        Operand operand{};
        operand.hasSixteens = true;
        operand.sixteens = {kTenToSixteen, kTenToSixteen};
        Condition read = ReadOn(GetParam(), text.c_str(), decimal, valueDigits, &operand);
        ASSERT_EQ(read == Condition::None, expected.accepted) << text;
        if (!expected.accepted) continue;
        EXPECT_EQ(Text(0), expected.digits) << text << " " << valueDigits;
        EXPECT_EQ(operand.digits, static_cast<int32_t>(expected.digits.size())) << text;
        EXPECT_EQ(operand.fraction, expected.fraction) << text;
        EXPECT_EQ(operand.negative, expected.negative) << text;
        if (operand.digits <= valueDigits) {
            EXPECT_TRUE(operand.value == ValueOf(expected.digits)) << text;
        }
        // Lanes, where the reader keeps them, are the same value.
        if (operand.hasSixteens) {
            EXPECT_TRUE(GetParam() == ReadingWay::Avx512 && operand.digits <= std::min(valueDigits, 32)) << text;
            EXPECT_TRUE(operand.sixteens.high < kTenToSixteen && operand.sixteens.low < kTenToSixteen) << text;
            EXPECT_TRUE(Wide{operand.sixteens.high} * kTenToSixteen + operand.sixteens.low == ValueOf(expected.digits))
                << text;
        }
    }
}

TEST_P(ReaderWays, AgreeWithOneCharacterAtATime) {
    // Every length around the first eight characters, the runs of sixteen and eight, and the
    // longest text whose value is gathered while reading, with the sign, the decimal
    // character or an ignored character at every place.
    for (int n = 0; n <= 70; ++n) {
        std::string digits;
        for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + (k * 7 + 3) % 10);
        ExpectReadAsByCharacters(digits, '.');
        ExpectReadAsByCharacters("-" + digits, '.');
        for (int at = 0; at <= n; ++at) {
            for (const char* inserted : {".", " ", "-", ",", ".."}) {
                ExpectReadAsByCharacters(digits.substr(0, at) + inserted + digits.substr(at), '.');
            }
        }
    }
    // Long texts that keep few digits: their value is read back from the register.
    for (int n = 1; n <= kWideDigits + 1; ++n) {
        std::string spaced;
        for (int k = 0; k < n; ++k) spaced += std::string(k % 3 == 0 ? "," : "") + static_cast<char>('1' + k % 9);
        ExpectReadAsByCharacters("$ " + spaced + std::string(40, ' '), '.');
        ExpectReadAsByCharacters(std::string(45, ' ') + "-" + spaced.substr(0, spaced.size() / 2) + "." + spaced.substr(spaced.size() / 2), '.');
    }
    // Long clean texts, and long texts that are not clean in a later place.
    std::mt19937 lengths(29);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string text(60 + lengths() % 240, '0');
        for (char& ch : text) ch = static_cast<char>('0' + lengths() % 10);
        if (trial % 3 == 0) text[lengths() % text.size()] = '.';
        if (trial % 4 == 0) text[0] = '-';
        if (trial % 5 == 0) text[lengths() % text.size()] = "-. x"[lengths() % 4];
        ExpectReadAsByCharacters(text, '.');
    }
    // Random texts over the characters the reader tells apart.
    std::mt19937 random(17);
    const std::string alphabet = "0123456789012345678901234567890123456789-., x";
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text(random() % 120, ' ');
        for (char& ch : text) ch = alphabet[random() % alphabet.size()];
        ExpectReadAsByCharacters(text, trial % 2 ? '.' : ',');
    }
}

TEST_P(ReaderWays, HoldTheLimitsInRunsOfSixteen) {
    ExpectReadAsByCharacters(std::string(kTextLimit, '7'), '.');
    ExpectReadAsByCharacters(std::string(kTextLimit + 1, '7'), '.');
    ExpectReadAsByCharacters("-" + std::string(kTextLimit - 1, '7'), '.');
    ExpectReadAsByCharacters(std::string(kTextLimit - 2, '7') + ".5", '.');
    ExpectReadAsByCharacters(std::string(kRegisterCapacity - 1, '7') + " ", '.');
}

INSTANTIATE_TEST_SUITE_P(Ways, ReaderWays, ::testing::Values(ReadingWay::Plain, ReadingWay::Baseline, ReadingWay::Avx512),
                         [](const ::testing::TestParamInfo<ReadingWay>& each) {
                             return each.param == ReadingWay::Plain ? "Plain" : each.param == ReadingWay::Baseline ? "Baseline" : "Avx512";
                         });

class FastPaths : public EngineTest {};

std::string Finished(const RawResult& raw, const NumberFormat& format) {
    char out[kRegisterBytes];
    return FinishResult(raw, format, out) == Condition::None ? out : "TOO LONG";
}

std::string WithoutGroups(std::string text) {
    std::erase(text, ',');
    return text;
}

TEST_F(FastPaths, GroupingOnlySpreadsTheIntegerDigits) {
    // Ungrouped results are written by the finisher's inline road, grouped ones by its
    // general one, which then spreads the integer digits into groups. Taking the groups
    // out must give the same text, for every kind of raw result, with its integer and
    // fraction digits copied in every way, from a byte at a time to a library call.
    std::mt19937 random(23);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string digits(random() % 150, '0');
        for (char& ch : digits) ch = static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10));
        const auto scale = static_cast<int32_t>(random() % (digits.size() + 3));
        const bool quotient = random() % 2 == 0 && scale > 0;
        RawResult raw{digits.c_str(), static_cast<int32_t>(digits.size()), scale, random() % 2 == 0, quotient,
                      quotient && random() % 2 == 0};
        NumberFormat format = FloatingFormat();
        if (random() % 2 == 0) format.fixedPlaces = static_cast<int32_t>(random() % 8);
        const std::string plain = Finished(raw, format);
        format.groupThousands = true;
        EXPECT_EQ(plain, WithoutGroups(Finished(raw, format))) << digits << " scale " << scale;
    }
}

}  // namespace
}  // namespace grox::test
