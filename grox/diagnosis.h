// Why the module refuses a call, told by the module's own rules: grox links the engine and
// asks ResolveSettings, NoteOperand, PrepareOperands and the drivers about the same texts
// and the same settings the module had, then puts the verdict into words; and how the
// module writes a number, which grox asks the same way before it prints one. Nothing here
// calls the module, so nothing here changes what grox_GetLastError answers.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "settings_record.h"

namespace grox::command_line {

// The refusal classes of an arithmetic call, in the order the module meets them.
enum class Refusal {
    None,            // the call succeeds
    Settings,        // ResolveSettings refuses the settings
    Operand,         // an argument is not a number text
    LinedUp,         // an operand would pass the text limit once lined up
    Extended,        // the dividend would pass the text limit once extended
    ResultTooLong,   // the finished result would pass the text limit
    DivisionByZero,
};

struct Diagnosis {
    Refusal refusal = Refusal::None;
    std::vector<std::string> cause;  // "cause: ..." and the lines that show it
};

// The verdict on the arithmetic call that `op` ("+", "-", "*" or "/") names, of the texts a
// and b (read up to their first zero byte, as the module reads them) under `settings`.
Diagnosis DiagnoseArithmetic(char op, const SettingsRecord& settings, const std::string& a, const std::string& b);

// `number` as the module writes it under `settings`, the text its "+" would answer with 0,
// worked out by the engine's own code without a call of the module (which would clear its
// last error); nothing when arithmetic refuses it.
std::optional<std::string> WrittenByTheModule(const SettingsRecord& settings, const std::string& number);

// How a message names argument `index` of `function` by its text, ready for what is said
// of it: "argument 1 of grox_add, "1/2", ".
std::string NamedArgument(const FunctionInfo& function, size_t index, const std::string& text);

// Warnings about the separator texts of a call of `function` that the module cuts to their
// first byte (grox_SetOptions with its own separators); none for other calls.
std::vector<std::string> CutSeparators(const FunctionInfo& function, const std::vector<Value>& arguments);

// Whether arithmetic accepts the settings as they stand.
bool SettingsAccepted(const SettingsRecord& settings);

// Why arithmetic refuses the settings as they stand, naming where each was set, or nothing.
std::optional<std::string> SettingsRefusal(const SettingsRecord& settings);

}  // namespace grox::command_line
