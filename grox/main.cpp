// grox: a command-line host for the GroxMath extender module. It loads the module the
// way the interpreter does and runs grox scripts, statements from the command line, or an
// interactive prompt.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "module.h"
#include "prompt.h"
#include "resources/resource_ids.h"
#include "script.h"
#include "system.h"
#include "text.h"

namespace grox::host {
namespace {

constexpr int kSuccess = 0;
constexpr int kScriptError = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = R"(usage: grox [options] [FILE...]

Runs grox scripts with the GroxMath extender module: exact decimal arithmetic on numbers
written as text.

  FILE...            run this script ("-" reads standard input)
  -e STATEMENTS      run these statements, one a line
                     (files and -e run in the order given)
  --                 what follows is a file, even if it starts with "-"
  (nothing)          an interactive prompt on a terminal, else standard input
  --strict           a text argument of + - * / must be a plain number: an
                     optional "-", digits and at most one decimal character,
                     once spaces and the thousands character are removed
  --module PATH      load this module instead of the one grox finds
  --keep-going       carry on after a failing statement
  --list             print the module's function table
  --info             print the module's display name, version and interface version
  --help             print this help
  --version          print grox's version

A script holds one statement a line:
  total = grox_Add("1,234.50", 99.5)     ; assign (";" starts a comment)
  grox_Multiply(total, 2)                ; print the value
  print "Total:", total * 2              ; print values on one line
  (1 + 2) * -total / 4 ^ 2               ; + - * / ^ call the module's functions
Number literals such as 1.50 or -0.25 mean the number written, whatever the module's
decimal character; strings go in double quotes, with \" for a quote and \\ for a
backslash. Function names ignore case.

Exit status: 0 success, 1 a script error, 2 a usage or loading error.
)";

// One -e or one file, in command-line order.
struct Input {
    bool isStatement;
    std::string text;  // the statements, or the file's path
};

struct Options {
    std::string modulePath;
    std::vector<Input> inputs;
    bool keepGoing = false;
    bool strict = false;
    bool list = false;
    bool info = false;
};

// Parses the command line; returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options* options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 < argc) return argv[++i];
            std::cerr << "grox: " << Printable(argument) << " needs " << what << "\n";
            return nullptr;
        };
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options->inputs.push_back({false, argument});
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return kSuccess;
        } else if (argument == "--version") {
            std::cout << "grox " << GROX_VERSION_TEXT << "\n";
            return kSuccess;
        } else if (argument == "--module") {
            const char* path = value("a path");
            if (path == nullptr) return kUsageError;
            options->modulePath = path;
        } else if (argument == "-e") {
            const char* statements = value("a statement");
            if (statements == nullptr) return kUsageError;
            options->inputs.push_back({true, statements});
        } else if (argument == "--keep-going") {
            options->keepGoing = true;
        } else if (argument == "--strict") {
            options->strict = true;
        } else if (argument == "--list") {
            options->list = true;
        } else if (argument == "--info") {
            options->info = true;
        } else {
            std::cerr << "grox: unknown option " << Printable(argument) << " (grox --help lists them)\n";
            return kUsageError;
        }
    }
    return -1;
}

// The module named by --module, or the first that grox finds where it looks.
std::unique_ptr<Module> OpenModule(const Options& options, std::string* error) {
    if (!options.modulePath.empty()) return Module::Open(options.modulePath, error);
    std::vector<std::string> candidates = ModuleCandidates();
    for (const std::string& candidate : candidates) {
        std::error_code ignored;
        if (std::filesystem::exists(candidate, ignored)) return Module::Open(candidate, error);
    }
    *error = "cannot find the module; looked for";
    for (size_t i = 0; i < candidates.size(); ++i) *error += (i > 0 ? ", " : " ") + candidates[i];
    *error += " (name it with --module PATH)";
    return nullptr;
}

void PrintList(const Module& module) {
    for (const FunctionInfo& function : module.Functions()) {
        std::cout << function.Signature() << "\n";
    }
}

void PrintInfo(const Module& module) {
    std::cout << "module: " << module.DisplayName() << "\n"
              << "version: " << module.Version() << "\n"
              << "interface: " << module.InterfaceVersion() << "\n"
              << "functions: " << module.Functions().size() << "\n";
}

// Runs one input; false if a statement failed. Statements from -e are numbered on from
// one -e to the next, so that "-e:3" names one line.
bool RunInput(Interpreter& interpreter, const Input& input, bool keepGoing, int* statementLines, int* status) {
    if (input.isStatement) {
        std::istringstream lines(input.text);
        bool allGood = true;
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bool good = interpreter.RunLine("-e", ++*statementLines, line);
            allGood = allGood && good;
            if (interpreter.Quitting()) break;
            if (!good && !keepGoing) break;
        }
        return allGood;
    }
    if (input.text == "-") return interpreter.RunStream("<stdin>", std::cin, keepGoing);
    std::ifstream in;
    std::string reason;
    if (!OpenScript(input.text, &in, &reason)) {
        std::cerr << "grox: cannot open " << Printable(input.text) << ": " << reason << "\n";
        *status = kUsageError;
        return false;
    }
    return interpreter.RunStream(input.text, in, keepGoing);
}

int RunInputs(Interpreter& interpreter, const Options& options) {
    bool allGood = true;
    int statementLines = 0;
    for (const Input& input : options.inputs) {
        int status = kScriptError;
        bool good = RunInput(interpreter, input, options.keepGoing, &statementLines, &status);
        if (status == kUsageError) return kUsageError;
        allGood = allGood && good;
        if (!good && !options.keepGoing) return kScriptError;
        if (interpreter.Quitting()) break;
    }
    return allGood ? kSuccess : kScriptError;
}

int Run(int argc, char** argv) {
    WriteToConsoleInItsEncoding();
    Options options;
    int status = ParseArguments(argc, argv, &options);
    if (status >= 0) return status;

    std::string error;
    std::unique_ptr<Module> module = OpenModule(options, &error);
    if (!module) {
        std::cerr << "grox: " << error << "\n";
        return kUsageError;
    }
    if (options.info) PrintInfo(*module);
    if (options.list) PrintList(*module);
    Interpreter interpreter(*module, std::cout, std::cerr, options.strict);
    if (!options.inputs.empty()) return RunInputs(interpreter, options);
    if (options.info || options.list) return kSuccess;
    if (StandardInputIsTerminal()) return RunPrompt(interpreter, *module);
    return interpreter.RunStream("<stdin>", std::cin, options.keepGoing) ? kSuccess : kScriptError;
}

}  // namespace
}  // namespace grox::host

int main(int argc, char** argv) { return grox::host::Run(argc, argv); }
