#include "engine/word_kernels.h"

#include <cassert>

#include "engine/digits.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Register r := the digits of value < 10^38, leading zeros included.
void WriteRaw(Wide value, int32_t r) { RegSetLength(r, WriteWideDigits(value, RegText(r))); }

}  // namespace

void AddWords(Wide a, Wide b, int32_t r) { WriteRaw(a + b, r); }

bool SubtractWords(Wide a, Wide b, int32_t r) {
    bool exchanged = a < b;
    WriteRaw(exchanged ? b - a : a - b, r);
    return exchanged;
}

void MultiplyWords(Wide a, Wide b, int32_t r) {
    assert(a < kWidePowersOfTen[kWordDigits] && b < kWidePowersOfTen[kWordDigits]);
    WriteRaw(a * b, r);
}

Condition DivideWords(Wide a, Wide b, int32_t r) {
    if (b == 0) return Condition::DivisionByZero;
    Wide quotient = a / b;
    WriteRaw(quotient, r);
    workArea->inexact = a - quotient * b != 0;
    return Condition::None;
}

}  // namespace grox
