#include "engine/drivers.h"

#include <cstring>

#include "engine/add_subtract.h"
#include "engine/divide.h"
#include "engine/finish.h"
#include "engine/multiply.h"
#include "engine/prepare.h"
#include "engine/settings.h"
#include "engine/short_operands.h"
#include "engine/work_area.h"

namespace grox {

Condition condition = Condition::None;

namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Settings are stored unchecked; arithmetic refuses those that cannot give a readable
// number: a decimal character that reads as part of a number, a thousands character that
// does or that cannot be told from the decimal character, or negative fixed places.
bool SettingsUsable() {
    char decimal = settings.decimalChar;
    char thousands = settings.thousandsChar;
    if (decimal == '\0' || decimal == '-' || IsDigit(decimal)) return false;
    if (settings.groupThousands &&
        (thousands == '\0' || thousands == '-' || IsDigit(thousands) || thousands == decimal)) {
        return false;
    }
    return !(settings.fixedDecimals && settings.decimalPlaces < 0);
}

int32_t Fail(Condition raised, char* output) {
    static constexpr const char* kTexts[] = {"",
                                             "Not Initialized",
                                             "Invalid Settings",
                                             "Invalid Operand",
                                             "Result Too Long",
                                             "Divide by Zero Error"};
    condition = raised;
    std::strcpy(output, kTexts[static_cast<int>(raised)]);
    return 0;
}

// A call's prepared operands: two short integers, or registers 0 and 1. Each operation
// below runs on whichever the call has and leaves its raw result in register 2.
struct Operands {
    bool isShort = false;
    ShortOperands values{};
};

// Steps every driver shares up to its operation: the operands prepared.
int32_t BeginOperation(const char* textA, const char* textB, char* output, ShortUse use,
                       Operands* operands) {
    condition = Condition::None;
    if (workArea == nullptr) return Fail(Condition::NotInitialized, output);
    if (!SettingsUsable()) return Fail(Condition::InvalidSettings, output);
    operands->isShort = PrepareShortOperands(textA, textB, use, &operands->values);
    if (operands->isShort) return 1;
    if (!PrepareOperandTexts(textA, textB, use == ShortUse::Divide)) {
        return Fail(Condition::InvalidOperand, output);
    }
    return 1;
}

// Finishes register 2's raw result straight into the output.
int32_t EndOperation(char* output, int32_t divisionMode) {
    if (!FinishResultInto(kResult, divisionMode, settings.fixedDecimals, output)) {
        return Fail(Condition::ResultTooLong, output);
    }
    return 1;
}

void Add(const Operands& operands) {
    if (operands.isShort) {
        AddShort(operands.values.a, operands.values.b, kResult);
    } else {
        AddMagnitudes(kOperandA, kOperandB, kResult);
    }
}

// |A| - |B|, or |B| - |A| when `reversed`; a negative difference flips resultNegative.
void Subtract(const Operands& operands, bool reversed) {
    const Wide& a = operands.values.a;
    const Wide& b = operands.values.b;
    if (operands.isShort) {
        SubtractShort(reversed ? b : a, reversed ? a : b, kResult);
    } else {
        SubtractMagnitudes(reversed ? kOperandB : kOperandA, reversed ? kOperandA : kOperandB, kResult, 0);
    }
}

int32_t Multiply(const Operands& operands) {
    if (!operands.isShort) return MultiplyMagnitudes(kOperandA, kOperandB, kResult);
    MultiplyShort(operands.values.a, operands.values.b, kResult);
    return 1;
}

bool DivisorIsZero(const Operands& operands) {
    if (operands.isShort) return operands.values.b == 0;
    const char* text = RegText(kOperandB);
    for (int32_t i = 0; i < RegLength(kOperandB); ++i) {
        if (text[i] != '0') return false;
    }
    return true;
}

void Divide(const Operands& operands) {
    if (operands.isShort) {
        DivideShort(operands.values.a, operands.values.b, kResult);
    } else {
        DivideMagnitudes(kOperandA, kOperandB, kResult);
    }
}

}  // namespace

int32_t DoAdd(const char* textA, const char* textB, char* output) {
    Operands operands;
    if (!BeginOperation(textA, textB, output, ShortUse::AddOrSubtract, &operands)) return 0;
    WorkArea& w = *workArea;
    if (w.negA == w.negB) {
        w.resultNegative = w.negA;
        Add(operands);
    } else {
        // The difference of the magnitudes, positive unless the negative one is larger.
        w.resultNegative = 0;
        Subtract(operands, w.negA);
    }
    return EndOperation(output, 0);
}

int32_t DoSubtract(const char* textA, const char* textB, char* output) {
    Operands operands;
    if (!BeginOperation(textA, textB, output, ShortUse::AddOrSubtract, &operands)) return 0;
    WorkArea& w = *workArea;
    w.resultNegative = w.negA;
    if (w.negA == w.negB) {
        Subtract(operands, false);
    } else {
        Add(operands);
    }
    return EndOperation(output, 0);
}

int32_t DoMultiply(const char* textA, const char* textB, char* output) {
    Operands operands;
    if (!BeginOperation(textA, textB, output, ShortUse::Multiply, &operands)) return 0;
    workArea->resultNegative = workArea->negA != workArea->negB;
    if (!Multiply(operands)) return Fail(Condition::ResultTooLong, output);
    return EndOperation(output, 0);
}

int32_t DoDivide(const char* textA, const char* textB, char* output) {
    Operands operands;
    if (!BeginOperation(textA, textB, output, ShortUse::Divide, &operands)) return 0;
    workArea->resultNegative = workArea->negA != workArea->negB;
    if (DivisorIsZero(operands)) return Fail(Condition::DivisionByZero, output);
    Divide(operands);
    return EndOperation(output, 1);
}

}  // namespace grox
