// grox's rules held to the module's: its function table against the module's enumeration,
// its diagnosis of a refused call against the loaded module's verdict (a table over every
// refusal class, then randomized texts and settings), and, end to end, the script-level
// behaviours that rest on them: values across separator changes, --strict, integer
// parameters, flat chains, quit, statement-like comments and bounded messages.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "grox/diagnosis.h"
#include "grox/functions.h"
#include "grox/module.h"
#include "grox/number_reading.h"
#include "grox/settings_record.h"
#include "grox/text.h"
#include "grox_run.h"

namespace grox::command_line {
namespace {

// The loaded module, once for every in-process test: its settings persist from call to call
// as they do under grox, and each test sets what it needs.
Module& LoadedModule() {
    // Built on the first call and kept for the whole test program, by the language's rule for
    // function-local statics. A module that fails to open is reported once, with its error text,
    // as a nonfatal failure of whichever test asks first.
    static std::unique_ptr<Module> module = [] {
        std::string error;
        std::unique_ptr<Module> opened = Module::Open(GROX_MODULE_PATH, &error);
        if (!opened) ADD_FAILURE() << error;
        return opened;
    }();
    return *module;
}

// Checks the mapping both ways. Equal sizes plus both loops make the module's functions and
// kFunctions correspond one to one. An entry's operator is checked only when it has one.
TEST(FunctionTable, AgreesWithTheModulesEnumeration) {
    const Module& module = LoadedModule();
    ASSERT_EQ(module.Functions().size(), std::size(kFunctions));
    for (const FunctionInfo& function : module.Functions()) {
        // ASSERT stops the test at the first module function with no description, before the lines
        // below dereference it.
        ASSERT_NE(function.description, nullptr) << function.name << " is not in grox's table as the module gives it";
        EXPECT_EQ(function.description->id, function.id);
        // The module gives names in lower case, so the description's name is lowered before the
        // comparison.
        EXPECT_EQ(LowerCase(function.description->name), function.name);
    }
    for (const FunctionDescription& description : kFunctions) {
        const FunctionInfo* function = module.ById(description.id);
        ASSERT_NE(function, nullptr) << description.name;
        // This compares pointers: the module's info must point at this very table entry, not at an
        // equal copy.
        EXPECT_EQ(function->description, &description);
        // An op of 0 marks a function with no operator, which ForOperator is not asked about.
        if (description.op != 0) {
            EXPECT_EQ(module.ForOperator(description.op), function) << description.op;
        }
    }
}

// grox's record and the module, given the same settings calls.
struct Session {
    // Every Session shares the one loaded module, so its settings carry over from earlier tests
    // and rounds. The record, though, starts fresh with each Session. Call SetOptions before Run
    // so that the two agree.
    Module& module = LoadedModule();
    SettingsRecord record;

    // The module gets the call first, and the record replays it only once the module has accepted
    // it. A failing ASSERT here returns from Set alone, not from the calling test. The origin is
    // always noted as "test".
    void Set(int32_t id, const std::vector<Value>& arguments) {
        const FunctionInfo& function = *module.ById(id);
        ASSERT_TRUE(module.Call(function, arguments).ok);
        record.Apply(function, arguments, "test");
    }
    // The arguments go to kSetOptions in this order: fixed, quotient digits, places, grouping, own
    // separators, decimal text, thousands text.
    void SetOptions(int32_t fixed, int32_t quotientDigits, int32_t places, int32_t grouping, int32_t own,
                    const std::string& decimal, const std::string& thousands) {
        Set(kSetOptions, {Value::OfInteger(fixed), Value::OfInteger(quotientDigits), Value::OfInteger(places),
                          Value::OfInteger(grouping), Value::OfInteger(own), Value::OfText(decimal), Value::OfText(thousands)});
    }

    // Pairs the module's answer with grox's independent diagnosis of the same call, so that
    // ExpectAgreement can compare them.
    struct Verdict {
        bool ok;
        int32_t lastError;
        Diagnosis diagnosis;
    };
    // Both operands go in as texts, so the module does its own reading of them. The diagnosis is
    // worked out from the record's settings and never asks the module.
    Verdict Run(char op, const std::string& a, const std::string& b) {
        const FunctionInfo& function = *module.ForOperator(op);
        CallOutcome outcome = module.Call(function, {Value::OfText(a), Value::OfText(b)});
        int32_t lastError = module.Call(*module.ById(kGetLastError), {}).value.integer;
        return {outcome.ok, lastError, DiagnoseArithmetic(op, record, a, b)};
    }
};

// Settings calls replayed through the module's own handlers: grox's copy holds what the
// module's settings code made of the arguments, and each setting's origin is the line of the
// last call that set it.
TEST(SettingsRecord, ReplaysCallsThroughTheModulesHandlersAndNotesWhere) {
    Module& module = LoadedModule();
    SettingsRecord record;
    auto apply = [&](int32_t id, const std::vector<Value>& arguments, const std::string& where) {
        const FunctionInfo& function = *module.ById(id);
        ASSERT_TRUE(module.Call(function, arguments).ok);
        record.Apply(function, arguments, where);
    };
    // The decimal text ",x" is two bytes long, and the expectations below show the record keeps
    // only its first byte, ','.
    apply(kSetOptions, {Value::OfInteger(1), Value::OfInteger(9), Value::OfInteger(2), Value::OfInteger(0), Value::OfInteger(1),
                        Value::OfText(",x"), Value::OfText(".")},
          "s:1");
    // Thousands(7) is stored as the integer 7, not folded into a 0/1 flag.
    apply(kThousands, {Value::OfInteger(7)}, "s:2");
    apply(kDecimal, {Value::OfInteger(-5)}, "s:3");
    const Settings& stored = record.Stored();
    EXPECT_EQ(stored.decimalChar, ',');
    EXPECT_EQ(stored.thousandsChar, '.');
    EXPECT_EQ(stored.groupThousands, 7);
    EXPECT_EQ(stored.fixedDecimals, 0);
    EXPECT_EQ(stored.decimalPlaces, 2);
    EXPECT_EQ(stored.divisionDigits, 5);
    EXPECT_EQ(record.DecimalOrigin().setAt, "s:1");
    EXPECT_FALSE(record.DecimalOrigin().fromLocale);
    EXPECT_EQ(record.ThousandsOrigin().setAt, "s:1");
    EXPECT_EQ(record.GroupingSetAt(), "s:2");
    EXPECT_EQ(record.PlacesSetAt(), "s:3");
    EXPECT_EQ((Notation{',', '.'}), record.Now());
}

// The parameters grox finds by name are in its table, and the last error it names is the
// module's.
TEST(FunctionTable, NamesWhatGroxLooksUp) {
    // ParameterIndex returns parameters.size() for a name it does not find. That is why the checks
    // use less-than for known names and equality for "none such".
    const FunctionDescription& setOptions = *DescribeFunction(kSetOptions);
    for (const char* name : {"ownSeparators", "decimal", "thousands"}) {
        EXPECT_LT(ParameterIndex(setOptions, name), setOptions.parameters.size()) << name;
    }
    EXPECT_EQ(ParameterIndex(setOptions, "none such"), setOptions.parameters.size());
    // The summary text is built from kDivisionByZeroError, so grox's table and its constant cannot
    // drift apart unnoticed.
    EXPECT_EQ(DescribeFunction(kGetLastError)->summary,
              std::to_string(kDivisionByZeroError) + " right after a division by zero, else 0");
}

// The module's verdict and grox's diagnosis tell the same: success exactly when grox finds
// no refusal, a division by zero exactly when the module's last error says so.
void ExpectAgreement(const Session::Verdict& verdict, const std::string& what) {
    // The module succeeds exactly when grox finds no refusal.
    EXPECT_EQ(verdict.ok, verdict.diagnosis.refusal == Refusal::None) << what;
    // A nonzero last error appears exactly when the refusal is a division by zero, and with no
    // other refusal class.
    EXPECT_EQ(verdict.lastError != 0, verdict.diagnosis.refusal == Refusal::DivisionByZero) << what;
    // Every refusal comes with a cause text, and a success comes with none.
    EXPECT_EQ(verdict.diagnosis.cause.empty(), verdict.ok) << what;
}

struct RefusalCase {
    const char* name;
    std::vector<int32_t> options;  // fixed, quotient digits, places, grouping
    std::string decimal;
    std::string thousands;
    char op;
    std::string a;
    std::string b;
    Refusal refusal;
};

class RefusalClasses : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalClasses, DiagnosisMatchesTheModule) {
    const RefusalCase& c = GetParam();
    Session session;
    // Own separators are on, so the case's decimal and thousands texts are what the module uses.
    session.SetOptions(c.options[0], c.options[1], c.options[2], c.options[3], 1, c.decimal, c.thousands);
    Session::Verdict verdict = session.Run(c.op, c.a, c.b);
    ExpectAgreement(verdict, c.name);
    // Beyond agreeing with the module, the diagnosis must also name the expected class, not merely
    // some refusal.
    EXPECT_EQ(verdict.diagnosis.refusal, c.refusal);
}

std::string Repeated(size_t count, char c) { return std::string(count, c); }

const RefusalCase kRefusalCases[] = {
    {"accepted", {0, 9, 0, 0}, ".", ",", '+', "1,234.50", "-0.75", Refusal::None},
    {"accepted_lenient", {0, 9, 0, 1}, ",", ".", '*', "EUR 1.000,5", "(2)", Refusal::None},
    {"decimal_zero_byte", {0, 9, 0, 0}, "", ",", '+', "1", "1", Refusal::Settings},
    {"decimal_digit", {0, 9, 0, 0}, "7", ",", '-', "1", "1", Refusal::Settings},
    {"decimal_minus", {0, 9, 0, 0}, "-", ",", '*', "1", "1", Refusal::Settings},
    {"thousands_same_as_decimal", {0, 9, 0, 1}, ".", ".", '/', "1", "1", Refusal::Settings},
    {"thousands_digit", {0, 9, 0, 1}, ".", "0", '+', "1", "1", Refusal::Settings},
    {"negative_places", {1, 9, -1, 0}, ".", ",", '+', "1", "1", Refusal::Settings},
    {"misplaced_minus", {0, 9, 0, 0}, ".", ",", '+', "1e-3", "0", Refusal::Operand},
    {"double_minus", {0, 9, 0, 0}, ".", ",", '+', "0", "--5", Refusal::Operand},
    {"second_decimal", {0, 9, 0, 0}, ",", ".", '/', "1,2,3", "1", Refusal::Operand},
    {"too_many_bytes", {0, 9, 0, 0}, ".", ",", '+', Repeated(2047, ' ') + "1", "1", Refusal::Operand},
    {"too_many_characters", {0, 9, 0, 0}, ".", ",", '-', Repeated(2047, '1'), "1", Refusal::Operand},
    {"lined_up_too_long", {0, 9, 0, 0}, ".", ",", '+', Repeated(2000, '1'), "0." + Repeated(100, '1'), Refusal::LinedUp},
    {"fixed_places_too_many", {1, 9, 2045, 0}, ".", ",", '*', "1.5", "1", Refusal::LinedUp},
    {"fixed_places_at_the_limit", {1, 9, 2044, 0}, ".", ",", '+', "1.5", "1", Refusal::None},
    {"dividend_extended_too_long", {0, 2040, 0, 0}, ".", ",", '/', Repeated(10, '1'), "3", Refusal::Extended},
    {"divisor_fraction_moves_the_dividend", {0, 9, 0, 0}, ".", ",", '/', Repeated(2000, '1'), "0." + Repeated(100, '1'),
     Refusal::Extended},
    {"sum_too_long", {0, 9, 0, 0}, ".", ",", '+', Repeated(2046, '9'), "1", Refusal::ResultTooLong},
    {"grouped_result_too_long", {0, 9, 0, 1}, ".", ",", '+', Repeated(1600, '9'), "0", Refusal::ResultTooLong},
    {"product_too_long", {0, 9, 0, 0}, ".", ",", '*', Repeated(1100, '9'), Repeated(1100, '9'), Refusal::ResultTooLong},
    {"division_by_zero", {0, 9, 0, 0}, ".", ",", '/', "1", "0.000", Refusal::DivisionByZero},
    {"division_by_nothing", {0, 9, 0, 0}, ".", ",", '/', "1", "abc", Refusal::DivisionByZero},
};

// gtest calls this to print a parameter, so a failure shows the case name instead of a dump of
// texts thousands of bytes long.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Test names come from the case names, which gtest requires to be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(GroxRules, RefusalClasses, testing::ValuesIn(kRefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

// Texts and settings drawn at random, aimed at the boundaries: separators that are and are
// not usable, fixed places and quotient digits near the register's limit, texts of stray
// signs, decimal characters and ignored bytes, and long runs of digits around 2046.
class Generator {
public:
    // The fixed seed makes every round reproducible, so the round number in a failure message is
    // enough to replay it.
    explicit Generator(uint64_t seed) : random_(seed) {}

    // Uniform over 0 to n - 1. n must be at least 1.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    template <typename T>
    T Pick(std::initializer_list<T> choices) { return choices.begin()[Below(choices.size())]; }

    // One draw in four comes from the odd set: multi-byte, empty, digit, minus, and characters
    // other than . and ,. Otherwise the result is "." or ",". When both draws are ordinary, the
    // decimal and thousands characters are the same half the time.
    std::string Separator() {
        return Below(4) == 0 ? Pick<std::string>({"'", " ", "", "5", "-", "ab"}) : Pick<std::string>({".", ","});
    }

    // One text in six is long, and the rest are short mixes drawn from a small alphabet.
    std::string Text(char decimal, char thousands) {
        std::string text;
        if (Below(6) == 0) {
            // long: digits near the register's limit, a point somewhere, perhaps padding
            size_t digits = 1990 + Below(70);
            text = std::string(digits, '9');
            // Every byte of the '9' fill is overwritten with a random digit.
            for (char& c : text) c = static_cast<char>('0' + Below(10));
            // The decimal character replaces one digit, so the length stays the same.
            if (Below(2) == 0) text[Below(digits)] = decimal;
            if (Below(3) == 0) text.insert(0, Below(20), ' ');
            if (Below(4) == 0) text.insert(0, "-");
            return text;
        }
        // Minus, point and comma appear twice to raise their odds. The current separators are
        // appended so they occur even when they are neither point nor comma.
        const std::string alphabet = std::string("0123456789--..,, e+x$") + decimal + thousands;
        // The length runs from 0 to 11, so empty texts occur.
        size_t length = Below(12);
        for (size_t i = 0; i < length; ++i) text += alphabet[Below(alphabet.size())];
        if (Below(4) == 0) text += "0";
        return text;
    }

private:
    std::mt19937_64 random_;
};

// The one Session persists across all 8000 rounds, and each round's SetOptions overwrites the
// last. Set asserts success, so the module must accept every drawn combination at the settings
// call, even unusable separators and INT_MAX digits.
TEST(RandomCalls, DiagnosisAgreesWithTheModule) {
    Generator generate(15);
    Session session;
    for (int round = 0; round < 8000; ++round) {
        std::string decimal = generate.Separator();
        std::string thousands = generate.Separator();
        int32_t fixed = generate.Pick({0, 0, 1, 7});
        int32_t quotientDigits = generate.Pick({9, 0, -3, 100, 2030, 2046, INT_MAX});
        int32_t places = generate.Pick({0, 2, 5, 0, 2, -1, 1000, 2044, 2046});
        int32_t grouping = generate.Pick({0, 1});
        int32_t own = generate.Below(8) == 0 ? 0 : 1;
        session.SetOptions(fixed, quotientDigits, places, grouping, own, decimal, thousands);
        // Decimal and Thousands sometimes follow SetOptions, so the record must also track
        // settings changed by later calls.
        if (generate.Below(5) == 0) session.Set(kDecimal, {Value::OfInteger(generate.Pick({INT_MIN, -5, 0, 3, INT_MAX}))});
        if (generate.Below(8) == 0) session.Set(kThousands, {Value::OfInteger(generate.Pick({0, 1, -7}))});
        // The texts use the characters the record holds, which can differ from the drawn separator
        // texts, for instance only the first byte of "ab".
        const Settings& now = session.record.Stored();
        std::string a = generate.Text(now.decimalChar, now.thousandsChar);
        std::string b = generate.Text(now.decimalChar, now.thousandsChar);
        char op = generate.Pick({'+', '-', '*', '/'});
        // The message carries the round, both operands quoted and the separators, so that one
        // failure can be rebuilt by hand.
        ExpectAgreement(session.Run(op, a, b), "round " + std::to_string(round) + ": " + Quoted(a) + " " + op + " " +
                                                   Quoted(b) + " with " + DescribeCharacter(now.decimalChar) + " and " +
                                                   DescribeCharacter(now.thousandsChar));
        // Stops at the first failing round rather than reporting thousands of follow-on
        // disagreements.
        if (HasFailure()) return;
    }
}

// The grouping rule, held to an independent statement of it and to the module: with the
// digits, the decimal character (D) and the thousands character (T) of a text kept in order,
// a text is well grouped when they read \d*(T\d{3})*(D\d*)?; grox warns exactly about the
// others the module takes, and the value it says the module reads is the module's own sum
// of the text and 0.
bool WellGrouped(const std::string& text, char decimal, char thousands) {
    // Compiled once. The D and T in the pattern are the literal letters the loop writes.
    static const std::regex kWellGrouped(R"(\d*(T\d{3})*(D\d*)?)");
    std::string kept;
    for (char c : text) {
        if (c >= '0' && c <= '9') kept += c;
        if (c == decimal) kept += 'D';
        if (c == thousands) kept += 'T';
    }
    return std::regex_match(kept, kWellGrouped);
}

// A number text in one form: no leading zeros but one, no trailing fraction zeros, no sign on zero.
std::string Canonical(std::string number, char decimal) {
    // The word "zero" maps to "0".
    if (number == "zero") return "0";
    // The sign is set aside and restored at the end unless the number is zero. "-0.0" trims to
    // "0.0", then "0.", then "0", and is returned unsigned.
    bool negative = !number.empty() && number[0] == '-';
    if (negative) number.erase(0, 1);
    size_t point = number.find(decimal);
    // Trailing zeros are trimmed only when there is a decimal character, so "100" keeps its zeros.
    if (point != std::string::npos) {
        while (number.back() == '0') number.pop_back();
        if (number.back() == decimal) number.pop_back();
    }
    size_t leading = 0;
    while (leading + 1 < number.size() && number[leading] == '0' && number[leading + 1] != decimal) ++leading;
    number.erase(0, leading);
    return negative && number != "0" ? "-" + number : number;
}

// "... is read as X: ..." -> X
std::string ReadValue(const std::string& warning) {
    const std::string lead = "is read as ";
    size_t from = warning.find(lead) + lead.size();
    return warning.substr(from, warning.find(": ", from) - from);
}

// Uses 20000 rounds with fixed places off, 9 quotient digits and own separators on, over four
// separator pairs, with grouping drawn at random.
TEST(RandomTexts, GroupingWarningsFollowTheRuleAndTheModulesReading) {
    Generator generate(30);
    Session session;
    const FunctionInfo& add = *session.module.ForOperator('+');
    int warned = 0;
    for (int round = 0; round < 20000; ++round) {
        auto [decimal, thousands] = generate.Pick<std::pair<std::string, std::string>>({{".", ","}, {",", "."}, {".", "'"}, {",", " "}});
        session.SetOptions(0, 9, 0, generate.Pick({0, 1}), 1, decimal, thousands);
        const char d = decimal[0];
        const char t = thousands[0];
        // Digits appear four times over, the decimal character twice and the thousands character
        // four times, so misgrouped texts are common.
        const std::string alphabet = std::string("0123456789012345678901234567890123456789--+ ex") + d + d + t + t + t + t;
        std::string text;
        for (size_t length = generate.Below(15); text.size() < length;) text += alphabet[generate.Below(alphabet.size())];

        const std::string what = "round " + std::to_string(round) + ": " + Quoted(text) + " with " + decimal + " and " + thousands;
        // Adding "0" makes the module's answer its reading of the text alone.
        CallOutcome sum = session.module.Call(add, {Value::OfText(text), Value::OfText("0")});
        std::optional<std::string> misgrouped = MisGrouped(text, d, t);
        std::optional<std::string> lost = LostMeaning(text, d, t);
        // A text the module refuses gets no grouping or meaning warning; only a cause is given, as
        // the script case refused_text_gets_a_cause_only shows.
        if (!sum.ok) {
            EXPECT_FALSE(misgrouped) << what;
            EXPECT_FALSE(lost) << what;
        } else {
            // The misgrouping warning is given exactly when the independent rule in WellGrouped
            // says the text is not well grouped.
            EXPECT_EQ(misgrouped.has_value(), !WellGrouped(text, d, t)) << what;
            for (const std::optional<std::string>& warning : {misgrouped, lost}) {
                if (!warning) continue;
                std::string answered = sum.value.text;
                std::erase(answered, t);  // the module's grouping, when it is on
                // Both sides are put in canonical form, because the warning and the module may
                // write the same number differently. In point_grouping_under_comma the warning
                // says "1,23450" while the module prints "1,2345", and both become "1,2345".
                EXPECT_EQ(Canonical(ReadValue(*warning), d), Canonical(answered, d)) << what << ": " << *warning;
            }
            warned += misgrouped.has_value() ? 1 : 0;
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(warned, 1000);  // the texts reach both sides of the rule
}

struct ScriptCase {
    // With err left empty and status 0, a case expects a clean success that writes nothing to
    // standard error.
    ScriptCase(const char* name_, std::string script_, std::string out_, std::string err_ = "", int status_ = 0)
        : name(name_), script(std::move(script_)), out(std::move(out_)), err(std::move(err_)), status(status_) {}
    const char* name;
    std::string script;  // on standard input
    std::string out;
    std::string err;     // expected in standard error; empty: none at all
    // The exit status grox must end with: 1 in the error cases below.
    int status;
};

class Scripts : public testing::TestWithParam<ScriptCase> {};

// Runs the case's script on standard input with `options` before "-".
void ExpectScript(const ScriptCase& c, std::vector<std::string> options) {
    options.push_back("-");
    // Standard output is compared whole, and grox's standard error is shown when it differs.
    GroxRun run = RunGrox(options, c.script);
    EXPECT_EQ(run.out, c.out) << run.err;
    // Standard error is matched as a substring, so a case need only quote its distinctive part.
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.status, c.status);
}

// Runs the case with no options.
TEST_P(Scripts, PrintWhatTheyShould) { ExpectScript(GetParam(), {}); }

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

// The test name comes from the case's name.
std::string CaseName(const testing::TestParamInfo<ScriptCase>& param) { return param.param.name; }

// In order, the arguments are: fixed 0, quotient digits 9, places 0, grouping, own separators 1,
// decimal, thousands. The Grouped forms differ only in the grouping argument. Each ends in a
// newline so it can be spliced in as a whole line.
constexpr const char* kEuropean = "ok = grox_SetOptions(0, 9, 0, 0, 1, \",\", \".\")\n";
constexpr const char* kEuropeanGrouped = "ok = grox_SetOptions(0, 9, 0, 1, 1, \",\", \".\")\n";
constexpr const char* kPlain = "ok = grox_SetOptions(0, 9, 0, 0, 1, \".\", \",\")\n";
constexpr const char* kPlainGrouped = "ok = grox_SetOptions(0, 9, 0, 1, 1, \".\", \",\")\n";

// A value computed or written under one pair of separators is the same number under the
// next: passed and printed with the separators in force, its digits as they were.
const ScriptCase kSeparatorChanges[] = {
    {"result_to_comma", std::string("x = 1.5 * 1\n") + kEuropean + "x * 2\nx\n", "3\n1,5\n"},
    {"literal_to_comma", std::string("y = 1.5\n") + kEuropean + "y * 2\ny\n", "3\n1,5\n"},
    {"negative_result_back_to_point", std::string(kEuropean) + "x = \"-1,5\" * 1\n" + kPlain + "x\nx * 2\n", "-1.5\n-3\n"},
    {"grouped_result_ungrouped", std::string(kPlainGrouped) + "x = 1234567.5 + 0\nx\n" + kEuropean + "x\nx + 0\n",
     "1,234,567.5\n1234567,5\n1234567,5\n"},
    {"grouped_result_separators_swapped", std::string(kEuropeanGrouped) + "x = \"1.234,5\" * 1\n" + kPlainGrouped + "x\nx * 1\n",
     "1234.5\n1,234.5\n"},
    {"apostrophe_thousands", "ok = grox_SetOptions(0, 9, 0, 1, 1, \".\", \"'\")\nx = 1234567 + 0\nx\n" + std::string(kEuropean) +
                                 "x\nx - 1\n",
     "1'234'567\n1234567\n1234566\n"},
    {"fixed_places_kept", "ok = grox_SetOptions(1, 9, 2, 1, 1, \",\", \".\")\nx = \"1.234,5\" * 1\nx\n" + std::string(kPlain) +
                              "x\nx / 2\n",
     "1.234,50\n1234.50\n617.25\n"},
    {"fixed_places_negative", "ok = grox_SetOptions(1, 9, 2, 0, 1, \",\", \".\")\nx = -1 / 3\n" + std::string(kPlain) + "x\nx * 3\n",
     "-0.33\n-0.99\n"},
    {"integer_parameter_after_change", std::string(kEuropeanGrouped) + "n = 1000 * 2\n" + kPlain + "ok = grox_Decimal(n / 1000)\n1 / 3\n",
     "0.33\n"},
    {"round_trip", std::string(kEuropeanGrouped) + "x = 1234.5 * 1000\n" + kPlainGrouped + "y = x + 0\n" + kEuropeanGrouped + "y\n",
     "1234500\n"},
};

INSTANTIATE_TEST_SUITE_P(SeparatorChanges, Scripts, testing::ValuesIn(kSeparatorChanges), CaseName);

// A bare number is printed in canonical form: "007" as 7 and ".5" as 0.5. A quoted text is printed
// as written. With grox_Decimal(2), 9.995 rounds up and is padded to "10.00".
const ScriptCase kLiterals[] = {
    {"leading_zeros", "007\n", "7\n"},
    {"bare_fraction", ".5\n", "0.5\n"},
    {"fixed_places_round", "ok = grox_Decimal(2)\n9.995\n", "10.00\n"},
    {"grouped", "ok = grox_Thousands(1)\n1234567\n", "1,234,567\n"},
    {"in_the_decimal_character", std::string(kEuropean) + "-0.25\n", "-0,25\n"},
    {"text_as_written", "\"007\"\n", "007\n"},
};

INSTANTIATE_TEST_SUITE_P(Literals, Scripts, testing::ValuesIn(kLiterals), CaseName);

const ScriptCase kIntegerParameters[] = {
    {"computed_integer", "n = 1 + 1\nok = grox_Decimal(n)\n1 / 3\n", "0.33\n"},
    {"computed_integer_with_zero_fraction", "ok = grox_Decimal(2)\nn = 3 * 1\nok = grox_Decimal(n)\n1 / 3\n", "0.333\n"},
    {"negative_computed_integer", "ok = grox_Decimal(0 - 4)\n1 / 3\n", "0.3333\n"},
    {"out_of_range", "ok = grox_Decimal(99999999999)\n", "",
     "error: argument 1 of grox_decimal must be an integer from -2147483648 to 2147483647, not the number 99999999999", 1},
    {"fraction", "ok = grox_Decimal(1.5 + 0)\n", "",
     "must be an integer from -2147483648 to 2147483647, not the number 1.5", 1},
    {"lowest", "ok = grox_Decimal(-2147483648)\n", ""},
};

// Runs the integer parameter cases as ordinary scripts with no options.
INSTANTIATE_TEST_SUITE_P(IntegerParameters, Scripts, testing::ValuesIn(kIntegerParameters), CaseName);

// Under --strict, a text the module would read by ignoring bytes, signs or misplaced separators is
// an error with status 1. Spaces, thin-space groups and well-placed thousands characters are still
// accepted. results_pass shows that grox's own grouped results go through without complaint.
const ScriptCase kStrict[] = {
    {"fraction_bar", "grox_Add(\"1/2\", 0)\n", "", "\"/\" is not a digit, a minus sign or the decimal character \".\" (--strict)", 1},
    {"hexadecimal", "grox_Add(\"0x1F\", 0)\n", "", "is not a plain number: \"x\"", 1},
    {"infinity", "grox_Add(\"INF\", 0)\n", "", "is not a plain number: \"I\"", 1},
    {"word", "grox_Add(0, \"five\")\n", "", "argument 2 of grox_add, \"five\", is not a plain number", 1},
    {"second_minus", "grox_Add(\"-1-\", 0)\n", "", "a minus sign counts only before the number", 1},
    {"second_decimal", "grox_Add(\"1.2.3\", 0)\n", "", "a second decimal character", 1},
    {"grouped_with_spaces", "grox_Add(\"- 1,234.50\", 0)\n", "-1234.5\n"},
    {"thin_space_groups", "grox_Add(\"1\xE2\x80\x89" "234\", 0)\n", "1234\n"},
    {"european", std::string(kEuropean) + "grox_Add(\"1.234,5\", 0)\n", "1234,5\n"},
    {"european_point_is_no_decimal", std::string(kEuropean) + "grox_Add(\"1.500\", \"1,5,\")\n", "", "a second decimal character", 1},
    {"empty", "grox_Divide(1, \"\")\n", "",
     "<stdin>:1: error: argument 2 of grox_divide, \"\", is not a plain number: it has no digit (the module reads it as zero) "
     "(--strict)\n", 1},
    {"lone_minus", "grox_Add(\"-\", 1)\n", "", "argument 1 of grox_add, \"-\", is not a plain number: it has no digit", 1},
    {"lone_point", "grox_Add(\".\", 1)\n", "", "argument 1 of grox_add, \".\", is not a plain number: it has no digit", 1},
    {"spaces_only", "grox_Add(\"  \", 1)\n", "", "argument 1 of grox_add, \"  \", is not a plain number: it has no digit", 1},
    {"thousands_only", "grox_Add(\",,,\", 1)\n", "", "argument 1 of grox_add, \",,,\", is not a plain number: it has no digit", 1},
    {"second_minus_first", "grox_Add(\"--5\", 1)\n", "", "is not a plain number: a second minus sign (--strict)", 1},
    {"comma_as_decimal", "grox_Add(\"1,5\", 0)\n", "",
     "<stdin>:1: error: argument 1 of grox_add, \"1,5\", is read as 15: \",\" is the thousands character here (--strict)\n", 1},
    {"thousands_after_the_point", "grox_Add(0, \"1.234,56\")\n", "",
     "argument 2 of grox_add, \"1.234,56\", is read as 1.23456: \",\" is the thousands character here (--strict)", 1},
    {"point_grouping_under_comma", std::string(kEuropean) + "grox_Add(\"1,234.50\", 0)\n", "",
     "argument 1 of grox_add, \"1,234.50\", is read as 1,23450: \".\" is the thousands character here (--strict)", 1},
    {"well_grouped", "grox_Add(\"1,234.5\", \"-1,234,567\")\n", "-1233332.5\n"},
    {"results_pass", std::string(kEuropeanGrouped) + "x = 1234567 * 1\nx + 1\n", "1.234.568\n"},
};

class StrictScripts : public testing::TestWithParam<ScriptCase> {};

// Each case runs with --strict before the "-".
TEST_P(StrictScripts, TakeOnlyPlainNumbers) { ExpectScript(GetParam(), {"--strict"}); }

INSTANTIATE_TEST_SUITE_P(Strict, StrictScripts, testing::ValuesIn(kStrict), CaseName);

// After quit or exit, no later line runs, so the division by zero in exit_ends_a_pipe never fails.
// The warning column 6 is the ';' in "x = 5;". A space before ';' or prose after it raises no
// warning. comments_after_comments expects only that first warning for 100000 further "x;" pairs.
// A separator longer than one byte is cut to its first byte, and a warning says so. The nesting
// limit counts unary minus as well as parentheses: 201 levels is refused.
const ScriptCase kStatements[] = {
    {"quit_ends_a_pipe", "1\nquit\n2\n", "1\n"},
    {"exit_ends_a_pipe", "1\nexit\ngrox_Divide(1, 0)\n", "1\n"},
    {"quit_as_a_variable_in_an_expression", "quit = 3\nquit + 1\n", "4\n"},
    {"statement_like_comment", "x = 5; x * 2\nx\n", "5\n",
     "<stdin>:1:6: warning: the text after ';' is a comment, not a statement; put each statement on a line of its own"},
    {"spaced_comment", "x = 5 ; x * 2\nx\n", "5\n"},
    {"prose_comment", "x = 5; five, as a test\nx\n", "5\n"},
    {"comments_after_comments", "x = 5;" + [] {
         // Builds 100000 "x;" pairs after the first comment to test warning output on a very long
         // comment line.
         std::string comments;
         for (int i = 0; i < 100000; ++i) comments += "x;";
         return comments;
     }() + "\nx\n", "5\n", "<stdin>:1:6: warning: the text after ';' is a comment"},
    {"separator_cut_to_its_first_byte", "ok = grox_SetOptions(0, 9, 0, 1, 1, \",\", \"\xC2\xB7\")\n", "",
     "<stdin>:1: warning: argument 7 of grox_setoptions, \"\xC2\xB7\", is longer than one byte: the module keeps only its "
     "first, byte 0xC2, which is no character on its own"},
    {"separator_texts_unused", "ok = grox_SetOptions(0, 9, 0, 0, 0, \"ab\", \"cd\")\n", ""},
    {"division_by_zero_cause", "grox_Divide(1, 0)\n", "",
     "<stdin>:1: error: grox_divide failed: 234: GroxMath - Illegal Operation\n"
     "    cause: division by zero: the divisor \"0\" is zero (grox_GetLastError is 234)\n",
     1},
    {"misread_exponent_no_warning", "grox_Add(\"1e-3\", 0)\n", "",
     "cause: argument 1, \"1e-3\", is not a number: a minus sign counts only before the number", 1},
    {"nesting_counts_parentheses", std::string(201, '(') + "1" + std::string(201, ')') + "\n", "", "nested deeper than 200 levels", 1},
    {"nesting_counts_unary_minus", std::string(201, '-') + "x\n", "", "nested deeper than 200 levels", 1},
};

// Runs the statement cases with no options.
INSTANTIATE_TEST_SUITE_P(Statements, Scripts, testing::ValuesIn(kStatements), CaseName);

// A thousands character that groups no thousands: warned about with what the module reads,
// the result still printed. Well-grouped texts and grouped results say nothing.
const ScriptCase kGrouping[] = {
    {"comma_as_decimal", "grox_Add(\"1,5\", \"2,5\")\n", "40\n",
     "<stdin>:1: warning: argument 1 of grox_add, \"1,5\", is read as 15: \",\" is the thousands character here\n"
     "<stdin>:1: warning: argument 2 of grox_add, \"2,5\", is read as 25: \",\" is the thousands character here\n"},
    {"thousands_after_the_point", "grox_Add(\"1.234,56\", 1)\n", "2.23456\n",
     "argument 1 of grox_add, \"1.234,56\", is read as 1.23456: \",\" is the thousands character here"},
    {"point_grouping_under_comma", std::string(kEuropean) + "grox_Add(\"1,234.50\", 0)\n", "1,2345\n",
     "argument 1 of grox_add, \"1,234.50\", is read as 1,23450: \".\" is the thousands character here"},
    {"leading_comma", "grox_Multiply(\",5\", 2)\n", "10\n", "argument 1 of grox_multiply, \",5\", is read as 5"},
    {"group_of_four", "grox_Add(\"12,3456\", 0)\n", "123456\n", "\"12,3456\", is read as 123456"},
    {"trailing_comma", "grox_Add(\"1,234,\", 0)\n", "1234\n", "\"1,234,\", is read as 1234"},
    {"with_a_sign_warning_too", "grox_Add(\"+1,5\", 0)\n", "15\n",
     "\"+1,5\", is read as 15: the module ignores the sign \"+\"\n<stdin>:1: warning: argument 1 of grox_add, \"+1,5\", is read "
     "as 15: \",\" is the thousands character here\n"},
    {"well_grouped", "grox_Add(\"1,234.5\", \"-1,234,567\")\n", "-1233332.5\n"},
    {"grouped_with_currency", "grox_Add(\"$ 1,234,567.50 USD\", 0)\n", "1234567.5\n"},
    {"grouped_results", std::string(kPlainGrouped) + "x = 1234567 * 1\nx + 1\n", "1,234,568\n"},
    {"thousands_character_is_the_decimal_character", "ok = grox_SetOptions(0, 9, 0, 0, 1, \".\", \".\")\ngrox_Add(\"1.5\", 0)\n",
     "1.5\n"},
    {"refused_text_gets_a_cause_only", "grox_Add(\"1,5.5.5\", 0)\n", "", "is not a number: a second decimal character", 1},
};

// Without --strict, a misplaced thousands character only warns, and the result prints with status
// 0. "1,5" and "2,5" are read as 15 and 25, so the sum printed is 40. When the sign is ignored
// too, both warnings appear in order. Text refused outright gets only a cause and status 1.
INSTANTIATE_TEST_SUITE_P(Grouping, Scripts, testing::ValuesIn(kGrouping), CaseName);

TEST(Chains, OfAnyLengthRunFlat) {
    std::string sum = "1";
    // 100000 terms alternate "+1" and " + 1", so both spellings are covered and the total is
    // 100000.
    for (int i = 1; i < 100000; ++i) sum += i % 2 == 0 ? "+1" : " + 1";
    std::string product = "2";
    // 2999 pairs of " * 1 / 1" leave 2 unchanged.
    for (int i = 1; i < 3000; ++i) product += " * 1 / 1";
    // Left association gives ((1 - 1) - 1) - 1 = -2, which negates to 2. Grouping from the right
    // would give 0.
    GroxRun run = RunGrox({"-"}, sum + "\n" + product + "\n" + "-(1 - 1 - 1 - 1)\n");
    // Only the first 500 bytes of standard error are shown, so a failure does not flood the log.
    EXPECT_EQ(run.out, "100000\n2\n2\n") << run.err.substr(0, 500);
    EXPECT_EQ(run.status, 0);
}

TEST(Chains, QuitEndsStatementsFromTheCommandLine) {
    // The -e statements run in order, and quit stops them before "2".
    GroxRun run = RunGrox({"-e", "1", "-e", "quit", "-e", "2"});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.status, 0);
}

bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        // Steps one decoded code point at a time and stops at the first invalid sequence.
        CodePoint point = DecodeAt(text, i);
        if (!point.valid) return false;
        i += point.bytes;
    }
    return true;
}

// A megabyte of binary input on one line: the message quotes a bounded excerpt, escaped.
TEST(Messages, QuoteABoundedExcerptOfHugeInput) {
    // With a fixed seed, bytes run from 1 to 255, so no zero byte appears. Newlines are skipped,
    // so the whole MiB stays on one line.
    std::mt19937 random(15);
    std::string binary;
    while (binary.size() < (1 << 20)) {
        char c = static_cast<char>(random() % 255 + 1);
        if (c != '\n') binary += c;
    }
    // The same bytes go in as a bare statement, as a quoted operand in an assignment, and as a
    // function argument, so each path that quotes input is covered.
    for (const std::string& line : {binary, "x = \"" + binary + "\" * 1", "grox_Add(\"" + binary + "\", 1)"}) {
        GroxRun run = RunGrox({"-"}, line + "\n");
        EXPECT_EQ(run.status, 1);
        // The message stays under 1000 bytes however long the line is.
        EXPECT_LT(run.err.size(), 1000u) << run.err.substr(0, 1000);
        // Even with random bytes quoted, standard error must be valid UTF-8, so the excerpt has to
        // be escaped.
        EXPECT_TRUE(ValidUtf8(run.err)) << run.err;
    }
}

}  // namespace
}  // namespace grox::command_line
