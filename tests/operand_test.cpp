// The operand reader: what each text leaves in its register and its description, and
// every text it refuses.
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "engine/operand.h"
#include "engine_support.h"

namespace grox::test {
namespace {

// Every reading test runs on each instruction set the reader may use.
class OperandReading : public EngineTest, public ::testing::WithParamInterface<Instructions> {
protected:
    void SetUp() override {
        if (GetParam() == Instructions::Avx512 && !ProcessorRuns(Instructions::Avx512)) {
            GTEST_SKIP() << "this processor has no AVX-512 byte instructions";
        }
        EngineTest::SetUp();
    }
};

std::string Repeat(char ch, int n) { return std::string(static_cast<size_t>(n), ch); }

TEST_P(OperandReading, KeepsDigitsSignAndFraction) {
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
        ASSERT_EQ(ReadOperand(row.text.c_str(), row.decimal, 0, kWideDigits, &operand, GetParam()), Condition::None) << row.text;
        EXPECT_EQ(Text(0), row.digits) << row.text;
        EXPECT_EQ(operand.digits, static_cast<int32_t>(row.digits.size())) << row.text;
        EXPECT_EQ(operand.fraction, row.fraction) << row.text;
        EXPECT_EQ(operand.negative, row.negative) << row.text;
    }
}

TEST_P(OperandReading, ValueOfShortDigitsAtEveryLength) {
    // 38 digits always fit 128 bits; every length up to there, in words and in tails.
    std::string digits;
    Wide expected = 0;
    for (int n = 1; n <= kWideDigits; ++n) {
        char digit = static_cast<char>('0' + (n * 7) % 10);
        digits += digit;
        expected = expected * 10 + static_cast<unsigned>(digit - '0');
        for (const std::string& text : {digits, "-" + digits, digits.substr(0, 1) + "." + digits.substr(1)}) {
            Operand operand{};
            ASSERT_EQ(ReadOperand(text.c_str(), '.', 1, kWideDigits, &operand, GetParam()), Condition::None);
            EXPECT_TRUE(operand.value == expected) << text;
        }
    }
    Operand largest{};
    std::string nines = Repeat('9', kWideDigits);
    ASSERT_EQ(ReadOperand(nines.c_str(), '.', 1, kWideDigits, &largest, GetParam()), Condition::None);
    EXPECT_TRUE(largest.value == kWidePowersOfTen[kWideDigits] - 1);
}

TEST_P(OperandReading, RefusesWhatIsNotANumber) {
    for (const char* text : {"5-", "1-2", "--5", "1.2.3", "1..", "1e-3", "-1-", "..5", ".-5", "1.-"}) {
        Operand operand{};
        EXPECT_EQ(ReadOperand(text, '.', 0, kWideDigits, &operand, GetParam()), Condition::InvalidOperand) << text;
    }
}

TEST_P(OperandReading, RefusesWhatDoesNotFit) {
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
        {Repeat('1', 3000), false},                // digits counted past a register stop there
        {Repeat('1', 2100) + ".5", false},
    };
    for (const Row& row : rows) {
        Operand operand{};
        Condition read = ReadOperand(row.text.c_str(), '.', 0, kWideDigits, &operand, GetParam());
        EXPECT_EQ(read == Condition::None, row.fits) << row.text.size() << " bytes";
        if (row.fits) {
            EXPECT_LE(RegLength(0), kTextLimit);
        }
    }
}

// Two pages, of which the second can be neither read nor written: a text placed to end in
// the first shows whether the reader looks past its terminator into the next page.
class PageEnd {
public:
    static constexpr size_t kPage = 4096;
    PageEnd() {
#ifdef _WIN32
        pages_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        guarded_ = pages_ != nullptr && VirtualProtect(pages_ + kPage, kPage, PAGE_NOACCESS, &old);
#else
        void* pages = mmap(nullptr, 2 * kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        pages_ = pages == MAP_FAILED ? nullptr : static_cast<char*>(pages);
        guarded_ = pages_ != nullptr && mprotect(pages_ + kPage, kPage, PROT_NONE) == 0;
#endif
    }
    ~PageEnd() {
#ifdef _WIN32
        if (pages_ != nullptr) VirtualFree(pages_, 0, MEM_RELEASE);
#else
        if (pages_ != nullptr) munmap(pages_, 2 * kPage);
#endif
    }
    bool Guarded() const { return guarded_; }
    char filler = '7';
    // text, zero-terminated, with `gap` bytes between its terminator and the guarded page;
    // the bytes before it and in the gap are `filler` (digits unless a test says), which
    // the reader must not take.
    const char* Place(const std::string& text, size_t gap) {
        std::memset(pages_, filler, kPage);
        char* at = pages_ + kPage - gap - text.size() - 1;
        std::memcpy(at, text.c_str(), text.size() + 1);
        return at;
    }
    // text at `offset` bytes from the start of the first page, far from the guarded one.
    const char* PlaceAtStart(const std::string& text, size_t offset) {
        std::memset(pages_, filler, kPage);
        std::memcpy(pages_ + offset, text.c_str(), text.size() + 1);
        return pages_ + offset;
    }

private:
    char* pages_ = nullptr;
    bool guarded_ = false;
};

// What the reader made of a text: its condition, and when it accepts, the register and the
// description.
struct Reading {
    Condition condition;
    std::string digits;
    int32_t fraction = 0;
    int32_t negative = 0;
    Wide value = 0;
    bool operator==(const Reading&) const = default;
};

Reading Read(const char* text, char decimal, Instructions instructions) {
    Operand operand{};
    Reading reading{ReadOperand(text, decimal, 0, kWideDigits, &operand, instructions), "", 0, 0, 0};
    if (reading.condition != Condition::None) return reading;
    reading.digits.assign(RegText(0), static_cast<size_t>(RegLength(0)));
    EXPECT_EQ(std::strlen(RegText(0)), reading.digits.size()) << text;
    EXPECT_EQ(operand.digits, RegLength(0)) << text;
    reading.fraction = operand.fraction;
    reading.negative = operand.negative;
    if (operand.digits <= kWideDigits) reading.value = operand.value;
    return reading;
}

std::string Digits(size_t n) {
    std::string digits;
    for (size_t k = 0; k < n; ++k) digits += static_cast<char>('0' + (k * 7 + 3) % 10);
    return digits;
}

// Every text read where it ends 0 to 48 bytes before a page that cannot be read, and at
// the start of a page with every offset in a block of sixteen, must read as `expected`.
void ExpectReadAnywhere(PageEnd& pages, const std::string& text, char decimal, Instructions instructions,
                        const Reading& expected) {
    for (size_t gap = 0; gap <= 48; ++gap) {
        ASSERT_EQ(Read(pages.Place(text, gap), decimal, instructions), expected) << "\"" << text << "\" ending " << gap << " bytes before a page";
    }
    for (size_t offset = 0; offset < 16; ++offset) {
        ASSERT_EQ(Read(pages.PlaceAtStart(text, offset), decimal, instructions), expected) << "\"" << text << "\" at offset " << offset;
    }
}

TEST_P(OperandReading, CleanTextsReadAlikeWhereverTheyEnd) {
    // Every length up to 67 characters, with and without a sign, with the decimal character
    // at every place or none: short texts, whose bytes are read sixteen at a time past their
    // terminator, middle-sized ones and their values, and those around the 64 bytes read at
    // once with the widest instructions, near a page that cannot be read.
    PageEnd pages;
    ASSERT_TRUE(pages.Guarded());
    for (size_t n = 0; n <= 66; ++n) {
        // Mixed digits, and nines, the largest value of each length.
        for (const std::string& digits : {Digits(n), std::string(n, '9')}) {
            for (const std::string sign : {"", "-"}) {
                for (size_t point = 0; point <= n + 1; ++point) {
                    const bool hasPoint = point <= n;
                    const std::string text = sign + (hasPoint ? digits.substr(0, point) + "." + digits.substr(point) : digits);
                    if (text.size() > 67) continue;
                    const Reading expected{Condition::None, digits, hasPoint ? static_cast<int32_t>(n - point) : 0,
                                           sign.empty() ? 0 : 1, n <= static_cast<size_t>(kWideDigits) ? ValueOf(digits) : 0};
                    ExpectReadAnywhere(pages, text, '.', GetParam(), expected);
                }
            }
        }
    }
    // A decimal character other than "." and one that is no ASCII character.
    ExpectReadAnywhere(pages, "-12,5", ',', GetParam(), Reading{Condition::None, "125", 1, 1, 125});
    ExpectReadAnywhere(pages, "12\xB7" "5", '\xB7', GetParam(), Reading{Condition::None, "125", 1, 0, 125});
}

TEST_P(OperandReading, LongCleanTextsReadAlikeWhereverTheyStart) {
    // Clean texts past 64 bytes, which the widest instructions read a 64-byte aligned block
    // at a time: lengths around whole blocks up to the longest kept, with and without a
    // sign, the decimal character in the first, a middle or the last block and at block
    // edges, starting at every place in a block and ending at several distances from a page
    // that cannot be read. None may take the bytes around each text.
    PageEnd pages;
    ASSERT_TRUE(pages.Guarded());
    // Register 1 follows register 0 in the work area: no reading may write into it.
    Put(1, "untouched");
    const size_t none = ~size_t{0};
    for (size_t n : {64, 65, 100, 127, 128, 129, 191, 192, 193, 500, kTextLimit - 1, kTextLimit}) {
        const std::string digits = Digits(n);
        for (size_t point : {none, size_t{0}, size_t{1}, size_t{62}, size_t{63}, size_t{64}, size_t{65}, n / 2, n - 1, n}) {
            if (point != none && point > n) continue;
            for (const std::string sign : {"", "-"}) {
                const bool hasPoint = point != none;
                const std::string text = sign + (hasPoint ? digits.substr(0, point) + "." + digits.substr(point) : digits);
                const Reading expected = text.size() > static_cast<size_t>(kTextLimit)
                                             ? Reading{Condition::InvalidOperand, "", 0, 0, 0}
                                             : Reading{Condition::None, digits, hasPoint ? static_cast<int32_t>(n - point) : 0,
                                                       sign.empty() ? 0 : 1, 0};
                // Bytes before the text in its first block of every kind the reader tells
                // apart: a digit, a terminator, a decimal character and a sign.
                for (char filler : {'7', '\0', '.', '-'}) {
                    pages.filler = filler;
                    for (size_t offset = 0; offset < 64; ++offset) {
                        ASSERT_EQ(Read(pages.PlaceAtStart(text, offset), '.', GetParam()), expected) << n << " digits, point " << point << sign << ", offset " << offset << ", after " << static_cast<int>(filler);
                    }
                }
                pages.filler = '7';
                for (size_t gap : {0, 1, 15, 16, 17, 47, 48, 63, 64, 65}) {
                    ASSERT_EQ(Read(pages.Place(text, gap), '.', GetParam()), expected) << n << " digits, point " << point << sign << ", gap " << gap;
                }
            }
        }
    }
    // More digits than a text keeps, and texts that are not clean only in a later block.
    struct Row { std::string text; Reading expected; };
    const Row rows[] = {
        {Digits(kTextLimit + 1), {Condition::InvalidOperand, "", 0, 0, 0}},
        {Digits(kTextLimit - 1) + ".5", {Condition::InvalidOperand, "", 0, 0, 0}},
        {Digits(70) + "." + Digits(30) + "." + Digits(5), {Condition::InvalidOperand, "", 0, 0, 0}},
        {Digits(130) + "-5", {Condition::InvalidOperand, "", 0, 0, 0}},
        {Digits(90) + " " + Digits(10) + ".25", {Condition::None, Digits(90) + Digits(10) + "25", 2, 0, 0}},
        // Past the register's length in a block that is not digits alone.
        {Digits(2040) + "." + Digits(60), {Condition::InvalidOperand, "", 0, 0, 0}},
    };
    for (const Row& row : rows) {
        for (size_t offset : {0, 1, 33, 63}) {
            ASSERT_EQ(Read(pages.PlaceAtStart(row.text, offset), '.', GetParam()), row.expected) << row.text.size() << " characters, offset " << offset;
        }
    }
    // Digits past a register's end are refused before they are written there.
    const std::string longer = Digits(3 * static_cast<size_t>(kRegisterBytes) / 2);
    ASSERT_EQ(Read(longer.c_str(), '.', GetParam()), (Reading{Condition::InvalidOperand, "", 0, 0, 0}));
    EXPECT_EQ(Text(1), "untouched");
}

TEST_P(OperandReading, ShortTextsReadAlikeAcrossAPageBoundary) {
    // A short text whose first 64 bytes reach into the next page, readable here: the widest
    // instructions read it in aligned blocks, and its value must come out all the same.
    constexpr size_t kPage = PageEnd::kPage;
    std::vector<char> buffer(3 * kPage, '7');
    // The first page boundary at least 64 bytes into the buffer, so that every text placed
    // up to 63 bytes before it lies in the buffer, wherever the buffer starts.
    char* boundary = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(buffer.data()) + 64 + kPage - 1) & ~(kPage - 1));
    for (size_t n : {1, 8, 15, 16, 17, 30, 32, 33, 38, 39}) {
        const std::string digits = Digits(n);
        for (const std::string& text : {digits, "-" + digits.substr(0, n / 2) + "." + digits.substr(n / 2)}) {
            const Reading expected{Condition::None, digits, text[0] == '-' ? static_cast<int32_t>(n - n / 2) : 0,
                                   text[0] == '-' ? 1 : 0, n <= static_cast<size_t>(kWideDigits) ? ValueOf(digits) : 0};
            for (size_t before = 1; before < 64; ++before) {
                char* at = boundary - before;
                std::memcpy(at, text.c_str(), text.size() + 1);
                ASSERT_EQ(Read(at, '.', GetParam()), expected) << text << ", " << before << " bytes before a page";
                std::memset(at, '7', text.size() + 1);
            }
        }
    }
}

TEST_P(OperandReading, OtherTextsReadAlikeWhereverTheyEnd) {
    // Texts that are not clean go the general way wherever they stand: each must read as it
    // does at the start of a page, which the tests above tie to the rules.
    PageEnd pages;
    ASSERT_TRUE(pages.Guarded());
    std::vector<std::string> texts;
    for (size_t n = 0; n <= 36; ++n) {
        const std::string digits = Digits(n);
        for (size_t at = 0; at <= n; ++at) {
            for (const char* inserted : {" ", ",", "-", "..", "+", "-."}) {
                texts.push_back(digits.substr(0, at) + inserted + digits.substr(at));
                texts.push_back("-" + digits.substr(0, at / 2) + "." + digits.substr(at / 2, at - at / 2) + inserted + digits.substr(at));
            }
        }
    }
    // Long texts: 100 digits, and at the limits of a register.
    texts.push_back(Digits(100));
    texts.push_back("-" + Digits(60) + "." + Digits(40));
    texts.push_back(Digits(kTextLimit));
    texts.push_back(Digits(kTextLimit - 2) + ".5");
    texts.push_back(Digits(kTextLimit + 1));
    texts.push_back(Digits(kRegisterCapacity - 1) + " ");
    for (const std::string& text : texts) {
        const Reading expected = Read(pages.PlaceAtStart(text, 0), '.', GetParam());
        ExpectReadAnywhere(pages, text, '.', GetParam(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Instructions, OperandReading, ::testing::Values(Instructions::Baseline, Instructions::Avx512),
                         [](const ::testing::TestParamInfo<Instructions>& each) {
                             return each.param == Instructions::Baseline ? "Baseline" : "Avx512";
                         });

}  // namespace
}  // namespace grox::test
