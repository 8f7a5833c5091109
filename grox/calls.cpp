/*
 * Makes one call of a module function and wraps grox's checks around it. Under strict mode,
 * arithmetic texts that are not plain numbers are refused before the module sees them. A refused
 * call becomes a Failure carrying the module's last error and, for arithmetic, the engine's
 * diagnosis. A successful call brings lenient-reading warnings, a settings replay on the record
 * and warnings about those settings.
 */
#include "calls.h"

#include <optional>
#include <ostream>

#include "diagnosis.h"
#include "number_reading.h"
#include "syntax.h"
#include "text.h"

namespace grox::command_line {

Value Caller::Call(const FunctionInfo& function, const std::vector<Value>& arguments) {
    const bool arithmetic = function.role() == Role::Arithmetic;
    if (arithmetic && strict_) RefuseNonNumbers(function, arguments);
    // Read before the module call and before Apply, so a text result is tagged with the notation
    // it was written in, even when this call changes the settings.
    const Notation notation = settings_.Now();
    CallOutcome outcome = module_.Call(function, arguments);
    if (!outcome.ok) throw Explained(function, arguments, outcome.value.text);
    if (arithmetic && !strict_) WarnOfLenientReading(function, arguments);
    // The record replays only calls the module accepted, so it never holds settings the module
    // refused.
    if (function.role() == Role::Settings) {
        settings_.Apply(function, arguments, where_);
        WarnOfSettings(function, arguments);
    }
    if (outcome.value.kind == Value::Kind::Text) return Value::OfNumber(std::move(outcome.value.text), notation);
    return outcome.value;
}

// The module's message, then the cause as the module's own rules tell it, with the module's
// last error.
Failure Caller::Explained(const FunctionInfo& function, const std::vector<Value>& arguments, const std::string& message) {
    const FunctionInfo* getLastError = module_.ById(kGetLastError);
    // Fetched through the module's own function when it has one; otherwise the last error counts
    // as 0.
    const int32_t lastError = getLastError != nullptr ? module_.Call(*getLastError, {}).value.integer : 0;
    Failure failure{function.name + " failed: " + Printable(message), {}};
    if (function.role() == Role::Arithmetic) {
        Diagnosis diagnosis = DiagnoseArithmetic(function.description->op, settings_, arguments[0].text, arguments[1].text);
        // None means the engine accepts what the module refused, and the message says so rather
        // than guessing.
        failure.cause = diagnosis.refusal == Refusal::None
                            ? std::vector<std::string>{"cause: grox cannot tell: the module's rules accept this call"}
                            : diagnosis.cause;
    }
    // The note joins the first cause line or stands alone; getLastError is non-null here, since
    // lastError stays 0 without it.
    if (lastError != 0) {
        std::string note = "(" + std::string(getLastError->description->name) + " is " + std::to_string(lastError) + ")";
        if (failure.cause.empty()) failure.cause.push_back("cause: " + note);
        else failure.cause[0] += " " + note;
    }
    return failure;
}

void Caller::RefuseNonNumbers(const FunctionInfo& function, const std::vector<Value>& arguments) const {
    const Settings& stored = settings_.Stored();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& text = arguments[i].text;
        // A plain-number check comes first, then grouping; the first refusal ends the line with
        // column 0.
        std::optional<std::string> refusal = NotPlainNumber(text, stored.decimalChar, stored.thousandsChar);
        if (!refusal) refusal = MisGrouped(text, stored.decimalChar, stored.thousandsChar);
        if (refusal) throw ScriptError{0, NamedArgument(function, i, text) + *refusal + " (--strict)"};
    }
}

void Caller::WarnOfLenientReading(const FunctionInfo& function, const std::vector<Value>& arguments) {
    const Settings& stored = settings_.Stored();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& text = arguments[i].text;
        // One argument can get both warnings.
        for (const auto& warning : {LostMeaning(text, stored.decimalChar, stored.thousandsChar),
                                    MisGrouped(text, stored.decimalChar, stored.thousandsChar)}) {
            if (warning) Warn(NamedArgument(function, i, text) + *warning);
        }
    }
}

void Caller::WarnOfSettings(const FunctionInfo& function, const std::vector<Value>& arguments) {
    for (const std::string& warning : CutSeparators(function, arguments)) Warn(warning);
    if (std::optional<std::string> refusal = SettingsRefusal(settings_)) {
        Warn("arithmetic will refuse these settings: " + Printable(*refusal));
    }
}

void Caller::Warn(const std::string& warning) { err_ << where_ << ": warning: " << warning << '\n'; }

}  // namespace grox::command_line
