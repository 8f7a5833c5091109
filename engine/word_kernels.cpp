#include "engine/word_kernels.h"

#include <cassert>

#include "engine/digits.h"
#include "engine/invariant_divide.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Register r := the digits of value < 10^38, leading zeros included, on the writer way of a
// `result` on `way`.
void WriteRaw(Wide value, int32_t r, WrittenResult result, Instructions way) {
    RegSetLength(r, WriteWideDigits(value, RegText(r), WriterWay(result, way)));
}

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

struct WideSplit {
    Wide quotient;
    uint64_t remainder;
};

// value / 10^19 and its remainder, value < 2 * 10^38: the quotient can pass a word
// (2 * 10^38 / 10^19 > 2^64), so when the top word is 10^19 or more, 10^19 * 2^64 is taken
// off before the division and 2^64 added to the quotient after it.
WideSplit SplitColumn(Wide value) {
    const uint64_t over = High(value) >= kTenToNineteen ? 1 : 0;
    const QuotientAndRemainder split = DivideWide(High(value) - over * kTenToNineteen, Low(value), kTenToNineteenDivisor);
    return {Join(over, split.quotient), split.remainder};
}

// A product of two factors under 10^38: four digits of base 10^19.
constexpr int32_t kLongProductWords = 4;
constexpr int32_t kLongProductDigits = kLongProductWords * kWordDigits;
static_assert(kLongProductDigits <= kRegisterCapacity, "a long product's digits fit a register");

struct LongProduct {
    uint64_t digits[kLongProductWords];  // base 10^19, least significant first
};

// a * b, a and b < 10^38, in base 10^19. With a = a1 * 10^19 + a0 and b = b1 * 10^19 + b0,
// the product is the columns a0 b0, a1 b0 + a0 b1 and a1 b1, each under 2 * 10^38 and so a
// Wide; each column is split at 10^19 on its own, so that no division waits on another,
// and small carries join them.
LongProduct MultiplyLong(Wide a, Wide b) {
    // The halves of a factor under 10^38 come from one division: its top word is under 10^19.
    const QuotientAndRemainder x = DivideWide(High(a), Low(a), kTenToNineteenDivisor);
    const QuotientAndRemainder y = DivideWide(High(b), Low(b), kTenToNineteenDivisor);
    const Wide first = Wide{x.remainder} * y.remainder;
    const QuotientAndRemainder low = DivideWide(High(first), Low(first), kTenToNineteenDivisor);
    const WideSplit middle = SplitColumn(Wide{x.quotient} * y.remainder + Wide{x.remainder} * y.quotient);
    const Wide last = Wide{x.quotient} * y.quotient;
    const QuotientAndRemainder high = DivideWide(High(last), Low(last), kTenToNineteenDivisor);
    // Before their carries, digit 1 is under 2 * 10^19 and digit 2 at most 3 * 10^19 - 4: one
    // comparison finds digit 1's carry and two find digit 2's, and each digit less its carry
    // is computed modulo 2^64, which holds it.
    LongProduct product;
    product.digits[0] = low.remainder;
    const uint64_t carry1 = middle.remainder >= kTenToNineteen - low.quotient ? 1 : 0;
    product.digits[1] = middle.remainder + low.quotient - carry1 * kTenToNineteen;
    const Wide digit2 = Wide{high.remainder} + middle.quotient + carry1;
    const uint64_t carry2 = (digit2 >= kTenToNineteen ? 1 : 0) + (digit2 >= Wide{2} * kTenToNineteen ? 1 : 0);
    product.digits[2] = Low(digit2) - carry2 * kTenToNineteen;
    // a * b < 10^76, so the top digit stays under 10^19.
    product.digits[3] = high.quotient + carry2;
    return product;
}

// Register r := the 76 digits of a * b, a and b < 10^38, leading zeros included.
void WriteLongProduct(Wide a, Wide b, int32_t r, Instructions way) {
    const LongProduct product = MultiplyLong(a, b);
    WriteSeventySixDigits(RegText(r), product.digits[3], product.digits[2], product.digits[1], product.digits[0],
                          WriterWay(WrittenResult::WordProduct, way));
    RegSetLength(r, kLongProductDigits);
}

// Register r := the sixteen digits of a sum or difference, under 10^16: one word, written
// without the tests of its size that a Wide's writing makes.
void WriteSum(uint64_t value, int32_t r, Instructions way) {
    WriteWordDigits(RegText(r), value, WriterWay(WrittenResult::WordSum, way));
    RegSetLength(r, kSixteenDigits);
}

}  // namespace

void AddWords(uint64_t a, uint64_t b, int32_t r, Instructions way) {
    assert(a < kWidePowersOfTen[kSumDigits] && b < kWidePowersOfTen[kSumDigits]);
    WriteSum(a + b, r, way);
}

bool SubtractWords(uint64_t a, uint64_t b, int32_t r, Instructions way) {
    assert(a < kWidePowersOfTen[kSumDigits] && b < kWidePowersOfTen[kSumDigits]);
    bool exchanged = a < b;
    WriteSum(exchanged ? b - a : a - b, r, way);
    return exchanged;
}

void MultiplyWords(Wide a, Wide b, int32_t r, Instructions way) {
    assert(a < kWidePowersOfTen[kWideDigits] && b < kWidePowersOfTen[kWideDigits]);
    // Factors of one word, the most common, multiply with one instruction, and their
    // product mostly stays under 2^126, inside what WriteRaw takes; one test sees both. The
    // product is taken before the test: after it, the compiler multiplies the whole Wides,
    // in three instructions.
    static_assert(Wide{1} << 126 < kWidePowersOfTen[kWideDigits], "WriteRaw takes every Wide under 2^126");
    const Wide product = Wide{Low(a)} * Low(b);
    if ((High(a) | High(b) | High(product) >> 62) == 0) [[likely]] {
        WriteRaw(product, r, WrittenResult::WordProduct, way);
    } else if (a < kSixteensLimit && b < kSixteensLimit) {
        // Factors under 10^32 multiply in base 10^16.
        MultiplySixteens(SplitSixteens(a), SplitSixteens(b), r, way);
    } else {
        WriteLongProduct(a, b, r, way);
    }
}

// As MultiplyLong, in base 10^16: each column (a.low b.low, a.high b.low + a.low b.high,
// a.high b.high) is under 2 * 10^32, so its top word is under 10^16 and one division splits
// it. Each base-10^16 digit is then written by one 16-digit store: the finisher's reads wait
// on these far less than on nineteen-digit pieces, whose top three digits are stored apart.
void MultiplySixteens(Sixteens a, Sixteens b, int32_t r, Instructions way) {
    assert(a.high < kTenToSixteen && a.low < kTenToSixteen && b.high < kTenToSixteen && b.low < kTenToSixteen);
    const Wide first = Wide{a.low} * b.low;
    const Wide last = Wide{a.high} * b.high;
    const QuotientAndRemainder low = DivideWide(High(first), Low(first), kTenToSixteenDivisor);
    const Wide middleColumn = Wide{a.high} * b.low + Wide{a.low} * b.high;
    const QuotientAndRemainder middle = DivideWide(High(middleColumn), Low(middleColumn), kTenToSixteenDivisor);
    const QuotientAndRemainder high = DivideWide(High(last), Low(last), kTenToSixteenDivisor);
    // Before their carries, digit 1 is under 2 * 10^16 and digit 2 under 3 * 10^16.
    uint64_t digit1 = middle.remainder + low.quotient;
    const uint64_t carry1 = digit1 >= kTenToSixteen ? 1 : 0;
    digit1 -= carry1 * kTenToSixteen;
    uint64_t digit2 = high.remainder + middle.quotient + carry1;
    const uint64_t carry2 = (digit2 >= kTenToSixteen ? 1 : 0) + (digit2 >= 2 * kTenToSixteen ? 1 : 0);
    digit2 -= carry2 * kTenToSixteen;
    // a * b < 10^64, so the top digit stays under 10^16.
    WriteSixtyFourDigits(RegText(r), high.quotient + carry2, digit2, digit1, low.remainder,
                         WriterWay(WrittenResult::WordProduct, way));
    RegSetLength(r, 4 * kSixteenDigits);
}

// With the dividend a * 10^zeros = top * 10^16 + bottom, the quotient's top digit of base
// 10^16 is top / b and its low digit (remainder * 10^16 + bottom) / b: two hardware
// divisions, and no division of the quotient to write it.
bool DivideSixteens(Sixteens a, int32_t zeros, uint64_t b, int32_t r, Instructions way) {
    assert(zeros >= 0 && zeros <= kSixteenDigits && a.high < kTenToSixteen && a.low < kTenToSixteen);
    if (b == 0) return false;
    // The zeros move the top (16 - zeros) digits of a.low into top.
    const auto scale = static_cast<uint64_t>(kWidePowersOfTen[static_cast<size_t>(zeros)]);
    const uint64_t moved = DivideByPowerOfTen(a.low, kSixteenDigits - zeros);
    const Wide top = Wide{a.high} * scale + moved;
    // Under 10^16, so right modulo 2^64.
    const uint64_t bottom = a.low * scale - moved * kTenToSixteen;
    if (top >= Wide{b} * kTenToSixteen) return false;
    const QuotientAndRemainder high = DivideTwoWords(High(top), Low(top), b);
    const Wide rest = Wide{high.remainder} * kTenToSixteen + bottom;
    const QuotientAndRemainder low = DivideTwoWords(High(rest), Low(rest), b);
    const Instructions writer = WriterWay(WrittenResult::WordQuotient, way);
    RegSetLength(r, WriteSixteensDigits({high.quotient, low.quotient}, RegText(r), writer));
    workArea->inexact = low.remainder == 0 ? 0 : 1;
    return true;
}

Condition DivideWords(Wide a, Wide b, int32_t r, Instructions way) {
    if (b == 0) return Condition::DivisionByZero;
    const WideQuotient divided = Quotient(a, b);
    WriteRaw(divided.quotient, r, WrittenResult::WordQuotient, way);
    workArea->inexact = divided.exact ? 0 : 1;
    return Condition::None;
}

}  // namespace grox
