// The register primitives and their limits.
#include <string>

#include "engine/work_area.h"
#include "module_support.h"

namespace grox::test {
namespace {

class Registers : public InitialisedModule {
protected:
    static void Fill(int32_t r, int32_t length, char ch = '7') {
        ASSERT_EQ(RegSet(r, std::string(static_cast<size_t>(length), ch).c_str()), length);
    }
    static std::string Text(int32_t r) {
        EXPECT_EQ(static_cast<size_t>(RegLength(r)), std::strlen(RegText(r)));
        return std::string(RegText(r), static_cast<size_t>(RegLength(r)));
    }
};

TEST_F(Registers, GrowingPrimitivesStopAt2046) {
    struct Case { const char* name; int32_t (*grow)(int32_t); int32_t length; int32_t accepted; };
    auto append = [](int32_t r) { return RegAppend(r, '1'); };
    auto prepend = [](int32_t r) { return RegPrepend(r, '1'); };
    auto prepend5 = [](int32_t r) { return RegPrependN(r, '0', 5); };
    auto append5 = [](int32_t r) { return RegAppendN(r, '0', 5); };
    auto append0 = [](int32_t r) { return RegAppendN(r, '0', 0); };
    auto prepend0 = [](int32_t r) { return RegPrependN(r, '0', 0); };
    auto negative = [](int32_t r) { return RegAppendN(r, '0', -1); };
    auto negativeFront = [](int32_t r) { return RegPrependN(r, '0', -2147483647); };
    for (Case c : {Case{"append", append, 2045, 1}, Case{"append", append, 2046, 0},
                   Case{"prepend", prepend, 2045, 1}, Case{"prepend", prepend, 2046, 0},
                   Case{"prepend 5", prepend5, 2041, 1}, Case{"prepend 5", prepend5, 2042, 0},
                   Case{"append 5", append5, 2041, 1}, Case{"append 5", append5, 2042, 0},
                   Case{"append 0", append0, 2046, 1}, Case{"append 0", append0, 2047, 0},
                   Case{"prepend 0", prepend0, 2047, 0}, Case{"negative", negative, 3, 0},
                   Case{"negative front", negativeFront, 3, 0}}) {
        Fill(5, c.length);
        std::string before = Text(5);
        int32_t result = c.grow(5);
        EXPECT_EQ(result, c.accepted) << c.name << " on " << c.length;
        if (result == 0) {
            EXPECT_EQ(Text(5), before) << c.name;
        }
    }
}

TEST_F(Registers, ConcatStopsAt2045) {
    Fill(3, 1000);
    Fill(4, 1045);
    EXPECT_EQ(RegConcat(3, 4), 1);
    EXPECT_EQ(RegLength(3), 2045);
    Fill(3, 1000);
    Fill(4, 1046);
    EXPECT_EQ(RegConcat(3, 4), 0);
    EXPECT_EQ(RegLength(3), 1000);
}

TEST_F(Registers, SetRefusesWhatDoesNotFit) {
    EXPECT_EQ(RegSet(0, std::string(2047, '1').c_str()), 2047);
    std::string tooLong(5000, '2');
    EXPECT_EQ(RegSet(0, tooLong.c_str()), -1);
    EXPECT_EQ(Text(0), std::string(2047, '1'));
}

TEST_F(Registers, Dropping) {
    RegSet(0, "12");
    EXPECT_EQ(RegDropLastN(0, 3), 0);
    EXPECT_EQ(RegDropLastN(0, -1), 0);
    RegSet(0, "123");
    EXPECT_EQ(RegDropLastN(0, 3), 1);
    EXPECT_EQ(Text(0), "");
    EXPECT_EQ(RegDropLast(0), 0);
    EXPECT_EQ(RegDropFirst(0), 0);
    RegSet(0, "12345");
    EXPECT_EQ(RegDropFirstN(0, 2), 1);
    EXPECT_EQ(Text(0), "345");
    EXPECT_EQ(RegDropFirstN(0, -2), 0);
    EXPECT_EQ(RegDropFirstN(0, 4), 0);
    EXPECT_EQ(RegDropFirstN(0, 0), 1);
    EXPECT_EQ(RegDropFirst(0), 1);
    EXPECT_EQ(RegDropLast(0), 1);
    EXPECT_EQ(Text(0), "4");
}

TEST_F(Registers, TakeSign) {
    struct Case { const char* text; int32_t taken; const char* left; };
    for (Case c : {Case{"-12", 1, "12"}, Case{"--1", 1, "-1"}, Case{"1-2", 0, "1-2"}, Case{"", 0, ""}}) {
        RegSet(0, c.text);
        EXPECT_EQ(RegTakeSign(0), c.taken) << c.text;
        EXPECT_EQ(Text(0), c.left);
    }
}

TEST_F(Registers, CleanKeepsNumberCharacters) {
    struct Case { char decimal; const char* text; const char* cleaned; };
    for (Case c : {Case{'.', "-1,234.50 EUR", "-1234.50"}, Case{'.', "1e-3", "1-3"},
                   Case{',', "1.234,5", "1234,5"}, Case{'.', "+ $", ""},
                   Case{'\xB7', "\xB9" "12\xB7" "3\xFF" "45678\x80" "9:/", "12\xB7" "3456789"},
                   Case{'.', "12345678-1.2345678", "12345678-1.2345678"}}) {
        settings.decimalChar = c.decimal;
        RegSet(0, c.text);
        RegClean(0, 3);
        EXPECT_EQ(Text(3), c.cleaned) << c.text;
    }
    settings.decimalChar = '.';
    Fill(0, 2047, '5');
    EXPECT_EQ(RegClean(0, 3), 2047);  // reports all it found, keeps what fits
    EXPECT_EQ(RegLength(3), 2046);
}

TEST_F(Registers, PadLeftEvensTheLengths) {
    RegSet(0, "123");
    RegSet(1, "4");
    RegPadLeft(0, 1);
    EXPECT_EQ(Text(1), "004");
    RegSet(0, "4");
    RegSet(1, "123");
    RegPadLeft(0, 1);
    EXPECT_EQ(Text(0), "004");
}

TEST_F(Registers, LastAndNumberCharacters) {
    RegSet(0, "");
    EXPECT_EQ(RegLast(0), '\0');
    RegSet(0, "12.");
    EXPECT_EQ(RegLast(0), '.');
    settings.decimalChar = ',';
    EXPECT_FALSE(IsNumberChar('+'));
    EXPECT_FALSE(IsNumberChar(' '));
    EXPECT_FALSE(IsNumberChar('.'));
    EXPECT_TRUE(IsNumberChar('7'));
    EXPECT_TRUE(IsNumberChar('-'));
    EXPECT_TRUE(IsNumberChar(','));
}

TEST_F(Registers, CopyKeepsTheLength) {
    RegSet(6, "98765");
    RegCopy(7, 6);
    EXPECT_EQ(Text(7), "98765");
}

}  // namespace
}  // namespace grox::test
