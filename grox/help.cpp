/*
 * Assembles the help texts as strings for the caller to print. UsageText joins the fixed option
 * list, the language description and the exit statuses, and the prompt's help reuses that language
 * description before one entry for each module function. ListText and InfoText read only the
 * Module's function list and identity. The generated paragraphs go through Wrapped at kHelpWidth,
 * while the option and exit texts are fixed.
 */
#include "help.h"

#include "script.h"
#include "text.h"

namespace grox::command_line {

namespace {

// The blank line that ends this text separates the options from the language description appended
// after it.
constexpr const char* kOptions = R"(usage: grox [options] [FILE...]

Runs grox scripts with the GroxMath extender module: exact decimal arithmetic on
numbers written as text.

  FILE...        run this script ("-" reads standard input)
  -e STATEMENTS  run these statements, one a line
                 (files and -e run in the order given)
  --             what follows is a file, even if it starts with "-"
  (nothing)      an interactive prompt when standard input is a terminal (the
                 prompt goes to standard error when standard output is not one),
                 else standard input as a script
  --strict       a text argument of + - * / and of grox_Add, grox_Subtract,
                 grox_Multiply and grox_Divide must be a plain number, such as
                 "-1,234.5": an optional "-", digits with at most one decimal
                 character, thousands characters and spaces, and nothing else
  --module PATH  load this module instead of the one grox finds
  --keep-going   carry on after a failing statement
  --list         print the module's function table
  --info         print the module's display name, version and interface version
  --help         print this help
  --version      print grox's version

)";

// Its leading newline sets it off from the language text that UsageText places before it.
constexpr const char* kExitStatus = R"(
Exit status: 0 success; 1 a script error; 2 a usage error, a module that cannot
be loaded, a script that cannot be opened or read, running out of memory, or
output that could not be written.
)";

// Column where a function's summary starts in the prompt's help.
constexpr size_t kSummaryColumn = 34;

// The statements, operators and literals: the language in brief.
std::string LanguageText() {
    // The exponent sentence is built from kExponentLimit, the bound Exponent enforces, so the help
    // and the evaluator agree.
    return std::string(
               "Statements, one a line:\n"
               "  total = grox_Add(\"1,234.50\", 99.5)  ; assign (\";\" starts a comment)\n"
               "  grox_Multiply(total, 2)             ; print the value\n"
               "  print \"Total:\", total * 2           ; print values on one line\n"
               "  (1 + 2) * -total / 4 ^ 2            ; operators call the module's functions\n"
               "Operators: + - * / with the usual precedence, parentheses and unary minus,\n") +
           Wrapped("and x ^ n for a whole n from 0 to " + std::to_string(kExponentLimit) +
                       "; each is a call of the module's functions.",
                   kHelpWidth, 0) +
           Wrapped("Number literals such as 1.50 or -0.25 mean the number written, whatever the module's decimal "
                   "character; strings go in double quotes, with \\\" for a quote and \\\\ for a backslash. "
                   "Function names ignore case.",
                   kHelpWidth, 0);
}

// "  grox_add(a, b)                a + b", the summary on a line of its own under a long call.
std::string FunctionLine(const FunctionInfo& function) {
    // A function without a description gets an empty summary, so only its call shows.
    std::string summary = function.description != nullptr ? std::string(function.description->summary) : "";
    std::string call = "  " + function.Signature();
    // A call of at most 32 characters is padded out to column 34, leaving two or more spaces
    // before the summary; a 16-character call gets 18 spaces.
    if (call.size() + 2 <= kSummaryColumn) {
        return Wrapped(call + std::string(kSummaryColumn - call.size(), ' ') + summary, kHelpWidth, kSummaryColumn);
    }
    // A longer call is wrapped alone, and its summary follows after kSummaryColumn spaces, aligned
    // with the short calls' summaries.
    return Wrapped(call, kHelpWidth, 4) + Wrapped(std::string(kSummaryColumn, ' ') + summary, kHelpWidth, kSummaryColumn);
}

}  // namespace

std::string UsageText() { return kOptions + LanguageText() + kExitStatus; }

std::string PromptHelpText(const Module& module, std::string_view endKey) {
    std::string help = LanguageText() + "Functions:\n";
    // Functions appear in the order Module::Functions gives them.
    for (const FunctionInfo& function : module.Functions()) help += FunctionLine(function);
    return help + Wrapped("help shows this; quit, exit or " + std::string(endKey) +
                              " ends; Ctrl-C throws away the line being typed.",
                          kHelpWidth, 0);
}

// A long signature goes on under its first parameter.
std::string ListText(const Module& module) {
    std::string list;
    for (const FunctionInfo& function : module.Functions()) {
        // name.size() + 1 is the column just past the name and its "(", where the first parameter
        // starts.
        list += Wrapped(function.Signature(), kHelpWidth, function.name.size() + 1);
    }
    return list;
}

std::string InfoText(const Module& module) {
    // functions is the count of entries that Module::Functions returns.
    return "module: " + module.DisplayName() + "\n" + "version: " + std::to_string(module.Version()) + "\n" +
           "interface: " + std::to_string(module.InterfaceVersion()) + "\n" +
           "functions: " + std::to_string(module.Functions().size()) + "\n";
}

}  // namespace grox::command_line
