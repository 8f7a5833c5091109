// grox: a command-line host for the GroxMath extender module. It loads the module the
// way the interpreter does and runs grox scripts, statements from the command line, or an
// interactive prompt.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "module.h"
#include "prompt.h"
#include "resources/resource_ids.h"
#include "script.h"
#include "system.h"

namespace grox::host {
namespace {

constexpr int kSuccess = 0;
constexpr int kScriptError = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = R"(usage: grox [options] [FILE...]

Runs grox scripts with the GroxMath extender module: exact decimal arithmetic on numbers
written as text.

  FILE...            run these scripts in order ("-" reads standard input)
  -e STATEMENT       run one statement (repeatable)
  (nothing)          an interactive prompt on a terminal, else standard input
  --module PATH      load this module instead of the one built beside grox
  --keep-going       carry on after a failing statement
  --list             print the module's function table
  --info             print the module's display name, version and interface version
  --help             print this help
  --version          print grox's version

A script holds one statement a line:
  total = grox_Add("1,234.50", 99.5)     ; assign (";" starts a comment)
  grox_Multiply(total, 2)                ; print the value
Numbers such as 1.50 or -0.25 reach a text parameter exactly as written; strings go in
double quotes, with \" for a quote and \\ for a backslash. Function names ignore case.

Exit status: 0 success, 1 a script error, 2 a usage or loading error.
)";

struct Options {
    std::string modulePath;
    std::vector<std::string> statements;
    std::vector<std::string> files;
    bool keepGoing = false;
    bool list = false;
    bool info = false;
};

// Parses the command line; returns -1 to go on, or the exit status.
int ParseArguments(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 < argc) return argv[++i];
            std::cerr << "grox: " << argument << " needs " << what << "\n";
            return nullptr;
        };
        if (argument == "--help" || argument == "-h") {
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
            const char* statement = value("a statement");
            if (statement == nullptr) return kUsageError;
            options->statements.push_back(statement);
        } else if (argument == "--keep-going") {
            options->keepGoing = true;
        } else if (argument == "--list") {
            options->list = true;
        } else if (argument == "--info") {
            options->info = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            std::cerr << "grox: unknown option " << argument << " (grox --help lists them)\n";
            return kUsageError;
        } else {
            options->files.push_back(argument);
        }
    }
    if (options->modulePath.empty()) options->modulePath = DefaultModulePath();
    return -1;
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

int RunScripts(Interpreter& interpreter, const Options& options) {
    bool allGood = true;
    for (size_t i = 0; i < options.statements.size(); ++i) {
        bool good = interpreter.RunLine("-e", static_cast<int>(i) + 1, options.statements[i]);
        allGood = allGood && good;
        if (!good && !options.keepGoing) return kScriptError;
    }
    for (const std::string& file : options.files) {
        bool good;
        if (file == "-") {
            good = interpreter.RunStream("<stdin>", std::cin, options.keepGoing);
        } else {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cerr << "grox: cannot open " << file << "\n";
                return kUsageError;
            }
            good = interpreter.RunStream(file, in, options.keepGoing);
        }
        allGood = allGood && good;
        if (!good && !options.keepGoing) return kScriptError;
    }
    return allGood ? kSuccess : kScriptError;
}

int Run(int argc, char** argv) {
    Options options;
    int status = ParseArguments(argc, argv, &options);
    if (status >= 0) return status;

    std::string error;
    std::unique_ptr<Module> module = Module::Open(options.modulePath, &error);
    if (!module) {
        std::cerr << "grox: " << error << "\n";
        return kUsageError;
    }
    if (options.info) PrintInfo(*module);
    if (options.list) PrintList(*module);
    Interpreter interpreter(*module, std::cout, std::cerr);
    bool somethingToRun = !options.statements.empty() || !options.files.empty();
    if (somethingToRun) return RunScripts(interpreter, options);
    if (options.info || options.list) return kSuccess;
    if (StandardInputIsTerminal()) return RunPrompt(interpreter);
    return interpreter.RunStream("<stdin>", std::cin, options.keepGoing) ? kSuccess : kScriptError;
}

}  // namespace
}  // namespace grox::host

int main(int argc, char** argv) { return grox::host::Run(argc, argv); }
