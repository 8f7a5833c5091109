#include "engine/drivers.h"

#include <cstring>

#include "engine/add_subtract.h"
#include "engine/divide.h"
#include "engine/finish.h"
#include "engine/multiply.h"
#include "engine/prepare.h"
#include "engine/settings.h"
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

// Steps every driver shares up to its operation: registers 0 and 1 prepared.
int32_t BeginOperation(const char* textA, const char* textB, char* output, int32_t divisionMode) {
    condition = Condition::None;
    if (workArea == nullptr) return Fail(Condition::NotInitialized, output);
    if (!SettingsUsable()) return Fail(Condition::InvalidSettings, output);
    if (RegSet(kOperandA, textA) < 0 || RegSet(kOperandB, textB) < 0 ||
        !PrepareOperands(kOperandA, kOperandB, divisionMode)) {
        return Fail(Condition::InvalidOperand, output);
    }
    return 1;
}

// Finishes register 2 and hands its text over.
int32_t EndOperation(char* output, int32_t divisionMode) {
    if (!FinishResult(kResult, divisionMode, settings.fixedDecimals)) {
        return Fail(Condition::ResultTooLong, output);
    }
    std::memcpy(output, RegText(kResult), static_cast<size_t>(RegLength(kResult)) + 1);
    return 1;
}

bool IsZero(int32_t r) {
    const char* text = RegText(r);
    for (int32_t i = 0; i < RegLength(r); ++i) {
        if (text[i] != '0') return false;
    }
    return true;
}

}  // namespace

int32_t DoAdd(const char* textA, const char* textB, char* output) {
    if (!BeginOperation(textA, textB, output, 0)) return 0;
    WorkArea& w = *workArea;
    if (w.negA == w.negB) {
        w.resultNegative = w.negA;
        AddMagnitudes(kOperandA, kOperandB, kResult);
    } else {
        // The difference of the magnitudes, positive unless the negative one is larger.
        w.resultNegative = 0;
        if (w.negB) {
            SubtractMagnitudes(kOperandA, kOperandB, kResult, 0);
        } else {
            SubtractMagnitudes(kOperandB, kOperandA, kResult, 0);
        }
    }
    return EndOperation(output, 0);
}

int32_t DoSubtract(const char* textA, const char* textB, char* output) {
    if (!BeginOperation(textA, textB, output, 0)) return 0;
    WorkArea& w = *workArea;
    w.resultNegative = w.negA;
    if (w.negA == w.negB) {
        SubtractMagnitudes(kOperandA, kOperandB, kResult, 0);
    } else {
        AddMagnitudes(kOperandA, kOperandB, kResult);
    }
    return EndOperation(output, 0);
}

int32_t DoMultiply(const char* textA, const char* textB, char* output) {
    if (!BeginOperation(textA, textB, output, 0)) return 0;
    workArea->resultNegative = workArea->negA != workArea->negB;
    if (!MultiplyMagnitudes(kOperandA, kOperandB, kResult)) {
        return Fail(Condition::ResultTooLong, output);
    }
    return EndOperation(output, 0);
}

int32_t DoDivide(const char* textA, const char* textB, char* output) {
    if (!BeginOperation(textA, textB, output, 1)) return 0;
    workArea->resultNegative = workArea->negA != workArea->negB;
    if (IsZero(kOperandB)) return Fail(Condition::DivisionByZero, output);
    DivideMagnitudes(kOperandA, kOperandB, kResult);
    return EndOperation(output, 1);
}

}  // namespace grox
