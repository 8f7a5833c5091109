/*
 * Runs script lines. RunLine parses each line with an Evaluator bound to the variables and
 * settings, evaluates every expression, and then assigns, prints or sets the quit flag. A
 * ScriptError from parsing or a Failure from the module is written to the error stream with the
 * line's source and number, and a failed assignment is recorded against its target.
 */
#include "script.h"

#include <optional>
#include <ostream>

#include "calls.h"
#include "diagnosis.h"
#include "evaluator.h"
#include "parser.h"
#include "syntax.h"
#include "text.h"

namespace grox::command_line {

Interpreter::Interpreter(Module& module, std::ostream& out, std::ostream& err, bool strict)
    : module_(module), out_(out), err_(err), strict_(strict) {}

std::vector<std::string> Interpreter::VariableNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : variables_.values) names.push_back(name);
    return names;
}

std::string Interpreter::Shown(const Value& value) const {
    if (value.kind != Value::Kind::Number) return value.text;
    // A number the module answered is rewritten to the separators in force only when the settings
    // are accepted; otherwise its text is printed unchanged.
    if (!value.literal) return SettingsAccepted(settings_) ? InNotation(value, settings_.Now()) : value.text;
    const std::string text = InNotation(value, settings_.Now());
    // When WrittenByTheModule gives nothing, the Failure carries the diagnosis of adding 0 to the
    // literal.
    if (std::optional<std::string> written = WrittenByTheModule(settings_, text)) return *written;
    throw Failure{"cannot print the number " + Quoted(value.text) +
                      ": a number literal prints as the module writes it (the sum of it and 0), and the module refuses that sum",
                  DiagnoseArithmetic('+', settings_, text, "0").cause};
}

bool Interpreter::RunLine(const std::string& source, std::int64_t lineNumber, const std::string& line) {
    std::string where = source + ":" + std::to_string(lineNumber);
    Statement statement;
    try {
        Caller caller(module_, settings_, err_, where, strict_);
        Evaluator evaluator(module_, variables_, caller);
        // Long chains are evaluated through this callback during parsing, so module calls can
        // happen before ParseStatement returns.
        statement = ParseStatement(line, [&](const Expression& chain) { return evaluator.Evaluate(chain); });
        if (statement.statementLikeComment != 0) {
            err_ << where << ":" << statement.statementLikeComment
                 << ": warning: the text after ';' is a comment, not a statement; put each statement on a line of its own\n";
        }
        std::vector<Value> values;
        // All values are evaluated before any is used, so a failing second value in a print prints
        // nothing of the first.
        for (const auto& expression : statement.expressions) values.push_back(evaluator.Evaluate(*expression));
        switch (statement.kind) {
            case Statement::Kind::Nothing: break;
            case Statement::Kind::Quit: quitting_ = true; break;
            case Statement::Kind::Assign:
                variables_.values[statement.target] = values[0];
                variables_.failedAssignments.erase(statement.target);
                break;
            case Statement::Kind::Show:
            case Statement::Kind::Print: {
                std::string shown;
                for (size_t i = 0; i < values.size(); ++i) shown += (i > 0 ? " " : "") + Shown(values[i]);
                out_ << shown << '\n';
                break;
            }
        }
        return true;
    } catch (const ScriptError& error) {
        // Output is flushed first so that, when both streams reach one place, the message follows
        // what earlier lines printed.
        out_.flush();
        // Column 0 means the error has no position, so no excerpt or caret is shown.
        if (error.column == 0) {
            err_ << where << ": error: " << error.message << '\n';
        } else {
            CaretLines lines = ExcerptWithCaret(line, static_cast<size_t>(error.column - 1));
            err_ << where << ":" << error.column << ": error: " << error.message << '\n'
                 << "    " << lines.shown << '\n'
                 << "    " << lines.caret << '\n';
        }
    } catch (const Failure& failure) {
        out_.flush();
        err_ << where << ": error: " << failure.headline << '\n';
        for (const std::string& cause : failure.cause) err_ << "    " << cause << '\n';
    }
    // statement holds only what ParseStatement returned; if parsing threw, it is still the default
    // one and nothing is recorded.
    if (statement.kind == Statement::Kind::Assign) variables_.failedAssignments[statement.target] = where;
    err_.flush();
    return false;
}

bool Interpreter::RunStream(ScriptLines& lines, bool keepGoing) {
    bool allGood = true;
    std::string line;
    while (!quitting_ && lines.Next(&line)) {
        if (RunLine(lines.Source(), lines.Number(), line)) continue;
        allGood = false;
        if (!keepGoing) break;
    }
    out_.flush();
    return allGood;
}

}  // namespace grox::command_line
