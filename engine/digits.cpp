#include "engine/digits.h"

#include <cassert>
#include <cstring>

#include "engine/invariant_divide.h"

namespace grox {

namespace {

constexpr uint64_t kTenToNineteen = kTenToSixteen * 1000;

// out[0, 19) := the nineteen digits of value < 10^19.
void WriteNineteenDigits(char* out, uint64_t value) {
    auto top = static_cast<uint32_t>(value / kTenToSixteen);  // under 1000
    out[0] = static_cast<char>('0' + top / 100);
    WriteDigitPair(out + 1, top % 100);
    WriteSixteenDigits(out + 3, value % kTenToSixteen);
}

}  // namespace

int32_t WriteWideDigits(Wide value, char* out) {
    assert(value < kWidePowersOfTen[kWideDigits]);
    if (value < kTenToSixteen) {
        WriteSixteenDigits(out, Low(value));
        return 16;
    }
    if (value < Wide{kTenToSixteen} * kTenToSixteen) {
        // The top word is under 10^32 / 2^64, so under 10^16: the quotient fits a word.
        static constexpr Reciprocal kSixteen{kTenToSixteen};
        QuotientAndRemainder halves = DivideWide(High(value), Low(value), kSixteen);
        WriteSixteenDigits(out, halves.quotient);
        WriteSixteenDigits(out + 16, halves.remainder);
        return 32;
    }
    // The top word is under 10^38 / 2^64, so under 10^19.
    static constexpr Reciprocal kNineteen{kTenToNineteen};
    QuotientAndRemainder halves = DivideWide(High(value), Low(value), kNineteen);
    WriteNineteenDigits(out, halves.quotient);
    WriteNineteenDigits(out + 19, halves.remainder);
    return 2 * 19;
}

}  // namespace grox
