/*
 * Puts into words why the module would refuse an arithmetic call or its settings, by running the
 * engine's own routines on grox's record of the settings. The entry points that run drivers first
 * install a static work area, and they call the engine with fitting kernels on the baseline way.
 * DiagnoseArithmetic repeats the module's steps in order (settings, operands, preparation, driver)
 * and reports the first step that refuses. SettingsRefusal finds the setting at fault by asking
 * again with settings switched off.
 */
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
    // One area for the whole program, installed in the engine's global workArea before a driver or
    // preparation runs.
    static WorkArea area;
    workArea = &area;
    return workArea;
}

// Any character other than '+', '-' and '*' is taken as division.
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
    // The zero byte is tested first, so an empty separator text is named as such; anything neither
    // minus nor digit gets the general reason.
    if (c == '\0') return "is the zero byte (an empty text sets it)";
    if (c == kMinusSign) return "is the minus sign";
    if (IsDigit(c)) return "is a digit";
    return "cannot be told from part of a number";
}

bool Resolves(const Settings& settings) {
    NumberFormat format;
    return ResolveSettings(settings, &format) == Condition::None;
}

// Why the operand reader refused `text`, read with `decimal`, as its note says.
std::string OperandProblem(const OperandNote& note, const std::string& text, char decimal) {
    switch (note.fault) {
        case OperandFault::TooLong: return "it is longer than " + std::to_string(kRegisterCapacity) + " bytes";
        case OperandFault::MisplacedMinus: {
            // Walks back from the fault over characters IsKept does not keep; if the nearest kept
            // character is a minus, the fault is a second minus.
            size_t before = static_cast<size_t>(note.at);
            while (before > 0 && !IsKept(text[before - 1], decimal)) --before;
            return before > 0 && text[before - 1] == kMinusSign ? "a second minus sign"
                                                                 : "a minus sign counts only before the number";
        }
        case OperandFault::SecondDecimal: return "a second decimal character";
        case OperandFault::TooManyCharacters:
            return "it has more than " + std::to_string(kTextLimit) + " characters of number";
        case OperandFault::None: break;
    }
    return "";
}

// A separator text of the system's locale as a message names it: "U+202F, 3 bytes", or
// its bytes quoted when they are not UTF-8.
std::string LocaleSeparator(const std::string& text) {
    std::string names;
    for (size_t i = 0; i < text.size();) {
        CodePoint point = DecodeAt(text, i);
        // One invalid UTF-8 sequence anywhere makes the whole text shown quoted instead of by code
        // point names.
        if (!point.valid) return Quoted(text) + ", " + std::to_string(text.size()) + " bytes";
        names += (i > 0 ? " " : "") + CodePointName(point.value);
        i += point.bytes;
    }
    return names + ", " + std::to_string(text.size()) + (text.size() == 1 ? " byte" : " bytes");
}

// Where the `which` ("decimal" or "thousands") character came from, as a message says it
// after the character: "set at -e:1", "set at -e:1 from the system's locale", "set at the
// first initialisation and kept at -e:2 (the system's locale's thousands separator is
// U+202F, 3 bytes, and the module takes only a one-byte separator)".
std::string Origin(const SeparatorOrigin& origin, const std::string& which) {
    std::string said = "set at " + origin.setAt + (origin.fromLocale ? " from the system's locale" : "");
    // Without a keptAt the origin is only where the character was set; otherwise the locale's
    // separator is described, absent or too long, to explain why the earlier one was kept.
    if (origin.keptAt.empty()) return said;
    said += " and kept at " + origin.keptAt + " (the system's locale";
    if (!origin.localeText || origin.localeText->empty()) return said + " gives no " + which + " separator)";
    return said + "'s " + which + " separator is " + LocaleSeparator(*origin.localeText) +
           ", and the module takes only a one-byte separator)";
}

// "the decimal character "5", set at -e:1, is a digit": a separator, where it came from and
// what is said of it; the zero byte is named once, by `fault`.
std::string SeparatorSaid(const std::string& which, char c, const SeparatorOrigin& origin, const std::string& fault) {
    // A zero byte gets no description here, since its fault text names it.
    std::string character = c == '\0' ? "" : " " + DescribeCharacter(c);
    return "the " + which + " character" + character + ", " + Origin(origin, which) + ", " + fault;
}

// Digits(1, "fraction digit") gives "1 fraction digit"; Digits(2, "fraction digit") gives "2
// fraction digits".
std::string Digits(int32_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

}  // namespace

std::optional<std::string> WrittenByTheModule(const SettingsRecord& record, const std::string& number) {
    OpenWorkArea();
    char result[kRegisterBytes];
    // Adding "0" returns the number written under the stored settings; any refusal gives nothing.
    if (DoAdd(record.Stored(), number.c_str(), "0", result, Kernels::Fitting, kExplainingWay) != Condition::None) return std::nullopt;
    return std::string(result);
}

std::string NamedArgument(const FunctionInfo& function, size_t index, const std::string& text) {
    return "argument " + std::to_string(index + 1) + " of " + function.name + ", " + Quoted(text) + ", ";
}

std::vector<std::string> CutSeparators(const FunctionInfo& function, const std::vector<Value>& arguments) {
    std::vector<std::string> warnings;
    // Only a SetOptions call with a nonzero ownSeparators argument gets warnings; an index beyond
    // the arguments given is skipped.
    if (function.id != kSetOptions || function.description == nullptr) return warnings;
    const size_t ownSeparators = ParameterIndex(*function.description, "ownSeparators");
    if (ownSeparators >= arguments.size() || arguments[ownSeparators].integer == 0) return warnings;
    for (const char* separator : {"decimal", "thousands"}) {
        const size_t i = ParameterIndex(*function.description, separator);
        if (i >= arguments.size()) continue;
        const std::string& text = arguments[i].text;
        // Texts of zero or one byte are not cut. A first byte at or above 0x80 is no ASCII
        // character, which the warning adds.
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
    // With grouping and fixed places off, only the decimal character is left to refuse.
    if (!Resolves(probe)) {
        return SeparatorSaid("decimal", stored.decimalChar, record.DecimalOrigin(), SeparatorFault(stored.decimalChar));
    }
    // Grouping back on brings the thousands character into force, so a refusal now lies with it.
    probe.groupThousands = stored.groupThousands;
    if (!Resolves(probe)) {
        std::string fault = SeparatorFault(stored.thousandsChar);
        // When the separators are the same character, the decimal's origin is added only if it
        // differs from the thousands character's.
        if (stored.thousandsChar == stored.decimalChar) {
            const std::string decimalOrigin = Origin(record.DecimalOrigin(), "decimal");
            fault = "is the decimal character too";
            if (decimalOrigin != Origin(record.ThousandsOrigin(), "thousands")) fault += ", " + decimalOrigin;
        }
        return "with thousands grouping on (set at " + record.GroupingSetAt() + "), " +
               SeparatorSaid("thousands", stored.thousandsChar, record.ThousandsOrigin(), fault);
    }
    // Reached when both separators resolve, so the refusal is taken as fixed places with a
    // negative count.
    return "fixed decimal places are on with a negative count, " + std::to_string(stored.decimalPlaces) + ", set at " +
           record.PlacesSetAt();
}

Diagnosis DiagnoseArithmetic(char op, const SettingsRecord& record, const std::string& a, const std::string& b) {
    OpenWorkArea();
    const Settings& stored = record.Stored();
    // Settings are checked first, as the module meets them first, and a refusal there is reported
    // alone.
    if (std::optional<std::string> refusal = SettingsRefusal(record)) return {Refusal::Settings, {"cause: " + *refusal}};

    const std::string* texts[2] = {&a, &b};
    OperandNote notes[2];
    // Only the first faulty operand is reported, with an excerpt and a caret under the fault's
    // position.
    for (int i = 0; i < 2; ++i) {
        notes[i] = NoteOperand(texts[i]->c_str(), stored.decimalChar);
        if (notes[i].fault == OperandFault::None) continue;
        CaretLines lines = ExcerptWithCaret(*texts[i], static_cast<size_t>(notes[i].at));
        return {Refusal::Operand,
                {"cause: argument " + std::to_string(i + 1) + ", " + Quoted(*texts[i]) + ", is not a number: " +
                     OperandProblem(notes[i], *texts[i], stored.decimalChar),
                 "    " + lines.shown, "    " + lines.caret}};
    }

    const Operation operation = OperationOf(op);
    NumberFormat format;
    // SettingsRefusal has already accepted these settings, so this only fills format.
    ResolveSettings(stored, &format);
    PreparedOperands prepared;
    if (PrepareOperands(operation, format, a.c_str(), b.c_str(), Kernels::Fitting, kExplainingWay, &prepared) != Condition::None) {
        std::string fixed = format.fixedPlaces != kFloating ? ", fixed places " + std::to_string(format.fixedPlaces) : "";
        // A failed preparation of a division is put down to extending the dividend; for the other
        // operations, to lining up the operands.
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
    // Past preparation a driver can still refuse for the result's length or a zero divisor;
    // success gives a Diagnosis of Refusal None.
    switch (DriverOf(operation)(stored, a.c_str(), b.c_str(), result, Kernels::Fitting, kExplainingWay)) {
        case Condition::ResultTooLong:
            return {Refusal::ResultTooLong,
                    {"cause: the result would be longer than " + std::to_string(kTextLimit) + " characters"}};
        case Condition::DivisionByZero: return {Refusal::DivisionByZero, {"cause: division by zero: the divisor " + Quoted(b) + " is zero"}};
        case Condition::None: return {};
        default: break;  // the steps above have met every other refusal
    }
    // Any other condition ends here, classed under Settings.
    return {Refusal::Settings, {"cause: the module's rules refuse the call at a step grox does not know"}};
}

}  // namespace grox::command_line
