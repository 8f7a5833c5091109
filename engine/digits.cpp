#include "engine/digits.h"

#include <cassert>
#include <cstring>

#include "engine/invariant_divide.h"

namespace grox {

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
    QuotientAndRemainder halves = DivideWide(High(value), Low(value), kTenToNineteenDivisor);
    WriteNineteenDigits(out, halves.quotient);
    WriteNineteenDigits(out + 19, halves.remainder);
    return 2 * 19;
}

}  // namespace grox
