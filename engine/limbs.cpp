#include "engine/limbs.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/swar.h"
#include "engine/wide.h"

namespace grox {

namespace {

constexpr uint64_t kTenToEight = 100000000;
constexpr uint64_t kTenToSixteen = kTenToEight * kTenToEight;
static_assert(kTenToSixteen * 100 == kLimbBase, "a limb is two digits and two words of eight");

// The value of eighteen digit characters: two, then eight and eight.
Limb ParseLimb(const char* digits) {
    uint64_t head = static_cast<uint64_t>(digits[0] - '0') * 10 + static_cast<uint64_t>(digits[1] - '0');
    return head * kTenToSixteen + swar::ParseEight(swar::Load(digits + 2)) * kTenToEight +
           swar::ParseEight(swar::Load(digits + 10));
}

// The value of the first `count` (under 18) of the characters at digits, all digits; reads
// no character past digits + available.
Limb ParseLeading(const char* digits, int32_t count, int32_t available) {
    Limb value = 0;
    int32_t i = 0;
    for (; count - i >= 8; i += 8) value = value * kTenToEight + swar::ParseEight(swar::Load(digits + i));
    int32_t rest = count - i;
    if (rest == 0) return value;
    if (available - i >= 8) {
        return value * static_cast<uint64_t>(kWidePowersOfTen[static_cast<size_t>(rest)]) + swar::LeadingDigitsValue(swar::Load(digits + i), static_cast<size_t>(rest));
    }
    for (; i < count; ++i) value = value * 10 + static_cast<Limb>(digits[i] - '0');
    return value;
}

// The digit characters "00" to "99", two by two.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(char* out, uint32_t pair) { std::memcpy(out, kDigitPairs + 2 * pair, 2); }

// Vectors of 16 bytes, as four, eight or sixteen lanes; the compiler maps them to the
// machine's vector registers, or to plain words where it has none.
typedef uint32_t FourLanes __attribute__((vector_size(16)));
typedef uint16_t EightLanes __attribute__((vector_size(16)));
typedef uint8_t SixteenLanes __attribute__((vector_size(16)));

// The sixteen digits of value < 10^16, four groups of four at once: each group splits into
// two pairs and each pair into two digits by multiplying with a reciprocal of 100 or 10
// (exact below 10^4 and 10^2), the first of each in the lower half of its lane, so that
// the digits come out in order.
void WriteSixteen(char* out, uint64_t value) {
    auto upper = static_cast<uint32_t>(value / kTenToEight);
    auto lower = static_cast<uint32_t>(value % kTenToEight);
    FourLanes groups = {upper / 10000, upper % 10000, lower / 10000, lower % 10000};
    FourLanes hundreds = (groups * 5243) >> 19;
    auto pairs = reinterpret_cast<EightLanes>(hundreds | ((groups - hundreds * 100) << 16));
    EightLanes tens = (pairs * 103) >> 10;
    auto digits = reinterpret_cast<SixteenLanes>(tens | ((pairs - tens * 10) << 8));
    SixteenLanes characters = digits + '0';
    std::memcpy(out, &characters, sizeof characters);
}

// The eighteen digits of one limb.
void WriteLimb(char* out, Limb value) {
    WritePair(out, static_cast<uint32_t>(value / kTenToSixteen));
    WriteSixteen(out + 2, value % kTenToSixteen);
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
    for (; end >= kLimbDigits; end -= kLimbDigits) limbs[count++] = ParseLimb(digits + end - kLimbDigits);
    // The leading limb has fewer digits.
    if (end > 0) limbs[count++] = ParseLeading(digits, end, length);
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
    int32_t bits = 64 - __builtin_clzll(value | 1);
    int32_t length = (bits * 1233) >> 12;  // at most 19
    length += value >= kWidePowersOfTen[static_cast<size_t>(length)] ? 1 : 0;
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
