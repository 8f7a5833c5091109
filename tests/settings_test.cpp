// The settings functions, the first-use separators and the locale's separators, with a
// fake locale whose answers each test sets.
#include <limits>

#include "module_support.h"

namespace grox::test {
namespace {

using SettingsTest = FreshModule;

// Before any Initialise the fields hold fixed decimals off, zero places, nine division digits and
// no grouping. The first Initialise returns 9 and sets '.' and ',' even though the fake locale
// answers the reverse.
TEST_F(SettingsTest, InitialValuesAndFirstUseSeparators) {
    EXPECT_EQ(settings.decimalPlaces, 0);
    EXPECT_EQ(settings.fixedDecimals, 0);
    EXPECT_EQ(settings.divisionDigits, 9);
    EXPECT_EQ(settings.groupThousands, 0);
    fake::SetLocale(",", ".");  // the first initialisation ignores the locale
    ASSERT_EQ(Initialise(), 9);
    EXPECT_EQ(settings.decimalChar, '.');
    EXPECT_EQ(settings.thousandsChar, ',');
    // A fifth argument of 1 takes each separator from the first byte of its text, so 'x' and 'y'.
    // The second Initialise leaves them as they are.
    SetOptions(0, 9, 0, 0, 1, "x", "y");
    ASSERT_EQ(Initialise(), 9);  // later ones keep what is set
    EXPECT_EQ(settings.decimalChar, 'x');
}

// Values set through the call interface before any Initialise survive the first Initialise, a
// Terminate and a second Initialise.
TEST_F(SettingsTest, SetOptionsBeforeTheFirstInitialisationIsKept) {
    EXPECT_EQ(IntegerCall(kSetOptions, {IntegerArgument(1), IntegerArgument(4), IntegerArgument(2),
                                        IntegerArgument(1), IntegerArgument(1), TextArgument(",x"),
                                        TextArgument(".y")}),
              1);
    ASSERT_EQ(Initialise(), 9);
    EXPECT_EQ(Terminate(), 1);
    ASSERT_EQ(Initialise(), 9);
    EXPECT_EQ(settings.fixedDecimals, 1);
    EXPECT_EQ(settings.divisionDigits, 4);
    EXPECT_EQ(settings.decimalPlaces, 2);
    EXPECT_EQ(settings.groupThousands, 1);
    EXPECT_EQ(settings.decimalChar, ',');
    EXPECT_EQ(settings.thousandsChar, '.');
    // 1234567,5 + 1 is 1234568,5. With fixed decimals at two places it prints as 50 after ','.
    // With grouping on, '.' goes before every three integer digits.
    EXPECT_EQ(Arithmetic(kAdd, "1234567,5", "1"), "1.234.568,50");
}

// The first byte of an empty text is its terminator, so the separator becomes '\0'.
TEST_F(SettingsTest, EmptySeparatorTextStoresTheZeroByte) {
    SetOptions(0, 9, 0, 0, 1, "", ",");
    EXPECT_EQ(settings.decimalChar, '\0');
}

// With a fifth argument of 0, the texts "x" and "y" are ignored and each locale separator is taken
// only when it is one byte long. Each separator is judged on its own: in the null-decimal case '@'
// stays but '\'' is still taken.
TEST_F(SettingsTest, LocaleSeparatorsOnlyWhenOneByteLong) {
    struct Case { const char* decimal; const char* thousands; char wantDecimal; char wantThousands; };
    for (Case c : {Case{",", ".", ',', '.'},
                   Case{",", "\xE2\x80\xAF", ',', '#'},  // narrow no-break space: kept as was
                   Case{",", "", ',', '#'},              // no grouping character
                   Case{nullptr, "'", '@', '\''},        // a failed query
                   Case{"\xD9\xAB", "\xD9\xAC", '@', '#'}}) {
        // Preset markers, so that a kept value shows as '@' or '#'.
        settings.decimalChar = '@';
        settings.thousandsChar = '#';
        fake::SetLocale(c.decimal, c.thousands);
        EXPECT_EQ(IntegerCall(kSetOptions, {IntegerArgument(0), IntegerArgument(9), IntegerArgument(0),
                                            IntegerArgument(0), IntegerArgument(0), TextArgument("x"),
                                            TextArgument("y")}),
                  1);
        EXPECT_EQ(settings.decimalChar, c.wantDecimal);
        EXPECT_EQ(settings.thousandsChar, c.wantThousands);
    }
}

// Zero or more turns fixed decimals on with that many places. A negative n turns them off, sets
// division digits to -n and leaves places alone. For example, -5 keeps places 0 and sets 5 digits,
// then 4 sets 4 places and keeps 5 digits. INT32_MIN gives INT32_MAX instead of overflowing.
TEST_F(SettingsTest, DecimalSwitchesBetweenFixedAndFloating) {
    struct Step { int32_t n; int32_t fixed; int32_t places; int32_t divisionDigits; };
    for (Step s : {Step{3, 1, 3, 9}, Step{0, 1, 0, 9}, Step{-5, 0, 0, 5}, Step{4, 1, 4, 5},
                   Step{std::numeric_limits<int32_t>::min(), 0, 4, std::numeric_limits<int32_t>::max()},
                   Step{-1, 0, 4, 1}}) {
        EXPECT_EQ(IntegerCall(kDecimal, {IntegerArgument(s.n)}), 1);
        EXPECT_EQ(settings.fixedDecimals, s.fixed) << s.n;
        EXPECT_EQ(settings.decimalPlaces, s.places) << s.n;
        EXPECT_EQ(settings.divisionDigits, s.divisionDigits) << s.n;
    }
    EXPECT_TRUE(settings.separatorsPending);  // only SetOptions and initialisation fix them
}

// The value is stored as given, so 7 is not reduced to 1. Zero turns grouping off.
TEST_F(SettingsTest, ThousandsTakesAnyNonzeroValue) {
    EXPECT_EQ(IntegerCall(kThousands, {IntegerArgument(7)}), 1);
    EXPECT_EQ(settings.groupThousands, 7);
    EXPECT_EQ(IntegerCall(kThousands, {IntegerArgument(0)}), 1);
    EXPECT_EQ(settings.groupThousands, 0);
}

}  // namespace
}  // namespace grox::test
