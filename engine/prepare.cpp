#include "engine/prepare.h"

#include <algorithm>
#include <cassert>

#include "engine/digits.h"
#include "engine/operand.h"
#include "engine/word_kernels.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Zeros appended to each operand's digits to line them up.
struct Shifts {
    int64_t a = 0;
    int64_t b = 0;
};

Condition LineUp(Operation operation, const Operand& a, const Operand& b, int32_t fixedPlaces,
                 Shifts* shifts) {
    int64_t common = std::max({a.fraction, b.fraction, fixedPlaces});
    // The lined-up texts are measured with the decimal character they would show.
    int64_t decimalChar = common > 0 ? 1 : 0;
    shifts->a = common - a.fraction;
    shifts->b = common - b.fraction;
    if (a.digits + shifts->a + decimalChar > kTextLimit || b.digits + shifts->b + decimalChar > kTextLimit) {
        return Condition::InvalidOperand;
    }
    WorkArea& w = *workArea;
    w.fracA = w.fracB = w.resultScale = static_cast<int32_t>(operation == Operation::Multiply ? 2 * common : common);
    return Condition::None;
}

Condition ScaleForDivision(const Operand& a, const Operand& b, const NumberFormat& format,
                           Shifts* shifts) {
    int64_t quotientDigits = std::max({a.fraction, format.LeastPlaces(), format.quotientDigits});
    // The divisor's fraction digits move both operands' points; then the dividend gets
    // the zeros for the quotient's fraction digits and one for the guard digit.
    shifts->a = b.fraction + (quotientDigits - a.fraction) + 1;
    shifts->b = 0;
    if (a.digits + shifts->a > kTextLimit) return Condition::InvalidOperand;
    WorkArea& w = *workArea;
    w.fracA = w.resultScale = static_cast<int32_t>(quotientDigits + 1);
    w.fracB = b.fraction;
    return Condition::None;
}

// The most digits each lined-up operand may have for the word kernels of its operation:
//  - a sum or difference of operands of up to kSumDigits, one word; past that, the columns
//    of the digits as they were read are added sooner than a sum on words is converted back
//    to digits;
//  - every factor is a Wide, of which MultiplyWords takes two, and so is every dividend and
//    every divisor.
int32_t WordDigits(Operation operation) {
    return operation == Operation::Add || operation == Operation::Subtract ? kSumDigits : kWideDigits;
}

// Whether both lined-up operands fit the word kernels of the operation.
bool FitWords(Operation operation, const Operand& a, const Operand& b, const Shifts& shifts) {
    const int32_t limit = WordDigits(operation);
    return a.digits + shifts.a <= limit && b.digits + shifts.b <= limit;
}

// value * 10^shift; most operands are lined up already, or nearly.
Wide ShiftWord(Wide value, int64_t shift) {
    if (High(value) == 0 && shift <= kWordDigits) {
        // One 64-bit product, of which the high half is kept too, or none. Taken from its low
        // word, a value of one word is not copied whole: a copy of 16 bytes goes through a
        // vector register, and a vector load of what the reader just stored as two words
        // waits many cycles for the stores to land.
        const uint64_t low = Low(value);
        return shift == 0 ? Wide{low} : Wide{low} * static_cast<uint64_t>(kWidePowersOfTen[static_cast<size_t>(shift)]);
    }
    return value * kWidePowersOfTen[static_cast<size_t>(shift)];
}

// *sixteens := the operand's value in base 10^16, when the reader gathered it so or it is
// one digit of that base; false otherwise.
bool SixteensOf(const Operand& operand, Sixteens* sixteens) {
    if (operand.hasSixteens) {
        // Word by word: the reader stored them so, and a 16-byte copy would wait for both
        // stores to land instead of taking their values. The empty asm keeps the compiler
        // from joining the two loads into one, as it did where this was inlined.
        uint64_t high = operand.sixteens.high;
        uint64_t low = operand.sixteens.low;
        __asm__("" : "+r"(high), "+r"(low));
        sixteens->high = high;
        sixteens->low = low;
        return true;
    }
    if (operand.digits > kSixteenDigits) return false;
    *sixteens = {0, Low(operand.value)};
    return true;
}

// Whether a product on words takes its factors in base 10^16: as they were read, without
// zeros, and one of them too long for a word, so that the word kernel would divide it
// into those digits again.
bool MultiplyInSixteens(const Operand& a, const Operand& b, const Shifts& shifts, PreparedOperands* prepared) {
    return shifts.a == 0 && shifts.b == 0 && std::max(a.digits, b.digits) > kWordDigits &&
           SixteensOf(a, &prepared->sixteensA) && SixteensOf(b, &prepared->sixteensB);
}

// Whether a quotient on words takes its dividend in base 10^16 with its zeros apart
// (DivideSixteens): at hand in that base, with at most 16 zeros, and, by the digit counts, a
// quotient of 20 to 32 digits. A shorter quotient DivideWords finds with one hardware
// division, as fast; a longer one DivideSixteens would refuse. The divisor is then one word
// (a lined-up dividend has at most 38 digits, so its divisor at most 18); the test of its
// digits states it here, where the kernel's need is decided.
bool DivideInSixteens(const Operand& a, const Operand& b, const Shifts& shifts, PreparedOperands* prepared) {
    const int64_t dividendDigits = a.digits + shifts.a;
    return dividendDigits > b.digits + kWordDigits && dividendDigits < b.digits + 2 * kSixteenDigits &&
           shifts.a <= kSixteenDigits && b.digits <= kWordDigits && SixteensOf(a, &prepared->sixteensA);
}

// Register r := its digits followed by `count` zeros, for which LineUp measured room.
void AppendZeros(int32_t r, int64_t count) {
    [[maybe_unused]] int32_t appended = RegAppendN(r, '0', static_cast<int32_t>(count));
    assert(appended);
}

}  // namespace

Condition PrepareOperands(Operation operation, const NumberFormat& format, const char* textA,
                          const char* textB, Kernels kernels, Instructions way, PreparedOperands* prepared) {
    // The value of an operand too long for the word kernels would not be used.
    const int32_t valueDigits = WordDigits(operation);
    Operand a;
    Operand b;
    if (ReadOperand(textA, format.decimalChar, kOperandA, valueDigits, &a, way) != Condition::None ||
        ReadOperand(textB, format.decimalChar, kOperandB, valueDigits, &b, way) != Condition::None) {
        return Condition::InvalidOperand;
    }
    Shifts shifts;
    Condition lined = operation == Operation::Divide
                          ? ScaleForDivision(a, b, format, &shifts)
                          : LineUp(operation, a, b, format.LeastPlaces(), &shifts);
    if (lined != Condition::None) return lined;
    workArea->negA = a.negative;
    workArea->negB = b.negative;
    prepared->inWords = kernels == Kernels::Fitting && FitWords(operation, a, b, shifts);
    prepared->inSixteens = false;
    prepared->zerosA = 0;
    if (prepared->inWords) {
        prepared->a = ShiftWord(a.value, shifts.a);
        prepared->b = ShiftWord(b.value, shifts.b);
        if (operation == Operation::Multiply) {
            prepared->inSixteens = MultiplyInSixteens(a, b, shifts, prepared);
        } else if (operation == Operation::Divide && DivideInSixteens(a, b, shifts, prepared)) {
            prepared->inSixteens = true;
            prepared->zerosA = static_cast<int32_t>(shifts.a);
        }
    } else if (operation == Operation::Divide) {
        prepared->zerosA = static_cast<int32_t>(shifts.a);
    } else {
        AppendZeros(kOperandA, shifts.a);
        AppendZeros(kOperandB, shifts.b);
    }
    return Condition::None;
}

}  // namespace grox
