#include "diagnosis.h"

#include "engine/drivers.h"
#include "engine/number_characters.h"
#include "engine/operand_notes.h"
#include "engine/prepare.h"
#include "engine/work_area.h"
#include "text.h"

namespace grox::command_line {

namespace {

// grox's own work area for the engine routines it asks.
WorkArea* OpenWorkArea() {
    static WorkArea area;
    workArea = &area;
    return workArea;
}

Operation OperationOf(char op) {
    switch (op) {
        case '+': return Operation::Add;
        case '-': return Operation::Subtract;
        case '*': return Operation::Multiply;
        default: return Operation::Divide;
    }
}

using Driver = Condition (*)(const Settings&, const char*, const char*, char*, Kernels, Instructions);

// The engine's way for grox's explanations: the baseline, which every processor runs; every
// way gives the same texts and verdicts.
constexpr Instructions kExplainingWay = Instructions::Baseline;

Driver DriverOf(Operation operation) {
    switch (operation) {
        case Operation::Add: return DoAdd;
        case Operation::Subtract: return DoSubtract;
        case Operation::Multiply: return DoMultiply;
        case Operation::Divide: return DoDivide;
    }
    return DoDivide;
}

// Why a character that ResolveSettings refuses as a separator cannot be one.
std::string SeparatorFault(char c) {
    if (c == '\0') return "is the zero byte (an empty text sets it)";
    if (c == kMinusSign) return "is the minus sign";
    if (IsDigit(c)) return "is a digit";
    return "cannot be told from part of a number";
}

bool Resolves(const Settings& settings) {
    NumberFormat format;
    return ResolveSettings(settings, &format) == Condition::None;
}

std::string OperandProblem(const OperandNote& note) {
    switch (note.fault) {
        case OperandFault::TooLong: return "it is longer than " + std::to_string(kRegisterCapacity) + " bytes";
        case OperandFault::MisplacedMinus: return "a minus sign counts only before the number";
        case OperandFault::SecondDecimal: return "a second decimal character";
        case OperandFault::TooManyCharacters:
            return "it has more than " + std::to_string(kTextLimit) + " characters of number";
        case OperandFault::None: break;
    }
    return "";
}

std::string Digits(int32_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

}  // namespace

std::optional<std::string> WrittenByTheModule(const SettingsRecord& record, const std::string& number) {
    OpenWorkArea();
    char result[kRegisterBytes];
    if (DoAdd(record.Stored(), number.c_str(), "0", result, Kernels::Fitting, kExplainingWay) != Condition::None) return std::nullopt;
    return std::string(result);
}

std::string NamedArgument(const FunctionInfo& function, size_t index, const std::string& text) {
    return "argument " + std::to_string(index + 1) + " of " + function.name + ", " + Quoted(text) + ", ";
}

std::vector<std::string> CutSeparators(const FunctionInfo& function, const std::vector<Value>& arguments) {
    constexpr size_t kOwnSeparators = 4;
    constexpr size_t kSeparators[] = {5, 6};
    std::vector<std::string> warnings;
    if (function.id != kSetOptions || function.description == nullptr || arguments[kOwnSeparators].integer == 0) {
        return warnings;
    }
    for (size_t i : kSeparators) {
        const std::string& text = arguments[i].text;
        if (text.size() <= 1) continue;
        auto first = static_cast<unsigned char>(text[0]);
        warnings.push_back(NamedArgument(function, i, text) +
                           "is longer than one byte: the module keeps only its first, " + DescribeCharacter(text[0]) +
                           (first >= 0x80 ? ", which is no character on its own" : ""));
    }
    return warnings;
}

bool SettingsAccepted(const SettingsRecord& record) { return Resolves(record.Stored()); }

std::optional<std::string> SettingsRefusal(const SettingsRecord& record) {
    const Settings& stored = record.Stored();
    if (Resolves(stored)) return std::nullopt;
    // Ask again with fewer settings in force, to find the one refused.
    Settings probe = stored;
    probe.groupThousands = 0;
    probe.fixedDecimals = 0;
    if (!Resolves(probe)) {
        return "the decimal character " + DescribeCharacter(stored.decimalChar) + ", set at " + record.SeparatorsSetAt() +
               ", " + SeparatorFault(stored.decimalChar);
    }
    probe.groupThousands = stored.groupThousands;
    if (!Resolves(probe)) {
        std::string fault = stored.thousandsChar == stored.decimalChar ? "is the decimal character too"
                                                                       : SeparatorFault(stored.thousandsChar);
        return "with thousands grouping on (set at " + record.GroupingSetAt() + "), the thousands character " +
               DescribeCharacter(stored.thousandsChar) + ", set at " + record.SeparatorsSetAt() + ", " + fault;
    }
    return "fixed decimal places are on with a negative count, " + std::to_string(stored.decimalPlaces) + ", set at " +
           record.PlacesSetAt();
}

Diagnosis DiagnoseArithmetic(char op, const SettingsRecord& record, const std::string& a, const std::string& b) {
    OpenWorkArea();
    const Settings& stored = record.Stored();
    if (std::optional<std::string> refusal = SettingsRefusal(record)) return {Refusal::Settings, {"cause: " + *refusal}};

    const std::string* texts[2] = {&a, &b};
    OperandNote notes[2];
    for (int i = 0; i < 2; ++i) {
        notes[i] = NoteOperand(texts[i]->c_str(), stored.decimalChar);
        if (notes[i].fault == OperandFault::None) continue;
        CaretLines lines = ExcerptWithCaret(*texts[i], static_cast<size_t>(notes[i].at));
        return {Refusal::Operand,
                {"cause: argument " + std::to_string(i + 1) + ", " + Quoted(*texts[i]) + ", is not a number: " +
                     OperandProblem(notes[i]),
                 "    " + lines.shown, "    " + lines.caret}};
    }

    const Operation operation = OperationOf(op);
    NumberFormat format;
    ResolveSettings(stored, &format);
    PreparedOperands prepared;
    if (PrepareOperands(operation, format, a.c_str(), b.c_str(), Kernels::Fitting, kExplainingWay, &prepared) != Condition::None) {
        std::string fixed = format.fixedPlaces != kFloating ? ", fixed places " + std::to_string(format.fixedPlaces) : "";
        if (operation == Operation::Divide) {
            return {Refusal::Extended,
                    {"cause: the dividend would pass " + std::to_string(kTextLimit) +
                     " characters once scaled by the divisor's " + Digits(notes[1].fractionDigits, "fraction digit") +
                     " and extended to the quotient's fraction digits and a guard digit (quotient digits " +
                     std::to_string(format.quotientDigits) + fixed + ")"}};
        }
        return {Refusal::LinedUp,
                {"cause: an operand would pass " + std::to_string(kTextLimit) +
                 " characters once both are lined up to the same fraction digits (argument 1 has " +
                 Digits(notes[0].fractionDigits, "fraction digit") + ", argument 2 " +
                 Digits(notes[1].fractionDigits, "fraction digit") + fixed + ")"}};
    }

    char result[kRegisterBytes];
    switch (DriverOf(operation)(stored, a.c_str(), b.c_str(), result, Kernels::Fitting, kExplainingWay)) {
        case Condition::ResultTooLong:
            return {Refusal::ResultTooLong,
                    {"cause: the result would be longer than " + std::to_string(kTextLimit) + " characters"}};
        case Condition::DivisionByZero: return {Refusal::DivisionByZero, {"cause: division by zero: the divisor " + Quoted(b) + " is zero"}};
        case Condition::None: return {};
        default: break;  // the steps above have met every other refusal
    }
    return {Refusal::Settings, {"cause: the module's rules refuse the call at a step grox does not know"}};
}

}  // namespace grox::command_line
