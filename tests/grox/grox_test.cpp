// grox end to end: the real program loading the real module, driven as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grox_run.h"

namespace {

// One run of grox and what it must give: arguments, standard input, standard output compared
// exactly, a fragment of standard error, and the exit status. Rows come from two tables, kScripts
// and kMessages, and both feed the same Scripts suite.
struct ScriptCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;  // expected to appear in standard error; empty: none at all
    int status;
};

// The fixture adds nothing of its own. It is parameterised by two instantiations, so each table's
// cases get their own prefix, Grox or Messages.
class Scripts : public testing::TestWithParam<ScriptCase> {};

// Each case is one RunGrox call with no extra environment, run from the source directory, so
// relative paths in a case such as "examples" or "tests/grox/fixtures/two_places.grox" are
// resolved from there.
TEST_P(Scripts, GiveTheExpectedOutput) {
    const ScriptCase& c = GetParam();
    GroxRun run = RunGrox(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    // An empty fragment demands an empty standard error, so a case listed without one also fails
    // on any warning. A non-empty fragment is only searched for, which lets a case give just the
    // start of a message, such as "<stdin>:2:" in stops_at_first_error.
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.status, c.status);
}

// In these rows status 0 is a clean run and 1 a statement that failed. Status 2 is a problem
// before any statement runs: an unknown option, a file that cannot be opened, or a module that
// cannot be loaded or started.
const ScriptCase kScripts[] = {
    {"statements", {"-e", "grox_Add(grox_Multiply(\"1.5\", 2), \"1\")", "-e", "GROX_divide(1, 3)"}, "",
     "4\n0.333333333\n", "", 0},
    {"numbers_as_written", {"-e", "x = -0.250", "-e", "x", "-e", "grox_Subtract(1.50, x)"}, "", "-0.25\n1.75\n", "", 0},
    {"variables_and_comments", {"-"}, "; a comment\n\nprice = \"1,234.50\" ; trailing\nqty = 3\ngrox_Multiply(price, qty)\n",
     "3703.5\n", "", 0},
    {"quotes_in_strings", {"-e", "\"say \\\"hi\\\" \\\\\""}, "", "say \"hi\" \\\n", "", 0},
    {"settings", {"-"}, "ok = grox_Decimal(2)\nok = grox_Thousands(1)\ngrox_Add(1234567, 0.005)\ngrox_ExtenderInfo(0)\n",
     "1,234,567.01\n44002\n", "", 0},
    {"stdin_without_terminal", {}, "grox_Add(2, 2)\n", "4\n", "", 0},
    {"parse_error_with_caret", {"-"}, "grox_Add(1, 2)\ngrox_Add(1 2)\ngrox_Add(3, 4)\n", "3\n",
     "<stdin>:2:12: error: expected ',' or ')' in the arguments of grox_Add\n    grox_Add(1 2)\n"
     "               ^\n", 1},
    {"unterminated_string", {"-e", "grox_Add(\"1, 2)"}, "", "", "-e:1:10: error: unterminated string", 1},
    {"unknown_function", {"-e", "grox_Power(2, 3)"}, "", "",
     "-e:1:1: error: unknown function 'grox_Power' (grox --list shows them)\n", 1},
    {"wrong_count", {"-e", "grox_Divide(1)"}, "", "", "grox_divide takes 2 arguments, not 1: grox_divide(dividend, divisor)", 1},
    {"wrong_type", {"-e", "grox_Decimal(2.5)"}, "", "", "argument 1 of grox_decimal must be an integer from -2147483648 to 2147483647, not the number 2.5", 1},
    {"unknown_variable", {"-e", "grox_Add(x, 1)"}, "", "", "unknown variable 'x'", 1},
    {"division_by_zero", {"-e", "grox_Divide(1, 0)"}, "", "",
     "-e:1: error: grox_divide failed: 234: GroxMath - Illegal Operation\n"
     "    cause: division by zero: the divisor \"0\" is zero (grox_GetLastError is 234)\n", 1},
    {"other_failure", {"-e", "grox_Add(\"1.2.3\", 1)"}, "", "",
     "-e:1: error: grox_add failed: 234: GroxMath - Illegal Operation\n", 1},
    {"stops_at_first_error", {"-"}, "grox_Add(1, 1)\ngrox_Divide(1, 0)\ngrox_Add(2, 2)\n", "2\n", "<stdin>:2:", 1},
    {"keep_going", {"--keep-going", "-"}, "grox_Add(1, 1)\ngrox_Divide(1, 0)\ngrox_Add(2, 2)\n", "2\n4\n", "<stdin>:2:", 1},
    {"missing_file", {"no/such/script.grox"}, "", "", "grox: cannot open no/such/script.grox: No such file or directory\n", 2},
    {"directory", {"examples"}, "", "", "grox: cannot open examples: Is a directory\n", 2},
    {"files_and_statements_in_order", {"-e", "grox_Divide(1, 3)", "tests/grox/fixtures/two_places.grox", "-e", "grox_Divide(x, 3)"},
     "", "0.333333333\n1.67\n", "", 0},
    {"statements_of_several_lines", {"-e", "x = 2\nx * 3", "-e", "y"}, "", "6\n", "-e:3:1: error: unknown variable 'y'", 1},
    {"double_dash_ends_options", {"--", "-e"}, "", "", "grox: cannot open -e: No such file or directory", 2},
    {"byte_order_mark_skipped", {"-"}, "\xEF\xBB\xBFgrox_Add(1, 2)\n", "3\n", "", 0},
    {"control_characters_escaped", {"-e", "grox_Add(1, \x04)"}, "", "",
     "-e:1:13: error: unexpected character '\\x04'\n    grox_Add(1, \\x04)\n                ^\n", 1},
    {"caret_under_tabs_and_wide_characters", {"-e", "\tx = \"\xC3\xA9\xEF\xBC\x91\" 5"}, "", "",
     "-e:1:14: error: unexpected '5' after the expression\n    \tx = \"\xC3\xA9\xEF\xBC\x91\" 5\n    \t          ^\n", 1},
    {"nesting_limit", {"-e", std::string(20000, '(') + "1" + std::string(20000, ')')}, "", "", "nested deeper than 200 levels", 1},
    {"nested_calls_limit", {"-"}, [] {
         // Builds 20000 nested calls, each opened with "grox_Add(1, " and closed by one ')'. That
         // is 12 × 20000 + 1 + 20000 + 1 = 260002 bytes, passed on standard input, against grox's
         // limit of 200 levels.
         std::string line;
         for (int i = 0; i < 20000; ++i) line += "grox_Add(1, ";
         return line + "1" + std::string(20000, ')') + "\n";
     }(), "", "nested deeper than 200 levels", 1},
    {"print_labels_and_values", {"-e", "vat = grox_Multiply(\"19.99\", 0.2)", "-e", "print \"VAT:\", vat, 3", "-e", "print"},
     "", "VAT: 3.998 3\n\n", "", 0},
    {"list", {"--list"}, "",
     "grox_getlasterror()\ngrox_extenderinfo(n)\ngrox_add(a, b)\ngrox_subtract(a, b)\n"
     "grox_multiply(a, b)\ngrox_divide(dividend, divisor)\n"
     "grox_setoptions(fixed, quotientDigits, places, grouping, ownSeparators, decimal,\n                thousands)\n"
     "grox_decimal(n)\n"
     "grox_thousands(n)\n",
     "", 0},
    {"info", {"--info"}, "", "module: VIRUZIZ Extender\nversion: 44002\ninterface: 4\nfunctions: 9\n", "", 0},
    {"version", {"--version"}, "", "grox 44002\n", "", 0},
    {"unknown_option", {"--frobnicate"}, "", "", "grox: unknown option --frobnicate", 2},
    {"missing_statement", {"-e"}, "", "", "grox: -e needs a statement", 2},
    {"module_not_found", {"--module", "/nonexistent/libnothing.so", "-e", "1"}, "", "",
     "grox: /nonexistent/libnothing.so: cannot open shared object file: No such file or directory", 2},
    {"module_agrees_no_interface", {"--module", REFUSING_INTERFACE_MODULE, "-e", "1"}, "", "",
     "agrees none of the interface versions this host speaks (4)", 2},
    {"module_fails_to_initialise", {"--module", FAILING_INIT_MODULE, "-e", "1"}, "", "",
     "failed to initialise: Mem allocation failed", 2},
};

// gtest prints a failing parameter through this, so a failure shows the case's name instead of a
// byte dump of the struct.
void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

// Shared by both instantiations of Scripts. gtest requires each name to be unique within an
// instantiation and made only of letters, digits and underscores, hence the underscored case
// names.
std::string CaseName(const testing::TestParamInfo<ScriptCase>& param) { return param.param.name; }

// The tests are named Grox/Scripts.GiveTheExpectedOutput/<case name>.
INSTANTIATE_TEST_SUITE_P(Grox, Scripts, testing::ValuesIn(kScripts), CaseName);

// What grox says of a name it does not know, of a variable whose assignment failed, and of
// a number literal the module would not write.
const ScriptCase kMessages[] = {
    {"misspelt_function", {"-e", "grox_ad(1, 2)"}, "", "",
     "-e:1:1: error: unknown function 'grox_ad' (did you mean grox_add(a, b)? grox --list shows them)\n", 1},
    {"misspelt_in_another_case", {"-e", "GROX_Divde(1, 2)"}, "", "",
     "unknown function 'GROX_Divde' (did you mean grox_divide(dividend, divisor)? grox --list shows them)", 1},
    {"without_the_prefix", {"-e", "Multiply(2, 3)"}, "", "",
     "unknown function 'Multiply' (did you mean grox_multiply(a, b)? grox --list shows them)", 1},
    {"far_from_every_name", {"-e", "frobnicate(1)"}, "", "", "unknown function 'frobnicate' (grox --list shows them)\n", 1},
    {"bare_function", {"-e", "grox_Add"}, "", "",
     "-e:1:1: error: 'grox_Add' is a function: call it with its arguments in parentheses, grox_add(a, b)\n", 1},
    {"bare_function_in_an_expression", {"-e", "x = grox_GetLastError + 1"}, "", "",
     "-e:1:5: error: 'grox_GetLastError' is a function: call it with its arguments in parentheses, grox_getlasterror()\n", 1},
    {"variable_named_as_a_function", {"-e", "grox_add = 5", "-e", "grox_add"}, "", "5\n", "", 0},
    {"failed_assignment", {"--keep-going", "-e", "x = grox_Divide(1, 0)", "-e", "x + 1"}, "", "",
     "-e:2:1: error: variable 'x' is unset: its assignment at -e:1 failed\n", 1},
    {"failed_assignment_then_another", {"--keep-going", "-e", "x = grox_Divide(1, 0)", "-e", "x = 2", "-e", "x"}, "", "2\n",
     "-e:1: error: grox_divide failed", 1},
    {"literal_the_module_would_not_write", {"-e", "ok = grox_SetOptions(1, 9, 2046, 0, 1, \".\", \",\")", "-e", "print \"x\", 1.5"},
     "", "",
     "-e:2: error: cannot print the number \"1.5\": a number literal prints as the module writes it (the sum of it and 0), "
     "and the module refuses that sum\n"
     "    cause: an operand would pass 2046 characters once both are lined up to the same fraction digits (argument 1 has 1 "
     "fraction digit, argument 2 0 fraction digits, fixed places 2046)\n", 1},
    {"literal_under_refused_settings", {"-e", "ok = grox_SetOptions(0, 9, 0, 0, 1, \"\", \",\")", "-e", "7"}, "", "",
     "-e:2: error: cannot print the number \"7\": a number literal prints as the module writes it (the sum of it and 0), "
     "and the module refuses that sum\n"
     "    cause: the decimal character, set at -e:1, is the zero byte (an empty text sets it)\n", 1},
    {"literal_at_the_limit", {"-e", std::string(2046, '9')}, "", std::string(2046, '9') + "\n", "", 0},
    {"literal_past_the_limit", {"-"}, std::string(1 << 20, '7') + "\n", "",
     "cause: argument 1, \"" + std::string(60, '7') + "...\" (1048576 bytes), is not a number: it is longer than 2047 bytes", 1},
};

// The Messages prefix keeps these names apart from kScripts'. Its last row feeds 1 << 20 = 1048576
// sevens on standard input; the expected cause shows only the first 60 of them, then "...", and
// the byte count.
INSTANTIATE_TEST_SUITE_P(Messages, Scripts, testing::ValuesIn(kMessages), CaseName);

// What lenient reading drops: a warning naming what was ignored, the result still printed;
// --strict makes it an error. Separators, spaces and currency give no warning; --strict
// takes only plain numbers, with white space and the thousands character.
struct LenientCase {
    // Becomes the test's name, so it follows gtest's naming rule.
    const char* name;
    // Spliced unescaped between the double quotes of grox_Add("…", 0), so a double quote or a
    // backslash in it would change the statement rather than the number.
    std::string text;
    std::string ignored;  // empty: no warning
    bool plain = false;   // --strict takes it
};

// The fixture adds nothing; the cases come from kLenientCases.
class LenientReading : public testing::TestWithParam<LenientCase> {};

// Runs grox twice on the same call: once as is, and once with --strict. The lenient run must
// succeed and print something in every case, whether or not it warns.
TEST_P(LenientReading, WarnsOnlyWhereAMeaningIsLost) {
    const LenientCase& c = GetParam();
    // Adding 0 leaves the result as the module read the text, so the printed output is the reading
    // itself.
    std::string call = "grox_Add(\"" + c.text + "\", 0)";
    GroxRun run = RunGrox({"-e", call});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.out.empty());
    GroxRun strict = RunGrox({"--strict", "-e", call});
    // With no warning, standard error must be empty. --strict then succeeds only for the plain
    // cases: "spaces", " - 4 . 5", gives status 0, while "dollar", "$ 1,234.50", is read without a
    // warning yet makes --strict end with 1.
    if (c.ignored.empty()) {
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(strict.status, c.plain ? 0 : 1) << strict.err;
    } else {
        // The warning must quote the text exactly as given and name what was ignored. Under
        // --strict the same call is an error that prints nothing and ends with status 1.
        EXPECT_NE(run.err.find("-e:1: warning: argument 1 of grox_add, \"" + c.text + "\", is read as "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the module ignores " + c.ignored), std::string::npos) << run.err;
        EXPECT_EQ(strict.status, 1);
        EXPECT_EQ(strict.out, "");
        EXPECT_NE(strict.err.find("-e:1: error: argument 1 of grox_add"), std::string::npos) << strict.err;
    }
}

// A digit after a hex escape would be read as part of it, because a \x escape takes every hex
// digit that follows. So a following "5" is written as a separate literal, as in "\xE2\x88\x92"
// "5", which the compiler joins into one string.
const LenientCase kLenientCases[] = {
    {"unicode_minus", "\xE2\x88\x92" "5", "the sign \"\xE2\x88\x92\" (U+2212)"},
    {"en_dash", "\xE2\x80\x93" "5", "the sign \"\xE2\x80\x93\" (U+2013)"},
    {"full_width_minus", "\xEF\xBC\x8D" "5", "the sign \"\xEF\xBC\x8D\" (U+FF0D)"},
    {"plus", "+5", "the sign \"+\""},
    {"accounting_negative", "(1,234.50)", "the parentheses"},
    {"exponent", "1e3", "the exponent letter \"e\""},
    {"exponent_with_plus", "2.5E+4", "the exponent letter \"E\""},
    {"full_width_digits", "\xEF\xBC\x91\xEF\xBC\x92", "the digit \"\xEF\xBC\x91\" (U+FF11)"},
    {"arabic_indic_digit", "\xD9\xA3", "the digit \"\xD9\xA3\" (U+0663)"},
    {"superscript_digit", "2\xC2\xB2", "the digit \"\xC2\xB2\" (U+00B2)"},
    {"thousands_and_decimal", "1,234.50", "", true},
    {"spaces", " - 4 . 5", "", true},
    {"dollar", "$ 1,234.50", ""},
    {"euro_sign", "\xE2\x82\xAC" "12", ""},
    {"currency_code", "12.50 USD", ""},
    {"swiss_apostrophe", "1'234.50", ""},
    {"no_break_space", "1\xC2\xA0" "234", "", true},
    {"letter_e_without_digits", "e5", ""},
};

void PrintTo(const LenientCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Grox, LenientReading, testing::ValuesIn(kLenientCases),
                         [](const testing::TestParamInfo<LenientCase>& param) { return std::string(param.param.name); });

// grox's diagnosis against the module's verdict: after every refused call grox names the
// cause, after every accepted one it says nothing; a settings call that arithmetic will
// refuse is warned about at its own line.
struct VerdictCase {
    // Becomes the test's name.
    const char* name;
    std::string settings;  // a statement run first, or empty
    // Run as the second -e when settings are given, otherwise as the first. A multi-line settings
    // text takes lines -e:1 and -e:2 of one -e.
    std::string call;
    std::string cause;     // expected in the cause; empty: the module accepts the call
    bool settingsWarning = false;
};

// The fixture adds nothing; the cases come from kVerdictCases.
class Diagnosis : public testing::TestWithParam<VerdictCase> {};

// The module's verdict is read from standard error. Refusal, a "cause: " line and exit status 1
// must all go together, and the expected cause must then appear in the message.
TEST_P(Diagnosis, NamesACauseExactlyWhenTheModuleRefuses) {
    const VerdictCase& c = GetParam();
    std::vector<std::string> args;
    if (!c.settings.empty()) args = {"-e", c.settings};
    args.insert(args.end(), {"-e", c.call});
    GroxRun run = RunGrox(args);
    // Refusal is taken from the module's failure text, not from the status, so the status check
    // below tests grox's exit status independently.
    bool refused = run.err.find(" failed: 234: GroxMath - Illegal Operation") != std::string::npos;
    EXPECT_EQ(refused, !c.cause.empty()) << run.err;
    // A "cause: " line must appear after every refused call and never after an accepted one.
    bool named = run.err.find("cause: ") != std::string::npos;
    EXPECT_EQ(named, refused) << run.err;
    if (refused) {
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    }
    // Compared in both directions: a warning where none is expected fails as surely as a missing
    // one.
    EXPECT_EQ(run.err.find("-e:1: warning: arithmetic will refuse these settings") != std::string::npos, c.settingsWarning) << run.err;
    EXPECT_EQ(run.status, refused ? 1 : 0);
}

// Returns `count` copies of `digit`. For example, Digits(3) is "111" and Digits(1100, '9') is 1100
// nines.
std::string Digits(size_t count, char digit = '1') { return std::string(count, digit); }

// The rows sit on each side of a limit. 2046 spaces plus "1" is 2047 bytes and is accepted; one
// more space is refused. 2046 digits pass and 2047 do not. 2046 nines plus 1 gives 2047 digits,
// and two 1100-digit numbers multiply to about 2200. For division, 10 digits + 0 divisor fraction
// digits + 2035 quotient digits + 1 guard digit = 2046 passes, while 2040 quotient digits make
// 2051 and are refused.
const VerdictCase kVerdictCases[] = {
    {"plain", "", "grox_Add(\"1,234.50\", 1)", ""},
    {"empty_and_minus_are_zero", "", "grox_Add(\"\", \"-\")", ""},
    {"letters_are_zero", "", "grox_Add(\"abc\", 1)", ""},
    {"second_decimal", "", "grox_Add(\"1.2.3\", 1)", "argument 1, \"1.2.3\", is not a number: a second decimal character\n        1.2.3\n           ^"},
    {"minus_after_digits", "", "grox_Subtract(1, \"5-\")", "argument 2, \"5-\", is not a number: a minus sign counts only before the number\n        5-\n         ^"},
    {"double_minus", "", "grox_Multiply(\"--5\", 1)", "argument 1, \"--5\", is not a number: a second minus sign\n        --5\n         ^"},
    {"minus_after_minus_and_spaces", "", "grox_Multiply(\"- -5\", 1)", "argument 1, \"- -5\", is not a number: a second minus sign"},
    {"signed_exponent", "", "grox_Divide(\"1e-3\", 1)", "argument 1, \"1e-3\", is not a number: a minus sign"},
    {"text_at_the_byte_limit", "", "grox_Add(\"" + std::string(2046, ' ') + "1\", 1)", ""},
    {"text_past_the_byte_limit", "", "grox_Add(\"" + std::string(2047, ' ') + "1\", 1)", "is not a number: it is longer than 2047 bytes"},
    {"digits_at_the_limit", "", "grox_Add(\"" + Digits(2046) + "\", 1)", ""},
    {"digits_past_the_limit", "", "grox_Add(\"" + Digits(2047) + "\", 1)", "is not a number: it has more than 2046 characters of number"},
    {"lined_up_past_the_limit", "", "grox_Add(\"" + Digits(2000) + "\", \"0." + Digits(100) + "\")",
     "an operand would pass 2046 characters once both are lined up to the same fraction digits (argument 1 has 0 "
     "fraction digits, argument 2 100 fraction digits)"},
    {"dividend_past_the_limit", "ok = grox_Decimal(-2040)", "grox_Divide(\"" + Digits(10) + "\", 3)",
     "the dividend would pass 2046 characters once scaled by the divisor's 0 fraction digits and extended to the "
     "quotient's fraction digits and a guard digit (quotient digits 2040)"},
    {"dividend_at_the_limit", "ok = grox_Decimal(-2035)", "grox_Divide(\"" + Digits(10) + "\", 3)", ""},
    {"product_too_long", "", "grox_Multiply(\"" + Digits(1100, '9') + "\", \"" + Digits(1100, '9') + "\")",
     "the result would be longer than 2046 characters"},
    {"sum_too_long", "", "grox_Add(\"" + Digits(2046, '9') + "\", 1)", "the result would be longer than 2046 characters"},
    {"division_by_zero", "", "grox_Divide(1, \"0.000\")", "division by zero: the divisor \"0.000\" is zero (grox_GetLastError is 234)"},
    {"decimal_zero_byte", "ok = grox_SetOptions(0, 9, 0, 0, 1, \"\", \",\")", "grox_Add(1, 1)",
     "the decimal character, set at -e:1, is the zero byte (an empty text sets it)", true},
    {"thousands_zero_byte", "ok = grox_SetOptions(0, 9, 0, 1, 1, \".\", \"\")", "grox_Add(1, 1)",
     "with thousands grouping on (set at -e:1), the thousands character, set at -e:1, is the zero byte (an empty text sets it)", true},
    {"decimal_digit", "ok = grox_SetOptions(0, 9, 0, 0, 1, \"5\", \",\")", "grox_Add(1, 1)",
     "the decimal character \"5\", set at -e:1, is a digit", true},
    {"decimal_minus", "ok = grox_SetOptions(0, 9, 0, 0, 1, \"-\", \",\")", "grox_Add(1, 1)",
     "the decimal character \"-\", set at -e:1, is the minus sign", true},
    {"same_separators_grouped", "ok = grox_SetOptions(0, 9, 0, 1, 1, \".\", \".\")", "grox_Add(1, 1)",
     "with thousands grouping on (set at -e:1), the thousands character \".\", set at -e:1, is the decimal character too", true},
    {"same_separators_ungrouped", "ok = grox_SetOptions(0, 9, 0, 0, 1, \".\", \".\")", "grox_Add(1, 1)", ""},
    {"grouping_turned_on_later", "ok = grox_SetOptions(0, 9, 0, 0, 1, \".\", \"7\")\nok = grox_Thousands(1)", "grox_Add(1, 1)",
     "with thousands grouping on (set at -e:2), the thousands character \"7\", set at -e:1, is a digit"},
    {"negative_places", "ok = grox_SetOptions(1, 9, -2, 0, 1, \".\", \",\")", "grox_Add(1, 1)",
     "fixed decimal places are on with a negative count, -2, set at -e:1", true},
    {"negative_places_floating", "ok = grox_SetOptions(1, 9, -2, 0, 1, \".\", \",\")\nok = grox_Decimal(-5)", "grox_Add(1, 1)", "", true},
    {"european_separators", "ok = grox_SetOptions(0, 9, 0, 1, 1, \",\", \".\")", "grox_Add(\"1,5\", \"1.000\")", ""},
};

// Names the case in failure output.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

// The names come from the case's name field.
INSTANTIATE_TEST_SUITE_P(Grox, Diagnosis, testing::ValuesIn(kVerdictCases),
                         [](const testing::TestParamInfo<VerdictCase>& param) { return std::string(param.param.name); });

// Each operator is the named call: the two lines print the same, under each setting.
struct OperatorCase {
    // Becomes the test's name.
    const char* name;
    // Always passed as the first -e, even when empty. An empty statement, like an assignment, must
    // print nothing, or the exact output check fails.
    std::string settings;
    // The operator form of the statement.
    std::string infix;
    // The named-call form that the operator form must match.
    std::string named;
    // Expected once for the infix line and once for the named line.
    std::string printed;
};

// The fixture adds nothing; the cases come from kOperatorCases.
class Operators : public testing::TestWithParam<OperatorCase> {};

// All three statements run in one grox, so both forms see the same settings and variables. The
// output must be the printed value twice, with nothing on standard error.
TEST_P(Operators, PrintWhatTheNamedCallsPrint) {
    const OperatorCase& c = GetParam();
    GroxRun run = RunGrox({"-e", c.settings, "-e", c.infix, "-e", c.named});
    EXPECT_EQ(run.out, c.printed + "\n" + c.printed + "\n") << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The division row shows 1 / 3 printed to nine digits, 0.333333333, before the multiplication by 3
// gives 0.999999999. With two fixed places 1 / 3 is 0.33, and 0.33 + 0.33 is 0.66. In the power
// rows ^ is a chain of grox_Multiply calls; x ^ 1 is x itself, so "2.50" keeps its zero, and x ^ 0
// is 1.
const OperatorCase kOperatorCases[] = {
    {"precedence", "", "1 + 2 * 3", "grox_Add(1, grox_Multiply(2, 3))", "7"},
    {"parentheses", "", "(1 + 2) * 3", "grox_Multiply(grox_Add(1, 2), 3)", "9"},
    {"left_to_right", "", "10 - 2 - 3.5", "grox_Subtract(grox_Subtract(10, 2), 3.5)", "4.5"},
    {"division", "", "1 / 3 * 3", "grox_Multiply(grox_Divide(1, 3), 3)", "0.999999999"},
    {"unary_minus_of_a_variable", "x = grox_Add(1.25, 0)", "-x", "grox_Subtract(0, x)", "-1.25"},
    {"unary_minus_of_zero", "x = 0", "-x", "grox_Subtract(0, x)", "0"},
    {"power_fixed_chain", "ok = grox_Decimal(2)", "1.05 ^ 3", "grox_Multiply(grox_Multiply(1.05, 1.05), 1.05)", "1.16"},
    {"power_floating", "", "1.5 ^ 3", "grox_Multiply(grox_Multiply(1.5, 1.5), 1.5)", "3.375"},
    {"power_binds_tighter_than_minus", "", "-2 ^ 2", "grox_Subtract(0, grox_Multiply(2, 2))", "-4"},
    {"power_of_a_negative_number", "", "(-2) ^ 2", "grox_Multiply(-2, -2)", "4"},
    {"power_of_an_expression", "x = 3", "-(x ^ 2)", "grox_Subtract(0, grox_Multiply(x, x))", "-9"},
    {"power_one", "x = \"2.50\"", "x ^ 1", "x", "2.50"},
    {"power_zero", "", "7 ^ 0", "1", "1"},
    {"fixed_places", "ok = grox_Decimal(2)", "1 / 3 + 1 / 3", "grox_Add(grox_Divide(1, 3), grox_Divide(1, 3))", "0.66"},
    {"european", "ok = grox_SetOptions(1, 9, 2, 1, 1, \",\", \".\")", "\"1.000,10\" * 0.5", "grox_Multiply(\"1.000,10\", \"0,5\")", "500,05"},
};

// Names the case in failure output.
void PrintTo(const OperatorCase& c, std::ostream* out) { *out << c.name; }

// The names come from the case's name field.
INSTANTIATE_TEST_SUITE_P(Grox, Operators, testing::ValuesIn(kOperatorCases),
                         [](const testing::TestParamInfo<OperatorCase>& param) { return std::string(param.param.name); });

// 9 ^ 5000 would have about 5000 × 0.954 ≈ 4771 digits, well past 2046. A multiplication somewhere
// in the chain is refused, and the message names the expression and the step it had reached.
TEST(Grox, PowerThatOutgrowsTheModuleNamesTheCause) {
    GroxRun run = RunGrox({"-e", "x = 9", "-e", "x ^ 5000"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("-e:2: error: grox_multiply failed: 234: GroxMath - Illegal Operation\n"
                           "    cause: the result would be longer than 2046 characters\n"
                           "    in x ^ 5000, at multiplication "),
              std::string::npos)
        << run.err;
}

// Each of these fails a different part of the rule: not whole, below 0, above 100000, and a text
// rather than a number. All four must give the same message and status 1.
TEST(Grox, ExponentMustBeAWholeNumberInRange) {
    for (const char* exponent : {"1.5", "-1", "100001", "\"two\""}) {
        GroxRun run = RunGrox({"-e", std::string("2 ^ ") + exponent});
        EXPECT_EQ(run.status, 1) << exponent;
        EXPECT_NE(run.err.find("the exponent of ^ must be a whole number from 0 to 100000"), std::string::npos) << run.err;
    }
}

// A number literal means the number written, in whatever decimal character the module uses.
TEST(Grox, LiteralsFollowTheModulesDecimalCharacter) {
    // With "," as the decimal character and "." for thousands, "1.000,10" is 1000.10. The literal
    // 0.5, still written with a point, means one half, so the product prints as 500,05.
    GroxRun own = RunGrox({"-e", "ok = grox_SetOptions(1, 9, 2, 1, 1, \",\", \".\")", "-e", "grox_Multiply(\"1.000,10\", 0.5)"});
    EXPECT_EQ(own.out, "500,05\n") << own.err;
    // Once a digit is the decimal character, the call taking a literal is refused at -e:2, and the
    // cause points back at the settings on -e:1.
    GroxRun unusable = RunGrox({"-e", "ok = grox_SetOptions(0, 9, 0, 0, 1, \"5\", \",\")", "-e", "grox_Add(0.5, 1)"});
    EXPECT_EQ(unusable.status, 1);
    EXPECT_NE(unusable.err.find("-e:2: error: grox_add failed: 234: GroxMath - Illegal Operation\n"
                                "    cause: the decimal character \"5\", set at -e:1, is a digit\n"),
              std::string::npos)
        << unusable.err;
}

// A UTF-8 locale compiled for a test, such as "de_DE", in a folder of the test's own that
// it removes when done: the environment that runs grox under it, or nothing when localedef
// cannot compile it.
class CompiledLocale {
public:
    // The folder name carries the locale's name and the process id, so two test programs running
    // at once use different folders. The shell command compiles the locale into
    // <folder>/<name>.UTF-8 and discards localedef's output.
    explicit CompiledLocale(const std::string& name) : folder_(testing::TempDir() + "grox_" + name + "_" + std::to_string(getpid())) {
        std::string command = "mkdir -p " + folder_ + " && localedef -i " + name + " -f UTF-8 " + folder_ + "/" + name +
                              ".UTF-8 >/dev/null 2>&1";
        // Returning here leaves environment_ empty, which is what callers test to skip. The
        // destructor still removes the folder.
        if (std::system(command.c_str()) != 0) return;
        // glibc keeps the locale data it loads from LOCPATH for the life of the process, which
        // LeakSanitizer would report as a leak.
        std::string suppressions = folder_ + "/leaks.supp";
        // One suppression, which the LSAN_OPTIONS below name.
        std::ofstream(suppressions) << "leak:argz_add_sep\n";
        // LOCPATH makes glibc look for locales in the folder first, and LC_ALL selects the
        // compiled one. RunGrox adds these entries to the test's own environment.
        environment_ = {"LOCPATH=" + folder_, "LC_ALL=" + name + ".UTF-8",
                        "LSAN_OPTIONS=print_suppressions=0:suppressions=" + suppressions};
    }
    // Runs whether or not localedef succeeded, so the folder made by mkdir -p is gone either way.
    ~CompiledLocale() { std::system(("rm -rf " + folder_).c_str()); }

    // Empty when the locale could not be compiled.
    const std::vector<std::string>& Environment() const { return environment_; }

private:
    std::string folder_;
    std::vector<std::string> environment_;
};

// The system's separators, from a German locale compiled for the test: "," and ".".
TEST(Grox, LiteralsFollowTheSystemsSeparators) {
    CompiledLocale german("de_DE");
    // Skipped rather than failed, because the host may lack the locale sources.
    if (german.Environment().empty()) GTEST_SKIP() << "localedef cannot compile de_DE (Debian package locales)";
    // With the module's own separators off and empty texts, the separators come from the German
    // locale. So "1.000,10" × 0.5 prints 500,05, and the literal 2.5 prints as 2,5.
    GroxRun run = RunGrox({"-e", "ok = grox_SetOptions(0, 9, 0, 0, 0, \"\", \"\")", "-e", "grox_Multiply(\"1.000,10\", 0.5)", "-e",
                           "2.5 + 0"},
                          "", german.Environment());
    EXPECT_EQ(run.out, "500,05\n2,5\n") << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
}

// A French locale, compiled for the test, spells its thousands separator U+202F, three bytes:
// the module keeps the thousands character it had and takes only the decimal character ",".
// grox names the separator that could not be used and where the kept one came from.
TEST(Grox, SettingsRefusalNamesTheLocalesSeparatorThatWasNotTaken) {
    CompiledLocale french("fr_FR");
    if (french.Environment().empty()) GTEST_SKIP() << "localedef cannot compile fr_FR (Debian package locales)";
    // The French locale's thousands separator is multi-byte, which the module cannot take. It
    // keeps "," while taking "," as the decimal character too, with grouping on, so the settings
    // clash.
    GroxRun run = RunGrox({"-e", "ok = grox_SetOptions(0, 9, 0, 1, 0, \"\", \"\")", "-e", "grox_Add(1, 1)"}, "",
                          french.Environment());
    const std::string refusal =
        "with thousands grouping on (set at -e:1), the thousands character \",\", set at the first initialisation and kept at "
        "-e:1 (the system's locale's thousands separator is U+202F, 3 bytes, and the module takes only a one-byte separator), "
        "is the decimal character too, set at -e:1 from the system's locale\n";
    // Standard error is compared whole: the warning at the settings line, then the refused add at
    // -e:2, whose cause repeats the same refusal text.
    EXPECT_EQ(run.err, "-e:1: warning: arithmetic will refuse these settings: " + refusal +
                           "-e:2: error: grox_add failed: 234: GroxMath - Illegal Operation\n    cause: " + refusal);
    EXPECT_EQ(run.status, 1);
}

// Runs `program` with `args` from the root directory; its exit status, and standard
// output and error together in *output.
int RunFromRoot(const std::string& program, const std::vector<std::string>& args, std::string* output) {
    // Each word is wrapped in single quotes for the shell. "cd /" makes every relative path grox
    // might use resolve from the root, not from the source directory.
    std::string command = "cd / && '" + program + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    // Merging standard error into the pipe puts both streams in *output, in the order grox wrote
    // them.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[512];
    // Reads until end of file, which comes once the shell and grox have closed the pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    // pclose gives the shell's wait status. The shell exits with the status of its last command,
    // grox, so WEXITSTATUS is grox's own status.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of grox in a folder laid out as an installation finds the module in lib/groxmath;
// a copy on its own says where it looked.
TEST(Grox, CopiedGroxFindsItsModuleOrSaysWhereItLooked) {
    // Lives under testing::TempDir(), so the scratch folder's removal at program end takes the
    // layout with it.
    std::string root = testing::TempDir() + "grox_layout_" + std::to_string(getpid());
    // The module that sits beside the development grox.
    std::string module = std::string(GROX_PROGRAM).substr(0, std::string(GROX_PROGRAM).rfind('/')) + "/libgroxmath.so";
    // Builds two trees: root/bin/grox with root/lib/groxmath/libgroxmath.so beside it, and
    // root/alone/bin/grox with no module anywhere near. "rm -rf" first clears a tree left over
    // from an earlier run with the same process id.
    ASSERT_EQ(std::system(("rm -rf " + root + " && mkdir -p " + root + "/bin " + root + "/lib/groxmath " + root + "/alone/bin && cp " +
                           GROX_PROGRAM + " " + root + "/bin/ && cp " + GROX_PROGRAM + " " + root + "/alone/bin/ && cp " + module +
                           " " + root + "/lib/groxmath/")
                              .c_str()),
              0);
    std::string output;
    // Run from "/", so finding the module can depend only on where the copy of grox lives.
    EXPECT_EQ(RunFromRoot(root + "/bin/grox", {"-e", "grox_Add(1, 2)"}, &output), 0) << output;
    EXPECT_EQ(output, "3\n");

    // A module at the installed path would be found by the lone copy too. The layout half above
    // has already run by the time of this skip.
    if (std::ifstream(GROX_INSTALLED_MODULE).good()) GTEST_SKIP() << "a module is installed at " GROX_INSTALLED_MODULE;
    output.clear();
    EXPECT_EQ(RunFromRoot(root + "/alone/bin/grox", {"-e", "1"}, &output), 2);
    // The expected order of search: beside the program, then ../lib/groxmath, then the installed
    // path.
    EXPECT_EQ(output, "grox: cannot find the module; looked for " + root + "/alone/bin/libgroxmath.so, " + root +
                          "/alone/lib/groxmath/libgroxmath.so, " GROX_INSTALLED_MODULE " (name it with --module PATH)\n");
}

// Only checks that the usage line and --keep-going are present.
TEST(Grox, HelpDescribesTheLanguage) {
    GroxRun run = RunGrox({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: grox"), std::string::npos);
    EXPECT_NE(run.out.find("--keep-going"), std::string::npos);
}

// The interactive prompt, through a pseudo-terminal: errors are reported and it goes on.
// Each statement is typed only once the prompt shows: readline sets the terminal up before
// it prints the prompt, and a Ctrl-D that arrives while the terminal is still in line mode
// becomes an end-of-file mark that raw mode later reads as a NUL byte.
class Prompt : public GroxOnTerminal {
protected:
    // The state directory is named by process id and test name, so one test's history never
    // reaches another. Removing it first clears anything left from an earlier run.
    void SetUp() override {
        // The test's name comes from gtest's current test info.
        stateDirectory_ = testing::TempDir() + "grox_state_" + std::to_string(getpid()) + "_" +
                          testing::UnitTest::GetInstance()->current_test_info()->name();
        std::system(("rm -rf " + stateDirectory_).c_str());
        // Every Prompt test begins with grox already showing its prompt.
        Start();
    }
    // Stop copes with a session that has already ended or been stopped.
    void TearDown() override { Stop(); }

    // Starts grox on a new pseudo-terminal, with its state directory the test's own.
    void Start() {
        // forkpty gives the child a new session with the pseudo-terminal as its controlling
        // terminal and as its standard input, output and error. Ctrl-C typed there therefore
        // reaches grox.
        pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            // Standard input is the pseudo-terminal here, so the terminal's modes are set on it.
            KeepOutputOnInterrupt(STDIN_FILENO);
            setenv("TERM", "dumb", 1);
            setenv("XDG_STATE_HOME", stateDirectory_.c_str(), 1);
            execl(GROX_PROGRAM, GROX_PROGRAM, static_cast<char*>(nullptr));
            // If execl fails, _exit ends the child without running the parent program's exit
            // handlers. The parent then sees no prompt, and the assertion below fails.
            _exit(127);
        }
        // ReadUntil gives up after ten seconds, so a grox that never prompts fails here instead of
        // hanging.
        ASSERT_NE(ReadUntil(kPrompt).find(kPrompt), std::string::npos);
    }
    void Stop() {
        // With WNOHANG, waitpid returns 0 only while the child is still running, so only a live
        // grox is killed. A child already reaped by ExitStatus has pid_ -1 and is skipped.
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        // Resetting both makes a second Stop, such as the one from TearDown, do nothing, and lets
        // Start run again.
        pid_ = -1;
        if (terminal_ >= 0) close(terminal_);
        terminal_ = -1;
    }

    // The file lies under XDG_STATE_HOME, which Start sets to stateDirectory_.
    std::string HistoryFile() const { return stateDirectory_ + "/grox/history"; }

    std::string stateDirectory_;
};

// x becomes 2.25. Dividing by zero reports the error and the session goes on. The fourth line,
// "grox_Add(x, 1", is 13 characters long, so the error sits at column 14, just past its end.
TEST_F(Prompt, EvaluatesReportsAndGoesOn) {
    Enter("x = grox_Multiply(1.5, 1.5)");
    EXPECT_NE(Enter("x").find("2.25"), std::string::npos);
    EXPECT_NE(Enter("grox_Divide(x, 0)").find("grox_GetLastError is 234"), std::string::npos);
    std::string report = Enter("grox_Add(x, 1");
    EXPECT_NE(report.find("<prompt>:4:14: error"), std::string::npos) << report;
    // 2.25 + 0.75 is 3. The terminal turns each "\n" grox writes into "\r\n", so the result
    // appears as "\n3\r\n" on a line of its own.
    EXPECT_NE(Enter("grox_Add(x, 0.75)").find("\n3\r\n"), std::string::npos);
    // Ctrl-D at an empty prompt ends the session with status 0.
    Type("\x04");
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(Prompt, CtrlCCancelsTheLineAndKeepsTheSession) {
    Enter("x = 5");
    Type("grox_Add(x");
    // Waiting for the echo makes sure grox holds the partial line before Ctrl-C arrives.
    ReadUntil("grox_Add(x");
    Type("\x03");
    ReadUntil(kPrompt);
    // The cancelled line left x untouched, so it still prints 5.
    EXPECT_NE(Enter("x").find("5\r\n"), std::string::npos);
    Type("\x04");
    EXPECT_EQ(ExitStatus(), 0);
}

// The help wraps grox_setoptions's parameters, so only the part up to "ownSeparators," is searched
// for.
TEST_F(Prompt, HelpAndQuit) {
    std::string help = Enter("help");
    EXPECT_NE(help.find("grox_setoptions(fixed, quotientDigits, places, grouping, ownSeparators,"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("quit, exit"), std::string::npos) << help;
    // Typed without waiting for another prompt, since quit ends the session.
    Type("quit\n");
    EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(Prompt, ExitEnds) {
    Type("exit\n");
    EXPECT_EQ(ExitStatus(), 0);
}

// A comment after quit is ignored, as on any other line.
TEST_F(Prompt, QuitWithACommentEnds) {
    Type("quit ; done for today\n");
    EXPECT_EQ(ExitStatus(), 0);
}

// Only the completed rest of a word is echoed, so reading up to "tiply(" shows that "grox_mul"
// became "grox_multiply(".
TEST_F(Prompt, TabCompletesFunctionsAndVariables) {
    Enter("total = 5");
    Type("grox_mul\t");
    std::string function = ReadUntil("tiply(");
    EXPECT_NE(function.find("tiply("), std::string::npos) << function;
    // Completion also knows the variable made just before, so "tot" becomes "total".
    Type("tot\t");
    std::string variable = ReadUntil("al");
    EXPECT_NE(variable.find("al"), std::string::npos) << variable;
    // The completed line reads grox_multiply(total, 2), which gives 10.
    EXPECT_NE(Enter(", 2)").find("\n10\r\n"), std::string::npos);
}

// History outlives the session, in $XDG_STATE_HOME/grox/history, and keeps its last 1000 lines.
TEST_F(Prompt, HistoryIsKeptBetweenSessionsAndBounded) {
    // The first session is ended before its history file is overwritten, so grox cannot write over
    // the 1500 lines afterwards.
    Type("quit\n");
    ASSERT_EQ(ExitStatus(), 0);
    Stop();
    {
        // 1500 lines, more than the 1000 that grox keeps.
        std::ofstream old(HistoryFile());
        for (int i = 0; i < 1500; ++i) old << "grox_Add(" << i << ", 0)\n";
    }
    // The second session starts on the oversized history and adds "grox_Add(40, 2)" and "quit" to
    // it.
    Start();
    Enter("grox_Add(40, 2)");
    Type("quit\n");
    ASSERT_EQ(ExitStatus(), 0);
    Stop();
    // A third session shows that the second session's lines were saved.
    Start();
    Type("\x10");  // Ctrl-P: the previous line, "quit"
    ReadUntil("quit");
    // A second Ctrl-P steps back past "quit" to the sum.
    Type("\x10");
    ReadUntil("grox_Add(40, 2)");
    // Entering an empty line sends the recalled line, so 40 + 2 prints 42.
    EXPECT_NE(Enter("").find("42\r\n"), std::string::npos);
    Type("quit\n");
    ASSERT_EQ(ExitStatus(), 0);
    std::istringstream lines(ReadFile(HistoryFile()));
    int count = 0;
    for (std::string line; std::getline(lines, line);) ++count;
    // Trimmed to at most 1000 lines, but above 900, so the history was cut to its tail and not
    // emptied.
    EXPECT_LE(count, 1000);
    EXPECT_GT(count, 900);
}

}  // namespace
