// The four arithmetic script functions through the dispatcher: one table of rows
// {settings, operands, expected text}, grouped by settings.
#include <string>
#include <vector>

#include "module_support.h"

namespace grox::test {
namespace {

// One settings combination, applied whole through SetOptions before each row; its name starts the
// test's name, so it must stay letters and digits for gtest.
struct Mode {
    const char* name;
    // Nonzero for fixed mode, where results are rounded to `places` decimals and padded, e.g.
    // kFixed2 turns "1" into "1.00".
    int32_t fixed;
    int32_t places;
    // Quotient digits after the point outside fixed mode; 9 gives 1 / 3 as "0.333333333", 0 gives
    // "0".
    int32_t divisionDigits;
    // Nonzero groups the integer digits in threes with the thousands character.
    int32_t group;
    // Used for reading and writing in place of the locale's characters; kComma swaps them, so
    // there "1.5" reads as 15.
    const char* decimal;
    const char* thousands;
};

// These settings give the same texts ArithmeticSequence's first test gets without setting any
// option.
constexpr Mode kFloating{"floating", 0, 0, 9, 0, ".", ","};
constexpr Mode kFixed2{"fixed2", 1, 2, 9, 0, ".", ","};
constexpr Mode kFixed0{"fixed0", 1, 0, 9, 0, ".", ","};
constexpr Mode kFixed5{"fixed5", 1, 5, 9, 0, ".", ","};
constexpr Mode kFixed20{"fixed20", 1, 20, 9, 0, ".", ","};
constexpr Mode kDigits5{"digits5", 0, 0, 5, 0, ".", ","};
constexpr Mode kDigits3{"digits3", 0, 0, 3, 0, ".", ","};
constexpr Mode kDigits0{"digits0", 0, 0, 0, 0, ".", ","};
constexpr Mode kGrouped{"grouped", 0, 0, 9, 1, ".", ","};
constexpr Mode kGroupedFixed2{"groupedfixed2", 1, 2, 9, 1, ".", ","};
constexpr Mode kComma{"comma", 0, 0, 9, 1, ",", "."};

// One call and the exact text both kernel families must give for it.
struct Row {
    Mode mode;
    // Function number; Describe names only Add, Subtract, Multiply and Divide.
    int32_t function;
    const char* a;
    const char* b;
    const char* expected;
    // False by default, so most rows need only five fields; the test asserts the choice both ways,
    // so a row left false must run in words.
    bool inRegisters = false;  // the host's call runs on the register kernels
};

// gtest prints a failing parameter through this, as mode, function number and both operands,
// instead of the struct's raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.mode.name << " " << row.function << "(\"" << row.a << "\", \"" << row.b << "\")";
}

// Test names are mode, function and row index, e.g. "floating_Add_0" for the first add row; the
// index keeps rows with the same mode and function apart.
std::string Describe(const ::testing::TestParamInfo<Row>& info) {
    // Indexed by function number, so a row's function must lie from 2 to 5.
    static const char* const kNames[] = {"", "", "Add", "Subtract", "Multiply", "Divide"};
    return std::string(info.param.mode.name) + "_" + kNames[info.param.function] + "_" +
           std::to_string(info.index);
}

// Shares its name with the helper grox::test::Arithmetic, which this class hides inside the tests,
// so calls to the helper are written qualified.
class Arithmetic : public InitialisedModule, public ::testing::WithParamInterface<Row> {};

// Each row on both kernel families: as the host calls it, on the family preparation
// chooses (the row says which), and on the register kernels.
TEST_P(Arithmetic, GivesTheExpectedText) {
    const Row& row = GetParam();
    const Mode& m = row.mode;
    // The 1 makes the mode's own separators apply; 0 would read them from the system locale and
    // make the rows depend on the machine.
    SetOptions(m.fixed, m.divisionDigits, m.places, m.group, 1, m.decimal, m.thousands);
    // First as the host calls it, on whichever kernel family is chosen for these operands.
    EXPECT_EQ(grox::test::Arithmetic(row.function, row.a, row.b), row.expected)
        << row.a << " and " << row.b;
    // Pins the choice as well as the text, so a change in where the word kernels stop shows up as
    // a failing row rather than passing silently on the other family.
    EXPECT_EQ(RunsInWords(row.function, row.a, row.b), !row.inRegisters) << row.a << " and " << row.b;
    // Then forced onto the register kernels, which must agree on every row, short operands
    // included, and raise no condition.
    EngineOutcome registers = OnKernels(Kernels::Registers, row.function, row.a, row.b);
    EXPECT_EQ(registers.condition, Condition::None) << row.a << " and " << row.b;
    EXPECT_EQ(registers.text, row.expected) << row.a << " and " << row.b << ", through the registers";
}

// The floating rows show the parser skipping what is not a digit, sign or decimal character: "1e3"
// reads as 13, "abc" as nothing so that "abc" + "1" is "1", and "$ 1,234.50" reads as 1234.5. The
// fixed rows round half away from zero at the last place: with two places "1.005" gives "1.01" and
// "-1.005" gives "-1.01", and with none "2.5" gives "3". A negative that rounds to zero keeps its
// sign, so "-0.001" gives "-0.00".
const Row kAddRows[] = {
    {kFloating, kAdd, "1.5", "2.25", "3.75"},     {kFloating, kAdd, "1.5", "1.5", "3.0"},
    {kFloating, kAdd, "1.50", "1.50", "3"},       {kFloating, kAdd, "0.1", "0.2", "0.3"},
    {kFloating, kAdd, "007", "0.10", "7.1"},      {kFloating, kAdd, ".5", ".5", "1.0"},
    {kFloating, kAdd, "100", "0", "100"},         {kFloating, kAdd, "-1", "-2", "-3"},
    {kFloating, kAdd, "99.99", "0.01", "100"},    {kFloating, kAdd, "999", "1", "1000"},
    {kFloating, kAdd, "-5", "-5", "-10"},         {kFloating, kAdd, "-0", "-0", "-0"},
    {kFloating, kAdd, "12.5", "-20", "-7.5"},     {kFloating, kAdd, "5", "-5", "0"},
    {kFloating, kAdd, "-12.5", "20", "7.5"},      {kFloating, kAdd, "-5", "5", "0"},
    {kFloating, kAdd, "", "", "0"},               {kFloating, kAdd, "1,234.5", "-0.75", "1233.75"},
    {kFloating, kAdd, " - 4 . 5", "0", "-4.5"},   {kFloating, kAdd, "$ 1,234.50", "0", "1234.5"},
    {kFloating, kAdd, "1e3", "0", "13"},          {kFloating, kAdd, "abc", "1", "1"},
    {kFloating, kAdd, "5.", "-.5", "4.5"},        {kFloating, kAdd, "-", "-.", "-0"},
    {kFloating, kAdd, "0.000", "1", "1"},
    {kFixed2, kAdd, "1.005", "0", "1.01"},        {kFixed2, kAdd, "1.004", "0", "1.00"},
    {kFixed2, kAdd, "9.995", "0", "10.00"},       {kFixed2, kAdd, "-1.005", "0", "-1.01"},
    {kFixed2, kAdd, "-0.001", "0", "-0.00"},      {kFixed2, kAdd, "2.5", "0", "2.50"},
    {kFixed2, kAdd, "1", "0", "1.00"},            {kFixed2, kAdd, "0.125", "0.125", "0.25"},
    {kFixed2, kAdd, "0.004", "0.004", "0.01"},    {kFixed2, kAdd, "99.999", "0", "100.00"},
    {kFixed0, kAdd, "1.005", "0", "1"},           {kFixed0, kAdd, "1.004", "0", "1"},
    {kFixed0, kAdd, "9.995", "0", "10"},          {kFixed0, kAdd, "-1.005", "0", "-1"},
    {kFixed0, kAdd, "-0.001", "0", "-0"},         {kFixed0, kAdd, "2.5", "0", "3"},
    {kFixed0, kAdd, "1", "0", "1"},               {kFixed0, kAdd, "0.5", "0", "1"},
    {kGrouped, kAdd, "-1234567.891", "0", "-1,234,567.891"},
    {kGrouped, kAdd, "1234", "0", "1,234"},       {kGrouped, kAdd, "123", "0", "123"},
    {kGrouped, kAdd, "0.12345", "0", "0.12345"},  {kGrouped, kAdd, "12345.6789", "0", "12,345.6789"},
    {kGrouped, kAdd, "1234567", "1", "1,234,568"}, {kGrouped, kAdd, "999999", "1", "1,000,000"},
    {kGroupedFixed2, kAdd, "-1234567.891", "0", "-1,234,567.89"},
    {kGroupedFixed2, kAdd, "999999.995", "0", "1,000,000.00"},
    {kComma, kAdd, "1234567,891", "0", "1.234.567,891"},
    {kComma, kAdd, "1234567,5", "1", "1.234.568,5"}, {kComma, kAdd, "1.5", "0", "15"},
    // Words while the lined-up operands have 15 digits, the registers past them.
    {kFloating, kAdd, "999999999999999", "1", "1000000000000000"},
    {kFloating, kAdd, "9999999999999999", "1", "10000000000000000", true},
    {kFloating, kAdd, "-99999999999999.9", "0.01", "-99999999999999.89", true},
    {kFixed2, kAdd, "1234567890123.456", "-0.001", "1234567890123.46", true},
};

// A zero difference takes the left operand's sign in every row here, e.g. "-5" - "-5" gives "-0"
// and "5" - "5" gives "0". "10000000000000" - "0.5" lines up to 15 digits and stays in words; one
// more integer digit makes 16 and moves to the registers.
const Row kSubtractRows[] = {
    {kFloating, kSubtract, "1.5", "1.5", "0.0"},    {kFloating, kSubtract, "1.50", "1.50", "0"},
    {kFloating, kSubtract, "-5", "-5", "-0"},       {kFloating, kSubtract, "0.1", "0.2", "-0.1"},
    {kFloating, kSubtract, "12.5", "-20", "32.5"},  {kFloating, kSubtract, "-12.5", "20", "-32.5"},
    {kFloating, kSubtract, "-2", "-1", "-1"},       {kFloating, kSubtract, "0.5", "0.25", "0.25"},
    {kFloating, kSubtract, "1", "2", "-1"},         {kFloating, kSubtract, "5", "5", "0"},
    {kFloating, kSubtract, "-1", "-2", "1"},        {kFloating, kSubtract, "-5", "5", "-10"},
    {kFloating, kSubtract, "-0", "0", "-0"},        {kFloating, kSubtract, "5", "-5", "10"},
    {kFloating, kSubtract, "0", "-0", "0"},         {kFloating, kSubtract, "-", "", "-0"},          {kFloating, kSubtract, "", "", "0"},
    {kFloating, kSubtract, "1000", "0.001", "999.999"},
    {kFixed2, kSubtract, "1", "0.001", "1.00"},     {kFixed2, kSubtract, "-0.004", "-0.001", "-0.00"},
    {kFloating, kSubtract, "10000000000000", "0.5", "9999999999999.5"},
    {kFloating, kSubtract, "100000000000000", "0.5", "99999999999999.5", true},
    {kGrouped, kSubtract, "-1234567890123456789", "-1", "-1,234,567,890,123,456,788", true},
};

// Floating products drop trailing fractional zeros: "0.25" × "0.4" gives "0.1" and "2.50" × "4"
// gives "10". Fixed mode rounds to its places, so "1.234" × "5.678" = 7.006652 becomes "7.01". A
// zero product keeps the sign the factors' signs give: "-3" × "0" is "-0".
const Row kMultiplyRows[] = {
    {kFloating, kMultiply, "12", "34", "408"},     {kFloating, kMultiply, "99", "99", "9801"},
    {kFloating, kMultiply, "123456789", "987654321", "121932631112635269"},
    {kFloating, kMultiply, "1.5", "2", "3"},       {kFloating, kMultiply, "0.25", "0.4", "0.1"},
    {kFloating, kMultiply, "0.1", "0.1", "0.01"},  {kFloating, kMultiply, ".5", ".5", "0.25"},
    {kFloating, kMultiply, "2.50", "4", "10"},     {kFloating, kMultiply, "1.05", "20", "21"},
    {kFloating, kMultiply, "-1.5", "-1.5", "2.25"}, {kFloating, kMultiply, "1.5", "-2.25", "-3.375"},
    {kFloating, kMultiply, "-3", "0", "-0"},       {kFloating, kMultiply, "0", "-3", "-0"},
    {kFloating, kMultiply, "007", "3", "21"},      {kFloating, kMultiply, "1,000.5", "2", "2001"},
    {kFloating, kMultiply, "", "5", "0"},          {kFloating, kMultiply, "5", "", "0"},
    {kFloating, kMultiply, "-", "5", "-0"},        {kFloating, kMultiply, "9", "123", "1107"},
    {kFixed2, kMultiply, "1.005", "1", "1.01"},    {kFixed2, kMultiply, "2.5", "2.5", "6.25"},
    {kFixed2, kMultiply, "1.234", "5.678", "7.01"}, {kFixed2, kMultiply, "0.125", "0.5", "0.06"},
    {kFixed2, kMultiply, "-0.005", "1", "-0.01"},  {kFixed2, kMultiply, "3", "4", "12.00"},
    {kFixed2, kMultiply, "2.5", "1", "2.50"},      {kFixed2, kMultiply, "-2.5", "1", "-2.50"},
    {kFixed2, kMultiply, "1.5", "1.5", "2.25"},
    {kFixed0, kMultiply, "1.005", "1", "1"},       {kFixed0, kMultiply, "2.5", "2.5", "6"},
    {kFixed0, kMultiply, "1.234", "5.678", "7"},   {kFixed0, kMultiply, "0.125", "0.5", "0"},
    {kFixed0, kMultiply, "-0.005", "1", "-0"},     {kFixed0, kMultiply, "3", "4", "12"},
    {kFixed0, kMultiply, "2.5", "1", "3"},         {kFixed0, kMultiply, "-2.5", "1", "-3"},
    {kFixed0, kMultiply, "1.5", "1.5", "2"},
    // Factors of 20 to 38 digits once lined up, on words of two; then one digit more.
    {kFloating, kMultiply, "12345678901234567890", "98765432109876543210", "1219326311370217952237463801111263526900"},
    {kFloating, kMultiply, "99999999999999999999999999999999999999", "99999999999999999999999999999999999999",
     "9999999999999999999999999999999999999800000000000000000000000000000000000001"},
    {kFloating, kMultiply, "-99999999999999999999999999999999999999", "-1", "99999999999999999999999999999999999999"},
    {kFloating, kMultiply, "1234567890.1234567890", "-9876543210.9876543210", "-12193263113702179522.374638011112635269"},
    {kFloating, kMultiply, "0.00000000000000000001", "-0", "-0"},
    {kFloating, kMultiply, "10000000000000000000", "10000000000000000000", "100000000000000000000000000000000000000"},
    {kFloating, kMultiply, "18446744073709551615", "18446744073709551615", "340282366920938463426481119284349108225"},
    {kFloating, kMultiply, "999999999999999999999999999999999999999", "1", "999999999999999999999999999999999999999", true},
    {kFloating, kMultiply, "1", "0.11111111111111111111111111111111111111", "0.11111111111111111111111111111111111111", true},
    {kGrouped, kMultiply, "12345678901234567890", "-3", "-37,037,036,703,703,703,670"},
    {kComma, kMultiply, "1234567890123456789,5", "2", "2.469.135.780.246.913.579"},
    {kFixed2, kMultiply, "1234567890123456789.125", "1", "1234567890123456789.13"},
    {kFixed2, kMultiply, "99999999999999999999.995", "1", "100000000000000000000.00"},
    {kFixed2, kMultiply, "-0.0000000000000000000049", "1", "-0.00"},
    {kFixed0, kMultiply, "-12345678901234567890.5", "1", "-12345678901234567891"},
    {kFixed20, kMultiply, "2", "3", "6.00000000000000000000"},
    {kFixed20, kMultiply, "0.123456789012345678905", "1", "0.12345678901234567891"},
    {kFixed20, kMultiply, "-0.000000000000000000004", "1", "-0.00000000000000000000"},
    {kFixed20, kMultiply, "1.5", "-1.5", "-2.25000000000000000000"},
    {kFixed20, kMultiply, "12345678901234567.5", "2", "24691357802469135.00000000000000000000"},
    {kFixed20, kMultiply, "1234567890123456789.5", "1", "1234567890123456789.50000000000000000000", true},
};

// Outside fixed mode an exact quotient ends where it ends, even past the digit count ("0.12345" /
// "1" with three digits). An inexact one fills every digit and rounds the last: "2" / "3" gives
// "0.666666667", "1" / "99" keeps its trailing zero as "0.010101010", and "1" / "3000000000" shows
// nine zeros. Half rounds away from zero here too: with no digits, "7" / "2" gives "4" and "-7" /
// "2" gives "-4".
const Row kDivideRows[] = {
    {kFloating, kDivide, "1", "3", "0.333333333"},   {kFloating, kDivide, "2", "3", "0.666666667"},
    {kFloating, kDivide, "10", "4", "2.5"},          {kFloating, kDivide, "-7", "2", "-3.5"},
    {kFloating, kDivide, "1", "8", "0.125"},         {kFloating, kDivide, "1", "7", "0.142857143"},
    {kFloating, kDivide, "22", "7", "3.142857143"},  {kFloating, kDivide, "100", "7", "14.285714286"},
    {kFloating, kDivide, "1", "99", "0.010101010"},  {kFloating, kDivide, "1", "16", "0.0625"},
    {kFloating, kDivide, "1", "1024", "0.000976563"}, {kFloating, kDivide, "6", "3", "2"},
    {kFloating, kDivide, "1", "1", "1"},             {kFloating, kDivide, "1", "0.3", "3.333333333"},
    {kFloating, kDivide, "0.1", "3", "0.033333333"}, {kFloating, kDivide, "0.001", "7", "0.000142857"},
    {kFloating, kDivide, "10", "0.25", "40"},        {kFloating, kDivide, "1.5", "0.3", "5"},
    {kFloating, kDivide, "7", "-0.5", "-14"},        {kFloating, kDivide, "-6", "-0.5", "12"},
    {kFloating, kDivide, "1.23456789012", "1", "1.23456789012"},
    {kFloating, kDivide, "1", "007", "0.142857143"}, {kFloating, kDivide, "0", "5", "0"},
    {kFloating, kDivide, "-0", "5", "-0"},           {kFloating, kDivide, "0", "-5", "-0"},
    {kFloating, kDivide, "", "5", "0"},              {kFloating, kDivide, "100", "4", "25"},
    {kFloating, kDivide, "5", "10000000000", "0.000000001"},
    {kFloating, kDivide, "1", "3000000000", "0.000000000"},
    {kFloating, kDivide, "1", "30000000000", "0.000000000"},
    {kFloating, kDivide, "123456789012345678901234567890", "987654321987654321", "124999998748.437501153", true},
    {kFixed2, kDivide, "1", "3", "0.33"},   {kFixed2, kDivide, "2", "3", "0.67"},
    {kFixed2, kDivide, "1", "8", "0.13"},   {kFixed2, kDivide, "7", "2", "3.50"},
    {kFixed2, kDivide, "-7", "2", "-3.50"}, {kFixed2, kDivide, "10", "4", "2.50"},
    {kFixed2, kDivide, "1", "200", "0.01"}, {kFixed2, kDivide, "-1", "200", "-0.01"},
    {kFixed2, kDivide, "1", "201", "0.00"},
    {kFixed0, kDivide, "1", "3", "0"},      {kFixed0, kDivide, "2", "3", "1"},
    {kFixed0, kDivide, "1", "8", "0"},      {kFixed0, kDivide, "7", "2", "4"},
    {kFixed0, kDivide, "-7", "2", "-4"},    {kFixed0, kDivide, "10", "4", "3"},
    {kFixed5, kDivide, "1", "3", "0.33333"}, {kFixed5, kDivide, "2", "3", "0.66667"},
    {kFixed5, kDivide, "1", "8", "0.12500"}, {kFixed5, kDivide, "7", "2", "3.50000"},
    {kFixed5, kDivide, "-7", "2", "-3.50000"}, {kFixed5, kDivide, "10", "4", "2.50000"},
    {kDigits5, kDivide, "1", "3", "0.33333"}, {kDigits5, kDivide, "2", "3", "0.66667"},
    {kDigits3, kDivide, "1", "3", "0.333"},  {kDigits3, kDivide, "2", "3", "0.667"},
    {kDigits3, kDivide, "1", "8", "0.125"},  {kDigits3, kDivide, "7", "2", "3.5"},
    {kDigits3, kDivide, "-7", "2", "-3.5"},  {kDigits3, kDivide, "10", "4", "2.5"},
    {kDigits3, kDivide, "1", "16", "0.063"}, {kDigits3, kDivide, "0.12345", "1", "0.12345"},
    {kDigits0, kDivide, "1", "3", "0"},      {kDigits0, kDivide, "2", "3", "1"},
    {kDigits0, kDivide, "1", "8", "0"},      {kDigits0, kDivide, "7", "2", "4"},
    {kDigits0, kDivide, "-7", "2", "-4"},    {kDigits0, kDivide, "10", "4", "3"},
};

// Each table is its own instantiation, so names read like
// Add/Arithmetic.GivesTheExpectedText/floating_Add_0 and one table can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Add, Arithmetic, ::testing::ValuesIn(kAddRows), Describe);
INSTANTIATE_TEST_SUITE_P(Subtract, Arithmetic, ::testing::ValuesIn(kSubtractRows), Describe);
INSTANTIATE_TEST_SUITE_P(Multiply, Arithmetic, ::testing::ValuesIn(kMultiplyRows), Describe);
INSTANTIATE_TEST_SUITE_P(Divide, Arithmetic, ::testing::ValuesIn(kDivideRows), Describe);

using ArithmeticSequence = InitialisedModule;

// A division that had to round, followed by exact results: each later text must come out short, as
// in a fresh module, so nothing of the rounding carries into later calls.
TEST_F(ArithmeticSequence, AnInexactDivisionDoesNotReachLaterResults) {
    EXPECT_EQ(grox::test::Arithmetic(kDivide, "2", "3"), "0.666666667");
    EXPECT_EQ(grox::test::Arithmetic(kAdd, "1.50", "1.50"), "3");
    EXPECT_EQ(grox::test::Arithmetic(kMultiply, "1.5", "2"), "3");
    EXPECT_EQ(grox::test::Arithmetic(kDivide, "1", "8"), "0.125");
}

TEST_F(ArithmeticSequence, DecimalAndThousandsAsAScriptUsesThem) {
    // Decimal(-5) turns fixed mode off and asks for five quotient digits; the call returns 1.
    EXPECT_EQ(IntegerCall(kDecimal, {IntegerArgument(-5)}), 1);
    EXPECT_EQ(grox::test::Arithmetic(kDivide, "1", "3"), "0.33333");
    EXPECT_EQ(grox::test::Arithmetic(kDivide, "2", "3"), "0.66667");
    // Two fixed places: "1.005" rounds up to "1.01" and "7" is padded to "7.00".
    IntegerCall(kDecimal, {IntegerArgument(2)});
    EXPECT_EQ(grox::test::Arithmetic(kAdd, "1.005", "0"), "1.01");
    EXPECT_EQ(grox::test::Arithmetic(kAdd, "7", "0"), "7.00");
    // Back to nine floating digits before grouping, so the sum has no padded decimals and
    // "1234568" gains only its commas.
    IntegerCall(kDecimal, {IntegerArgument(-9)});
    IntegerCall(kThousands, {IntegerArgument(1)});
    EXPECT_EQ(grox::test::Arithmetic(kAdd, "1234567", "1"), "1,234,568");
}

// Each divisor that reads as zero fails the call with status -1, the illegal-operation text as
// result and lastError 234, kDivisionByZeroError. Texts without any digit, such as "abc", "-" or
// "", read as zero here.
TEST_F(ArithmeticSequence, ZeroDivisorsSetLastError) {
    for (const char* divisor : {"0", "0.000", "-0", "", "-", ".", "abc", "00"}) {
        Outcome outcome = Call(kDivide, {TextArgument("1"), TextArgument(divisor)});
        EXPECT_EQ(outcome.status, -1) << divisor;
        EXPECT_EQ(outcome.text, kIllegalOperation);
        EXPECT_EQ(IntegerCall(kGetLastError, {}), 234) << divisor;
    }
    // Texts and settings are checked first: a malformed zero is no division by zero.
    const std::string overlong(2048, '0');
    // A trailing sign, a second decimal point and a text of 2048 zeros are rejected before any
    // division.
    for (const char* divisor : {"0-", "0.0.0", overlong.c_str()}) {
        EXPECT_EQ(Call(kDivide, {TextArgument("1"), TextArgument(divisor)}).status, -1);
        // The expected 0 also shows each of these failing calls cleared the 234 the loop above
        // left.
        EXPECT_EQ(IntegerCall(kGetLastError, {}), 0);
    }
}

// The host asks the processor at each initialisation and runs every later call on its
// answer; the same texts either way.
TEST_F(ArithmeticSequence, InitialisationTakesTheWayTheProcessorRuns) {
    // Three hundred digits put the product far past the 38 digits the multiply rows keep in words.
    const std::string digits300(300, '7');
    std::vector<std::string> texts;
    // The pinned false pass runs baseline; the second pass takes what the real processor reports,
    // so on a processor without AVX-512 both passes run the same way.
    for (bool hasAvx512 : {false, fake::RealProcessorHasAvx512()}) {
        fake::PinProcessor(hasAvx512);
        // Initialisation is repeated under each pinned answer, since the host asks the processor
        // only then.
        ASSERT_EQ(Initialise(), 9);
        EXPECT_EQ(moduleState.instructions, hasAvx512 ? Instructions::Avx512 : Instructions::Baseline);
        // Multiplication, division and addition joined in one string, so one comparison covers all
        // three.
        texts.push_back(grox::test::Arithmetic(kMultiply, digits300.c_str(), digits300.c_str()) +
                        grox::test::Arithmetic(kDivide, digits300.c_str(), "7") + grox::test::Arithmetic(kAdd, "1.5", "2"));
    }
    // The texts must match character for character, whichever way the engine ran.
    EXPECT_EQ(texts[0], texts[1]);
}

}  // namespace
}  // namespace grox::test
