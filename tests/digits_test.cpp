// The digit writers on each way: one table of results at each width a writer writes, with
// the digits it must leave, run on every way; and the sixteen-digit writers of the Avx512 way
// (in 512- and in 256-bit vectors) held to the baseline one at every value of each half of
// eight digits.
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/digits.h"
#include "engine_support.h"

namespace grox::test {
namespace {

// The writers of whole raw results.
enum class Writer { Word, Wide, Sixteens, SixtyFour, SeventySix };

struct WriterRow {
    Writer writer;
    std::string digits;  // the value, without leading zeros
    int32_t width;       // the digits the writer writes: the value with leading zeros to it
};

void PrintTo(const WriterRow& row, std::ostream* out) { *out << row.digits << " in " << row.width; }

// The value of digits as `count` words of `wordDigits` digits each, the top one first.
std::vector<uint64_t> Words(const std::string& digits, size_t count, size_t wordDigits) {
    const std::string padded = std::string(count * wordDigits - digits.size(), '0') + digits;
    std::vector<uint64_t> words;
    for (size_t k = 0; k < count; ++k) words.push_back(Low(ValueOf(padded.substr(k * wordDigits, wordDigits))));
    return words;
}

// What the row's writer leaves on `way`.
std::string Written(const WriterRow& row, Instructions way) {
    char out[80];
    std::memset(out, '#', sizeof out);
    int32_t length = 0;
    switch (row.writer) {
        case Writer::Word:
            WriteWordDigits(out, Low(ValueOf(row.digits)), way);
            length = kSixteenDigits;
            break;
        case Writer::Wide:
            length = WriteWideDigits(ValueOf(row.digits), out, way);
            break;
        case Writer::Sixteens: {
            const std::vector<uint64_t> words = Words(row.digits, 2, 16);
            length = WriteSixteensDigits({words[0], words[1]}, out, way);
            break;
        }
        case Writer::SixtyFour: {
            const std::vector<uint64_t> words = Words(row.digits, 4, 16);
            WriteSixtyFourDigits(out, words[0], words[1], words[2], words[3], way);
            length = 64;
            break;
        }
        case Writer::SeventySix: {
            const std::vector<uint64_t> words = Words(row.digits, 4, 19);
            WriteSeventySixDigits(out, words[0], words[1], words[2], words[3], way);
            length = 76;
            break;
        }
    }
    // Nothing past the width.
    EXPECT_EQ(out[length], '#');
    return std::string(out, static_cast<size_t>(length));
}

std::string Nines(size_t n) { return std::string(n, '9'); }
std::string Power(size_t n) { return "1" + std::string(n, '0'); }

const WriterRow kWriterRows[] = {
    // One word: the first digit's lane at the top of its range (69,999,999), each half of
    // eight full and empty.
    {Writer::Word, "0", 16},
    {Writer::Word, "7", 16},
    {Writer::Word, "69999999", 16},
    {Writer::Word, "100000000", 16},
    {Writer::Word, "6999999969999999", 16},
    {Writer::Word, "1234567890123456", 16},
    {Writer::Word, Nines(16), 16},
    // A Wide: 16, 32 or 38 digits, the fewest that hold it, on both sides of each; a word
    // of 2^64 - 1 and 2^64.
    {Writer::Wide, "0", 16},
    {Writer::Wide, Nines(16), 16},
    {Writer::Wide, Power(16), 32},
    {Writer::Wide, "18446744073709551615", 32},
    {Writer::Wide, "18446744073709551616", 32},
    {Writer::Wide, Nines(32), 32},
    {Writer::Wide, Power(32), 38},
    {Writer::Wide, "69999999699999996999999969999999699999", 38},
    {Writer::Wide, Nines(38), 38},
    // Two digits of base 10^16: 16 or 32 digits.
    {Writer::Sixteens, "0", 16},
    {Writer::Sixteens, Nines(16), 16},
    {Writer::Sixteens, Power(16), 32},
    {Writer::Sixteens, "12345678901234567890123456789012", 32},
    {Writer::Sixteens, Nines(32), 32},
    // Four digits of base 10^16 and of base 10^19.
    {Writer::SixtyFour, "0", 64},
    {Writer::SixtyFour, Power(15) + "0000000000000007" + "6999999969999999" + std::string(16, '0'), 64},
    {Writer::SixtyFour, Nines(64), 64},
    {Writer::SeventySix, "0", 76},
    {Writer::SeventySix, "1234567890123456789" + std::string(19, '0') + "0999999999999999999" + std::string(18, '0') + "7", 76},
    {Writer::SeventySix, Nines(76), 76},
};

class DigitWriters : public ::testing::TestWithParam<std::tuple<WriterRow, Instructions>> {
protected:
    void SetUp() override {
        const Instructions way = std::get<1>(GetParam());
        if (!ProcessorRuns(way)) GTEST_SKIP() << LackedWay(way);
    }
};

TEST_P(DigitWriters, WriteTheValueAtTheirWidth) {
    const auto& [row, way] = GetParam();
    ASSERT_LE(row.digits.size(), static_cast<size_t>(row.width));
    EXPECT_EQ(Written(row, way), std::string(static_cast<size_t>(row.width) - row.digits.size(), '0') + row.digits);
}

// "Wide_3_Avx512": the writer, the row's place among all rows, the way.
std::string RowAndWayName(const ::testing::TestParamInfo<DigitWriters::ParamType>& info) {
    static const char* const kWriterNames[] = {"Word", "Wide", "Sixteens", "SixtyFour", "SeventySix"};
    const auto& [row, way] = info.param;
    return std::string(kWriterNames[static_cast<int>(row.writer)]) + "_" + std::to_string(info.index / std::size(kEveryWay)) +
           "_" + WayName(way);
}

INSTANTIATE_TEST_SUITE_P(WidthsAndWays, DigitWriters,
                         ::testing::Combine(::testing::ValuesIn(kWriterRows), ::testing::ValuesIn(kEveryWay)),
                         RowAndWayName);

// Each value of eight digits once as the high half and once as the low, the other half
// running through the values in another order: the Avx512 way's sixteen-digit writers, in
// 512-bit vectors (WriteSixteenDigitsAvx512) and in 256-bit ones (WriteWordDigits on
// Avx512), against the baseline writer.
TEST(SixteenDigits, Avx512WritersAgreeWithTheBaselineAtEveryHalf) {
    if (!ProcessorRuns(Instructions::Avx512)) GTEST_SKIP() << LackedWay(Instructions::Avx512);
    for (uint64_t half = 0; half < kTenToEight; ++half) {
        const uint64_t value = half * kTenToEight + (half * 7919 + 13) % kTenToEight;
        char expected[16];
        char written[16];
        char inHalves[16];
        WriteSixteenDigitsBaseline(expected, value);
        WriteSixteenDigitsAvx512(written, value);
        WriteWordDigits(inHalves, value, Instructions::Avx512);
        ASSERT_EQ(std::memcmp(expected, written, sizeof written), 0) << value;
        ASSERT_EQ(std::memcmp(expected, inHalves, sizeof inHalves), 0) << value;
    }
}

}  // namespace
}  // namespace grox::test
