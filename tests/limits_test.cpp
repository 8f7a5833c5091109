// Where arithmetic refuses, on each side of each limit: malformed operands, separators
// that cannot make a readable number, and texts that would not fit a register.
#include <string>

#include "module_support.h"

namespace grox::test {
namespace {

const std::string kError = std::string("ERROR: ") + kIllegalOperation;

std::string Repeat(char ch, int n) { return std::string(static_cast<size_t>(n), ch); }

class Limits : public InitialisedModule {
protected:
    std::string Run(int32_t function, const std::string& a, const std::string& b) {
        std::string text = Arithmetic(function, a.c_str(), b.c_str());
        EXPECT_EQ(IntegerCall(kGetLastError, {}), 0) << "only a zero divisor sets lastError";
        return text;
    }
};

TEST_F(Limits, MalformedOperandsFail) {
    for (const char* text : {"5-", "1-2", "--5", "1.2.3", "1..", "1e-3", "-1-", "..5", ".-5"}) {
        for (int32_t function : {kAdd, kSubtract, kMultiply, kDivide}) {
            EXPECT_EQ(Run(function, text, "1"), kError) << text;
            EXPECT_EQ(Run(function, "1", text), kError) << text;
        }
    }
    for (const char* text : {"", "-", ".", "-.", "5.", ".5", "abc", "$ 1,234.50", " - 4 . 5", "1e3"}) {
        EXPECT_NE(Run(kAdd, text, "1"), kError) << text;
    }
}

TEST_F(Limits, SeparatorsThatCannotBeRead) {
    struct Case { const char* decimal; const char* thousands; int32_t group; bool works; };
    for (Case c : {Case{"", ",", 0, false}, Case{"5", ",", 0, false}, Case{"-", ",", 0, false},
                   Case{".", "", 1, false}, Case{".", "7", 1, false}, Case{".", "-", 1, false},
                   Case{".", ".", 1, false}, Case{".", ".", 0, true}, Case{".", "", 0, true},
                   Case{"x", "y", 1, true}, Case{",", " ", 1, true}}) {
        SetOptions(0, 9, 0, c.group, 1, c.decimal, c.thousands);
        std::string result = Run(kAdd, "1234", "1");
        EXPECT_EQ(result != kError, c.works) << "'" << c.decimal << "' '" << c.thousands << "' " << c.group
                                             << " gives " << result;
    }
    SetOptions(0, 9, 0, 1, 1, ",", " ");
    EXPECT_EQ(Run(kAdd, "1 234,5", "1"), "1 235,5");
}

TEST_F(Limits, NegativeFixedPlacesFail) {
    SetOptions(1, 9, -1, 0, 1, ".", ",");
    EXPECT_EQ(Run(kAdd, "1", "1"), kError);
    SetOptions(0, 9, -1, 0, 1, ".", ",");  // only fixed mode reads the places
    EXPECT_EQ(Run(kAdd, "1", "1"), "2");
}

// One call on one side of a limit: the settings (own separators "." and ","), the call, and
// the text or kError.
struct LimitRow {
    const char* shows;
    int32_t fixed, divisionDigits, places, group;
    int32_t function;
    std::string a, b;
    std::string expected;
};

constexpr int32_t kMostPlaces = 0x7FFFFFFF;

// "1,111,...,111" of `ones` ones.
std::string GroupedOnes(int ones) {
    std::string text = Repeat('1', ones % 3 == 0 ? 3 : ones % 3);
    for (int rest = ones - static_cast<int>(text.size()); rest > 0; rest -= 3) text += ",111";
    return text;
}

TEST_F(Limits, TextsOnEachSideOfTheRegister) {
    const LimitRow rows[] = {
        // Operands: 2046 kept characters fit, 2047 do not; texts over 2047 bytes never do.
        {"2046 digits", 0, 9, 0, 0, kAdd, Repeat('1', 2046), "0", Repeat('1', 2046)},
        {"a space is not kept", 0, 9, 0, 0, kAdd, Repeat('1', 2046) + " ", "0", Repeat('1', 2046)},
        {"2047 digits", 0, 9, 0, 0, kAdd, Repeat('1', 2047), "0", kError},
        {"the sign is kept", 0, 9, 0, 0, kAdd, "0", "-" + Repeat('1', 2046), kError},
        {"2048 bytes as A", 0, 9, 0, 0, kAdd, "1" + Repeat(' ', 2047), "0", kError},
        {"2048 bytes as B", 0, 9, 0, 0, kAdd, "0", "1" + Repeat(' ', 2047), kError},
        // Lined-up operands grow by the fixed places, or by the decimal character and the
        // other operand's fraction digits.
        {"2044 fixed places", 1, 9, 2044, 0, kAdd, "1.5", "1", "2.5" + Repeat('0', 2043)},
        {"2045 fixed places", 1, 9, 2045, 0, kAdd, "1.5", "1", kError},
        {"2044 digits and a fraction", 0, 9, 0, 0, kAdd, Repeat('1', 2044), "0.5", Repeat('1', 2043) + "1.5"},
        {"2045 digits and a fraction", 0, 9, 0, 0, kAdd, Repeat('1', 2045), "0.5", kError},
        // Extended dividends: the quotient's digits, and the divisor's point adds one.
        {"2044 quotient digits", 0, 2044, 0, 0, kDivide, "1", "3", "0." + Repeat('3', 2044)},
        {"2045 quotient digits", 0, 2045, 0, 0, kDivide, "1", "3", kError},
        {"the divisor's point", 0, 2044, 0, 0, kDivide, "1", "0.3", kError},
        {"the most quotient digits", 0, kMostPlaces, 0, 0, kDivide, "1", "3", kError},
        {"the most fixed places, divided", 1, 9, kMostPlaces, 0, kDivide, "1", "3", kError},
        {"the most fixed places, added", 1, 9, kMostPlaces, 0, kAdd, "1", "3", kError},
        // Finished texts: 2046 characters fit, with the sign and the separators counted.
        {"a carry to 2046 digits", 0, 9, 0, 0, kAdd, Repeat('9', 2045), "1", "1" + Repeat('0', 2045)},
        {"a carry to 2047 digits", 0, 9, 0, 0, kAdd, Repeat('9', 2046), "1", kError},
        {"2045 digits and the sign", 0, 9, 0, 0, kSubtract, "-" + Repeat('9', 2045), "0", "-" + Repeat('9', 2045)},
        {"2046 digits and the sign", 0, 9, 0, 0, kSubtract, "-" + Repeat('9', 2046), "0", kError},
        {"a negated 2046 digits", 0, 9, 0, 0, kSubtract, "0", Repeat('9', 2046), kError},
        // 1535 digits take 511 separators: 2046 characters; 1536 take 511: 2047.
        {"1535 digits grouped", 0, 9, 0, 1, kAdd, Repeat('1', 1535), "0", GroupedOnes(1535)},
        {"1536 digits grouped", 0, 9, 0, 1, kAdd, Repeat('1', 1536), "0", kError},
    };
    for (const LimitRow& row : rows) {
        SetOptions(row.fixed, row.divisionDigits, row.places, row.group, 1, ".", ",");
        EXPECT_EQ(Run(row.function, row.a, row.b), row.expected) << row.shows;
    }
    EXPECT_EQ(GroupedOnes(1535).size(), 2046u);
}

TEST_F(Limits, LargestExactProducts) {
    // (10^n - 1)^2 = 9...98 0...01
    std::string nines = Repeat('9', 1023);
    EXPECT_EQ(Run(kMultiply, nines, nines), Repeat('9', 1022) + "8" + Repeat('0', 1022) + "1");
    EXPECT_EQ(Run(kMultiply, Repeat('9', 2045), "9"), "8" + Repeat('9', 2044) + "1");
    EXPECT_EQ(Run(kMultiply, "1" + Repeat('0', 1023), "1" + Repeat('0', 1022)), "1" + Repeat('0', 2045));
    EXPECT_EQ(Run(kMultiply, Repeat('5', 1024), Repeat('5', 1023)), kError);  // 2047 digits
    EXPECT_EQ(Run(kMultiply, Repeat('5', 1024), Repeat('5', 1024)), kError);
    // Zeros the finished text does not show take no room: leading zeros of the operands ...
    EXPECT_EQ(Run(kMultiply, Repeat('0', 2000) + "7", Repeat('0', 2000) + "6"), "42");
    // ... trailing fraction zeros ...
    EXPECT_EQ(Run(kMultiply, "0.5", "1." + Repeat('0', 1500)), "0.5");
    EXPECT_EQ(Run(kMultiply, "5", "0.2" + Repeat('0', 1500)), "1");
    // ... and, in fixed mode, digits past the one that decides the rounding.
    SetOptions(1, 9, 2, 0, 1, ".", ",");
    EXPECT_EQ(Run(kMultiply, "0." + Repeat('3', 1500), "0." + Repeat('6', 1500)), "0.22");
}

// Products too long to finish fail before they are multiplied when their digit counts alone
// decide it; either way the verdict is the finished text's, on both sides of the limit.
TEST_F(Limits, ProductsAtTheFinishedTextLimit) {
    auto power = [](int n) { return "1" + Repeat('0', n); };
    // 10^1534 grouped: "10" and 511 groups of ",000", 2046 characters.
    std::string groupedPower = "10";
    for (int group = 0; group < 511; ++group) groupedPower += ",000";
    struct Row { const char* settings; std::string a, b; std::string expected; };
    const Row rows[] = {
        {"floating", power(1022), power(1023), "1" + Repeat('0', 2045)},
        {"floating", "-" + power(1022), power(1023), kError},  // the sign is the 2047th character
        {"floating", power(1023), power(1023), kError},
        {"floating", Repeat('9', 1023), Repeat('9', 1023), Repeat('9', 1022) + "8" + Repeat('0', 1022) + "1"},
        {"floating", Repeat('9', 1024), Repeat('9', 1023), kError},  // decided by the product itself
        {"floating", "0", Repeat('9', 2046), "0"},
        {"floating", "-0.000", Repeat('9', 2042), "-0"},
        {"grouped", power(767), power(767), groupedPower},              // 1535 digits, 2046 characters
        {"grouped", power(767), power(768), kError},                    // 1536 digits, 2047 characters
        {"fixed2", power(1020), power(1022), power(2042) + ".00"},
        {"fixed2", power(1021), power(1022), kError},
    };
    for (const Row& row : rows) {
        std::string setting = row.settings;
        SetOptions(setting == "fixed2", 9, 2, setting == "grouped", 1, ".", ",");
        std::string result = Run(kMultiply, row.a, row.b);
        EXPECT_EQ(result, row.expected) << setting << " " << row.a.size() << " x " << row.b.size();
    }
}

TEST_F(Limits, LargestQuotients) {
    SetOptions(0, 0, 0, 0, 1, ".", ",");
    EXPECT_EQ(Run(kDivide, Repeat('9', 2045), "3"), Repeat('3', 2045));
    // (10^2044 - 1) / (10^1022 - 1) = 10^1022 + 1
    EXPECT_EQ(Run(kDivide, Repeat('9', 2044), Repeat('9', 1022)), "1" + Repeat('0', 1021) + "1");
    SetOptions(0, 9, 0, 0, 1, ".", ",");
    EXPECT_EQ(Run(kDivide, Repeat('1', 2036), Repeat('1', 2036)), "1");
    EXPECT_EQ(Run(kDivide, Repeat('1', 2037), "1"), kError);
    SetOptions(0, 2000, 0, 0, 1, ".", ",");
    EXPECT_EQ(Run(kDivide, "1", "7"), "0." + [] {
        std::string digits;
        for (int i = 0; i < 2000; ++i) digits += "142857"[i % 6];
        // the 2001st digit, 2, rounds down
        return digits;
    }());
}

}  // namespace
}  // namespace grox::test
