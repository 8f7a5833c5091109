#include "engine/word_kernels.h"

#include <cassert>

#include "engine/digits.h"
#include "engine/invariant_divide.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Register r := the digits of value < 10^38, leading zeros included.
void WriteRaw(Wide value, int32_t r) { RegSetLength(r, WriteWideDigits(value, RegText(r))); }

struct WideQuotient {
    Wide quotient;
    bool exact;
};

// (high * 2^64 + low) / divisor and its remainder, high < divisor, by the processor's own
// two-word division: the compiler turns every 128-bit division into a library call.
QuotientAndRemainder DivideTwoWords(uint64_t high, uint64_t low, uint64_t divisor) {
    uint64_t quotient;
    uint64_t remainder;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
    return {quotient, remainder};
}

// a / b, b nonzero: by a divisor of one word (every divisor of up to 19 digits), one
// hardware division, or two when the quotient needs two words.
WideQuotient Quotient(Wide a, Wide b) {
    if (High(b) != 0) {
        Wide quotient = a / b;
        return {quotient, a - quotient * b == 0};
    }
    const uint64_t divisor = Low(b);
    if (High(a) < divisor) {
        const QuotientAndRemainder divided = DivideTwoWords(High(a), Low(a), divisor);
        return {divided.quotient, divided.remainder == 0};
    }
    const QuotientAndRemainder bottom = DivideTwoWords(High(a) % divisor, Low(a), divisor);
    return {Join(High(a) / divisor, bottom.quotient), bottom.remainder == 0};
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
    const WideQuotient divided = Quotient(a, b);
    WriteRaw(divided.quotient, r);
    workArea->inexact = divided.exact ? 0 : 1;
    return Condition::None;
}

}  // namespace grox
