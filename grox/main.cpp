// grox: a command-line host for the GroxMath extender module. It loads the module the
// way the interpreter does and runs grox scripts, statements from the command line, or an
// interactive prompt. This file reads the options and runs the inputs they name.
#include <cstdint>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "help.h"
#include "module.h"
#include "prompt.h"
#include "resources/resource_ids.h"
#include "script.h"
#include "script_input.h"
#include "system.h"
#include "text.h"

namespace grox::command_line {
namespace {

constexpr int kSuccess = 0;
constexpr int kScriptError = 1;
constexpr int kUsageError = 2;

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
    bool help = false;
    bool version = false;
};

// Reads the whole command line, so that a wrong option is an error whatever comes before
// it; returns -1 to go on, or the exit status.
int ParseArguments(const std::vector<std::string>& arguments, Options* options) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 < arguments.size()) return &arguments[++i];
            std::cerr << "grox: " << Printable(argument) << " needs " << what << "\n";
            return nullptr;
        };
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            options->inputs.push_back({false, argument});
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options->help = true;
        } else if (argument == "--version") {
            options->version = true;
        } else if (argument == "--module") {
            const std::string* path = value("a path");
            if (path == nullptr) return kUsageError;
            options->modulePath = *path;
        } else if (argument == "-e") {
            const std::string* statements = value("a statement");
            if (statements == nullptr) return kUsageError;
            options->inputs.push_back({true, *statements});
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
        if (FileExists(candidate)) return Module::Open(candidate, error);
    }
    *error = "cannot find the module; looked for";
    for (size_t i = 0; i < candidates.size(); ++i) *error += (i > 0 ? ", " : " ") + candidates[i];
    *error += " (name it with --module PATH)";
    return nullptr;
}

// Runs `lines`; false if a line failed or the lines could not all be read, with *status
// set when that is not a script error: a failed read, memory run out.
bool RunLines(Interpreter& interpreter, ScriptLines& lines, bool keepGoing, int* status) {
    bool good = false;
    try {
        good = interpreter.RunStream(lines, keepGoing);
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(lines.Source(), lines.Number());
        *status = kOutOfMemory;
        return false;
    }
    switch (lines.Stopped()) {
        case ScriptLines::Stop::None:
        case ScriptLines::Stop::End: return good;
        case ScriptLines::Stop::ReadFailed: *status = kReadFailed; break;
        case ScriptLines::Stop::TooLong:
        case ScriptLines::Stop::InvalidUtf16: *status = kScriptError; break;
    }
    std::cerr << lines.StopMessage() << '\n';
    return false;
}

// Runs one input; false if it failed, with *status set as for RunLines or when the script
// cannot be opened. Statements from -e are numbered on from one -e to the next, so that
// "-e:3" names one line.
bool RunInput(Interpreter& interpreter, const Input& input, bool keepGoing, std::int64_t* statementLines, int* status) {
    if (input.isStatement) {
        ScriptLines lines("-e", input.text, *statementLines);
        bool good = RunLines(interpreter, lines, keepGoing, status);
        *statementLines = lines.Number();
        return good;
    }
    InputFile file;
    std::string reason;
    if (input.text != "-" && !file.Open(input.text, &reason)) {
        std::cerr << "grox: cannot open " << Printable(input.text) << ": " << reason << "\n";
        *status = kUsageError;
        return false;
    }
    ScriptLines lines(input.text == "-" ? "<stdin>" : input.text, file);
    return RunLines(interpreter, lines, keepGoing, status);
}

int RunInputs(Interpreter& interpreter, const Options& options) {
    bool allGood = true;
    std::int64_t statementLines = 0;
    for (const Input& input : options.inputs) {
        int status = kScriptError;
        bool good = RunInput(interpreter, input, options.keepGoing, &statementLines, &status);
        if (status != kScriptError) return status;
        allGood = allGood && good;
        if (!good && !options.keepGoing) return kScriptError;
        if (interpreter.Quitting()) break;
    }
    return allGood ? kSuccess : kScriptError;
}

int Run(const std::vector<std::string>& arguments) {
    Options options;
    int status = ParseArguments(arguments, &options);
    if (status >= 0) return status;
    if (options.help) {
        std::cout << UsageText();
        return kSuccess;
    }
    if (options.version) {
        std::cout << "grox " << GROX_VERSION_TEXT << "\n";
        return kSuccess;
    }

    std::string error;
    std::unique_ptr<Module> module = OpenModule(options, &error);
    if (!module) {
        std::cerr << "grox: " << error << "\n";
        return kUsageError;
    }
    if (options.info) std::cout << InfoText(*module);
    if (options.list) std::cout << ListText(*module);
    Interpreter interpreter(*module, std::cout, std::cerr, options.strict);
    if (!options.inputs.empty()) return RunInputs(interpreter, options);
    if (options.info || options.list) return kSuccess;
    if (StandardInputIsTerminal()) return RunPrompt(interpreter, *module);
    std::int64_t noStatements = 0;
    status = kScriptError;
    return RunInput(interpreter, {false, "-"}, options.keepGoing, &noStatements, &status) ? kSuccess : status;
}

}  // namespace
}  // namespace grox::command_line

int main(int argc, char** argv) {
    grox::command_line::CheckStandardInput();
    grox::command_line::CheckStandardOutput();
    int status = grox::command_line::kOutOfMemory;
    try {
        status = grox::command_line::Run(grox::command_line::CommandLineArguments(argc, argv));
    } catch (const std::bad_alloc&) {
        grox::command_line::ReportOutOfMemory("", 0);
    }
    grox::command_line::FlushStandardOutput();
    return status;
}
