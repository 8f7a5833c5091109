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

constexpr Reciprocal kNineteen{kTenToNineteen};

struct WideSplit {
    Wide quotient;
    uint64_t remainder;
};

// value / 10^19 and its remainder, value < 2 * 10^38: the quotient can pass a word
// (2 * 10^38 / 10^19 > 2^64), so when the top word is 10^19 or more, 10^19 * 2^64 is taken
// off before the division and 2^64 added to the quotient after it.
WideSplit SplitColumn(Wide value) {
    const uint64_t over = High(value) >= kTenToNineteen ? 1 : 0;
    const QuotientAndRemainder split = DivideWide(High(value) - over * kTenToNineteen, Low(value), kNineteen);
    return {Join(over, split.quotient), split.remainder};
}

// Register r := the digits of a * b, a and b < 10^38, with leading zeros to 54, 70 or 76
// digits. In base 10^19, with a = a1 * 10^19 + a0 and b = b1 * 10^19 + b0, the product is
// the columns a0 b0, a1 b0 + a0 b1 and a1 b1, each under 2 * 10^38 and so a Wide. The two
// lower ones are split at 10^19 each on its own, so that neither division waits on the
// other, and only a carry joins them; the top column with what the middle one carries is
// the product's value above 10^38, written as the word kernels write any Wide.
void WriteLongProduct(Wide a, Wide b, int32_t r) {
    // The halves of a factor under 10^38 come from one division: its top word is under 10^19.
    const QuotientAndRemainder x = DivideWide(High(a), Low(a), kNineteen);
    const QuotientAndRemainder y = DivideWide(High(b), Low(b), kNineteen);
    const Wide first = Wide{x.remainder} * y.remainder;
    const QuotientAndRemainder low = DivideWide(High(first), Low(first), kNineteen);
    const WideSplit middle = SplitColumn(Wide{x.quotient} * y.remainder + Wide{x.remainder} * y.quotient);
    // The second digit is under 2 * 10^19 before its carry, which may pass a word: the
    // carry is found by comparison and the digit computed modulo 2^64.
    const uint64_t carry = middle.remainder >= kTenToNineteen - low.quotient ? 1 : 0;
    const uint64_t second = middle.remainder + low.quotient - carry * kTenToNineteen;
    // a * b < 10^76, so its value above 10^38 is under 10^38.
    const Wide top = Wide{x.quotient} * y.quotient + middle.quotient + carry;
    char* out = RegText(r);
    const int32_t topLength = WriteWideDigits(top, out);
    WriteNineteenDigits(out + topLength, second);
    WriteNineteenDigits(out + topLength + kWordDigits, low.remainder);
    RegSetLength(r, topLength + 2 * kWordDigits);
}

}  // namespace

void AddWords(Wide a, Wide b, int32_t r) { WriteRaw(a + b, r); }

bool SubtractWords(Wide a, Wide b, int32_t r) {
    bool exchanged = a < b;
    WriteRaw(exchanged ? b - a : a - b, r);
    return exchanged;
}

void MultiplyWords(Wide a, Wide b, int32_t r) {
    assert(a < kWidePowersOfTen[kWideDigits] && b < kWidePowersOfTen[kWideDigits]);
    // Factors of one word, the most common, multiply with one instruction, and their
    // product mostly stays under 2^126, inside what WriteRaw takes; one test sees both.
    // (Multiplied after the test, they were multiplied as whole Wides, in three
    // instructions.)
    static_assert(Wide{1} << 126 < kWidePowersOfTen[kWideDigits], "WriteRaw takes every Wide under 2^126");
    const Wide product = Wide{Low(a)} * Low(b);
    if ((High(a) | High(b) | High(product) >> 62) == 0) [[likely]] {
        WriteRaw(product, r);
    } else {
        WriteLongProduct(a, b, r);
    }
}

Condition DivideWords(Wide a, Wide b, int32_t r) {
    if (b == 0) return Condition::DivisionByZero;
    const WideQuotient divided = Quotient(a, b);
    WriteRaw(divided.quotient, r);
    workArea->inexact = divided.exact ? 0 : 1;
    return Condition::None;
}

}  // namespace grox
