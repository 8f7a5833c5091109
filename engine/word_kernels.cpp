#include "engine/word_kernels.h"

#include <cassert>
#include <cstring>

#include "engine/limbs.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Every raw result of the word kernels is under 10^38: a sum of two values under 10^37, a
// product of two under 10^19, a quotient no larger than its dividend.
constexpr uint64_t kTenToNineteen = static_cast<uint64_t>(kWidePowersOfTen[kWordDigits]);
static_assert(kWidePowersOfTen[kWideDigits] / kTenToNineteen == kTenToNineteen,
              "a raw word result is two 19-digit halves");

// Register r := the digits of value, without leading zeros. value < 10^38.
void WriteRaw(Wide value, int32_t r) {
    char* out = RegText(r);
    if (value >> 64 == 0) {
        RegSetLength(r, WriteWord(static_cast<uint64_t>(value), out));
        return;
    }
    assert(value < kWidePowersOfTen[kWideDigits]);
    int32_t length = WriteWord(static_cast<uint64_t>(value / kTenToNineteen), out);
    // The low half: all 19 digits, with its leading zeros.
    char low[20];
    int32_t lowLength = WriteWord(static_cast<uint64_t>(value % kTenToNineteen), low);
    std::memset(out + length, '0', static_cast<size_t>(kWordDigits - lowLength));
    std::memcpy(out + length + kWordDigits - lowLength, low, static_cast<size_t>(lowLength));
    RegSetLength(r, length + kWordDigits);
}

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
