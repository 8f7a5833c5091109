#include "engine/word_kernels.h"

#include <cassert>

#include "engine/limbs.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Limbs of a Wide: 2^128 < 10^39 needs five.
constexpr int32_t kWideLimbs = (kWideDigits + 1 + kLimbDigits - 1) / kLimbDigits;
// Two limbs.
constexpr uint64_t kTwoLimbs = uint64_t{kLimbBase} * kLimbBase;

// The limbs of value, least significant first; returns how many.
int32_t ToLimbs(Wide value, Limb* limbs) {
    int32_t count = 0;
    // Two limbs at a time, with one 128-bit division for each pair while 64 bits do not
    // hold the rest.
    for (; value >> 64 != 0; value /= kTwoLimbs) {
        uint64_t pair = static_cast<uint64_t>(value % kTwoLimbs);
        limbs[count++] = static_cast<Limb>(pair % kLimbBase);
        limbs[count++] = static_cast<Limb>(pair / kLimbBase);
    }
    uint64_t rest = static_cast<uint64_t>(value);
    do {
        limbs[count++] = static_cast<Limb>(rest % kLimbBase);
        rest /= kLimbBase;
    } while (rest != 0);
    assert(count <= kWideLimbs);
    return count;
}

// Register r := the digits of value, with fewer than nine leading zeros.
void WriteRaw(Wide value, int32_t r) {
    if (value >> 64 == 0) {
        RegSetLength(r, WriteWord(static_cast<uint64_t>(value), RegText(r)));
        return;
    }
    Limb limbs[kWideLimbs];
    int32_t count = ToLimbs(value, limbs);
    LimbsToDigits(limbs, count, RegText(r), count * kLimbDigits);
    RegSetLength(r, count * kLimbDigits);
}

}  // namespace

void AddWords(Wide a, Wide b, int32_t r) { WriteRaw(a + b, r); }

bool SubtractWords(Wide a, Wide b, int32_t r) {
    bool exchanged = a < b;
    WriteRaw(exchanged ? b - a : a - b, r);
    return exchanged;
}

void MultiplyWords(Wide a, Wide b, int32_t r) {
    assert(a >> 64 == 0 && b >> 64 == 0);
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
