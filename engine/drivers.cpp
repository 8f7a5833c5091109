#include "engine/drivers.h"

#include "engine/add_subtract.h"
#include "engine/divide.h"
#include "engine/finish.h"
#include "engine/multiply.h"
#include "engine/prepare.h"
#include "engine/swar.h"
#include "engine/word_kernels.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Finishes the raw digits digits[0, length) that the operation left, read with the work
// area's fields, straight into the output.
Condition Finish(const NumberFormat& format, bool quotient, const char* digits, int32_t length,
                 char* output) {
    const WorkArea& w = *workArea;
    RawResult raw{digits,
                  length,
                  w.resultScale,
                  w.resultNegative != 0,
                  quotient,
                  quotient && w.inexact != 0};
    return FinishResult(raw, format, output);
}

void Add(const PreparedOperands& operands, Instructions way) {
    if (operands.inWords) {
        AddWords(Low(operands.a), Low(operands.b), kResult, way);
    } else {
        AddMagnitudes(kOperandA, kOperandB, kResult);
    }
}

// |A| - |B|, or |B| - |A| when `reversed`; a negative difference flips resultNegative.
void Subtract(const PreparedOperands& operands, bool reversed, Instructions way) {
    bool exchanged = operands.inWords
                         ? SubtractWords(Low(reversed ? operands.b : operands.a), Low(reversed ? operands.a : operands.b),
                                         kResult, way)
                         : SubtractMagnitudes(reversed ? kOperandB : kOperandA, reversed ? kOperandA : kOperandB, kResult);
    if (exchanged) workArea->resultNegative = !workArea->resultNegative;
}

// Adds the magnitudes when the signs (B's as the operation sees it) agree, else subtracts
// them; the result takes A's sign unless B's magnitude is the larger.
Condition AddOrSubtract(Operation operation, const PreparedOperands& operands,
                        const NumberFormat& format, char* output, Instructions way) {
    WorkArea& w = *workArea;
    const bool negativeB = (w.negB != 0) != (operation == Operation::Subtract);
    if ((w.negA != 0) == negativeB) {
        w.resultNegative = w.negA;
        Add(operands, way);
    } else if (operation == Operation::Add) {
        // The difference of the magnitudes, positive unless the negative one is larger.
        w.resultNegative = 0;
        Subtract(operands, w.negA != 0, way);
    } else {
        w.resultNegative = w.negA;
        Subtract(operands, false, way);
    }
    return Finish(format, false, RegText(kResult), RegLength(kResult), output);
}

// Digits of register r after its leading zeros.
int32_t SignificantDigits(int32_t r) { return RegLength(r) - swar::LeadingZeros(RegText(r), RegLength(r)); }

// Whether the product of registers 0 and 1 certainly has a finished text too long: a product
// of factors of m and n significant digits, neither zero, has at least m + n - 1.
bool ProductCannotFit(const NumberFormat& format) {
    int32_t digitsA = SignificantDigits(kOperandA);
    int32_t digitsB = SignificantDigits(kOperandB);
    if (digitsA == 0 || digitsB == 0) return false;
    int64_t integerDigits = int64_t{digitsA} + digitsB - 1 - workArea->resultScale;
    return FewestFinishedCharacters(integerDigits, workArea->resultNegative != 0, format) > kTextLimit;
}

// The product of registers 0 and 1, finished. Kept out of Multiply, so that a product on
// words does not set up this one's frame, with its buffer of two registers' size.
[[gnu::noinline]] Condition MultiplyRegisters(const NumberFormat& format, char* output, Instructions way) {
    // The largest products fail before the work that would only confirm it.
    if (ProductCannotFit(format)) return Condition::ResultTooLong;
    char product[kProductCapacity];
    int32_t width = MultiplyMagnitudes(kOperandA, kOperandB, product, way);
    return Finish(format, false, product, width, output);
}

Condition Multiply(const PreparedOperands& operands, const NumberFormat& format, char* output, Instructions way) {
    if (!operands.inWords) return MultiplyRegisters(format, output, way);
    if (operands.inSixteens) {
        MultiplySixteens(operands.sixteensA, operands.sixteensB, kResult, way);
    } else {
        MultiplyWords(operands.a, operands.b, kResult, way);
    }
    return Finish(format, false, RegText(kResult), RegLength(kResult), output);
}

// The quotient of the prepared operands in register kResult, by the kernel they were
// prepared for.
Condition DivideOperands(const PreparedOperands& operands, Instructions way) {
    if (!operands.inWords) {
        return DivideMagnitudes(kOperandA, operands.zerosA, kOperandB, kResult, workArea->resultScale, way);
    }
    // DivideSixteens leaves a divisor of zero and a quotient of 10^32 or more to DivideWords,
    // so that the quotient on words has one call of it, which is inlined.
    if (operands.inSixteens && DivideSixteens(operands.sixteensA, operands.zerosA, Low(operands.b), kResult, way)) {
        return Condition::None;
    }
    return DivideWords(operands.a, operands.b, kResult, way);
}

Condition Divide(const PreparedOperands& operands, const NumberFormat& format, char* output, Instructions way) {
    Condition divided = DivideOperands(operands, way);
    if (divided != Condition::None) return divided;
    return Finish(format, true, RegText(kResult), RegLength(kResult), output);
}

// Every driver: the settings checked, the operands read and lined up, the sign of the
// result set by its operation's rule, the operation run and its result finished, all on `way`.
Condition Run(Operation operation, const Settings& settings, const char* textA, const char* textB,
              char* output, Kernels kernels, Instructions way) {
    if (workArea == nullptr) return Condition::NotInitialized;
    NumberFormat format;
    Condition resolved = ResolveSettings(settings, &format);
    if (resolved != Condition::None) return resolved;
    PreparedOperands operands;
    Condition prepared = PrepareOperands(operation, format, textA, textB, kernels, way, &operands);
    if (prepared != Condition::None) return prepared;
    if (operation == Operation::Add || operation == Operation::Subtract) {
        return AddOrSubtract(operation, operands, format, output, way);
    }
    // A product or quotient is negative when exactly one operand is.
    workArea->resultNegative = workArea->negA != workArea->negB;
    return operation == Operation::Multiply ? Multiply(operands, format, output, way)
                                            : Divide(operands, format, output, way);
}

}  // namespace

Condition DoAdd(const Settings& settings, const char* textA, const char* textB, char* output,
                Kernels kernels, Instructions way) {
    return Run(Operation::Add, settings, textA, textB, output, kernels, way);
}

Condition DoSubtract(const Settings& settings, const char* textA, const char* textB, char* output,
                     Kernels kernels, Instructions way) {
    return Run(Operation::Subtract, settings, textA, textB, output, kernels, way);
}

Condition DoMultiply(const Settings& settings, const char* textA, const char* textB, char* output,
                     Kernels kernels, Instructions way) {
    return Run(Operation::Multiply, settings, textA, textB, output, kernels, way);
}

Condition DoDivide(const Settings& settings, const char* textA, const char* textB, char* output,
                   Kernels kernels, Instructions way) {
    return Run(Operation::Divide, settings, textA, textB, output, kernels, way);
}

}  // namespace grox
