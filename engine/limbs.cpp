#include "engine/limbs.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "engine/swar.h"

namespace grox {

namespace {

// The value of nine digit characters.
Limb ParseNine(const char* digits) {
    return static_cast<Limb>(digits[0] - '0') * 100000000 + swar::ParseEight(swar::Load(digits + 1));
}

// The digit characters "00" to "99", two by two.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(char* out, uint32_t pair) { std::memcpy(out, kDigitPairs + 2 * pair, 2); }

// The nine digits of one limb.
void WriteLimb(char* out, Limb value) {
    uint32_t low = value % 100000000;
    uint32_t high4 = low / 10000;
    uint32_t low4 = low % 10000;
    out[0] = static_cast<char>('0' + value / 100000000);
    WritePair(out + 1, high4 / 100);
    WritePair(out + 3, high4 % 100);
    WritePair(out + 5, low4 / 100);
    WritePair(out + 7, low4 % 100);
}

int32_t SignificantCount(const Limb* limbs, int32_t count) {
    while (count > 0 && limbs[count - 1] == 0) --count;
    return count;
}

}  // namespace

int32_t DigitsToLimbs(const char* digits, int32_t length, Limb* limbs) {
    assert(length <= kRegisterCapacity);
    int32_t count = 0;
    int32_t end = length;
    for (; end >= kLimbDigits; end -= kLimbDigits) limbs[count++] = ParseNine(digits + end - kLimbDigits);
    if (end > 0) {
        // The leading limb has fewer digits; eight characters may be read from the front
        // when the string has them.
        Limb value = 0;
        if (length >= 8) {
            value = static_cast<Limb>(swar::LeadingDigitsValue(swar::Load(digits), static_cast<size_t>(end)));
        } else {
            for (int32_t i = 0; i < end; ++i) value = value * 10 + static_cast<Limb>(digits[i] - '0');
        }
        limbs[count++] = value;
    }
    return SignificantCount(limbs, count);
}

void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length) {
    int32_t end = length;
    int32_t i = 0;
    for (; i < count && end >= kLimbDigits; ++i) {
        end -= kLimbDigits;
        WriteLimb(digits + end, limbs[i]);
    }
    if (end == 0) return;
    if (i < count) {
        // A limb that only partly fits: its last `end` digits.
        char limb[kLimbDigits];
        WriteLimb(limb, limbs[i]);
        std::memcpy(digits, limb + kLimbDigits - end, static_cast<size_t>(end));
        return;
    }
    std::memset(digits, '0', static_cast<size_t>(end));
}

int32_t WriteWord(uint64_t value, char* out) {
    // The digit count from the bit length (1233 / 4096 is just over log10(2)), then one
    // comparison to settle it.
    static constexpr std::array<uint64_t, 20> kPowers = [] {
        std::array<uint64_t, 20> powers{};
        powers[0] = 1;
        for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    int32_t bits = 64 - __builtin_clzll(value | 1);
    int32_t length = (bits * 1233) >> 12;  // at most 19
    length += value >= kPowers[static_cast<size_t>(length)] ? 1 : 0;
    length = std::max(length, 1);
    int32_t end = length;
    for (; value >= 100; value /= 100) {
        end -= 2;
        WritePair(out + end, static_cast<uint32_t>(value % 100));
    }
    if (value >= 10) {
        WritePair(out, static_cast<uint32_t>(value));
    } else {
        out[0] = static_cast<char>('0' + value);
    }
    return length;
}

}  // namespace grox
