#include "engine/limbs.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/digits.h"
#include "engine/processor.h"
#include "engine/swar.h"
#include "engine/wide.h"

namespace grox {

namespace {

static_assert(kTenToSixteen * 100 == kLimbBase, "a limb is two digits and two words of eight");

// The value of eighteen digit characters: two, then sixteen.
Limb ParseLimb(const char* digits) {
    uint64_t head = static_cast<uint64_t>(digits[0] - '0') * 10 + static_cast<uint64_t>(digits[1] - '0');
    return head * kTenToSixteen + ParseSixteenDigits(digits + 2);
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

// The value of the `count` (under 18) characters before end, all digits; reads no
// character before end - available (available >= count): a word or two that end at end,
// the characters in front of the count taken as zeros.
Limb ParseTrailing(const char* end, int32_t count, int32_t available) {
    if (count <= 8 && available >= 8) return swar::TrailingDigitsValue(swar::Load(end - 8), static_cast<size_t>(count));
    if (count <= 16 && available >= 16) {
        return swar::TrailingDigitsValue(swar::Load(end - 16), static_cast<size_t>(count - 8)) * kTenToEight +
               swar::ParseEight(swar::Load(end - 8));
    }
    Limb value = 0;
    for (const char* digit = end - count; digit < end; ++digit) value = value * 10 + static_cast<Limb>(*digit - '0');
    return value;
}

// The eighteen digits of one limb, the last sixteen by writeSixteen.
template <void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline void WriteLimbBy(char* out, Limb value) {
    WriteDigitPair(out, static_cast<uint32_t>(value / kTenToSixteen));
    writeSixteen(out + 2, value % kTenToSixteen);
}

int32_t SignificantCount(const Limb* limbs, int32_t count) {
    while (count > 0 && limbs[count - 1] == 0) --count;
    return count;
}

}  // namespace

int32_t DigitsToLimbs(const char* digits, int32_t length, int32_t zeros, Limb* limbs) {
    assert(zeros >= 0 && length + zeros <= kRegisterCapacity);
    int32_t count = 0;
    for (; zeros >= kLimbDigits; zeros -= kLimbDigits) limbs[count++] = 0;
    int32_t end = length;
    if (zeros > 0 && end > 0) {
        // The lowest limb read: its last digits are zeros.
        int32_t take = std::min(kLimbDigits - zeros, end);
        limbs[count++] = ParseTrailing(digits + length, take, length) * static_cast<Limb>(kWidePowersOfTen[static_cast<size_t>(zeros)]);
        end -= take;
    }
    for (; end >= kLimbDigits; end -= kLimbDigits) limbs[count++] = ParseLimb(digits + end - kLimbDigits);
    // The leading limb has fewer digits.
    if (end > 0) limbs[count++] = ParseLeading(digits, end, length);
    return SignificantCount(limbs, count);
}

namespace {

// LimbsToDigits, each limb's last sixteen digits by writeSixteen.
template <void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline void LimbsToDigitsBy(const Limb* limbs, int32_t count, char* digits, int32_t length) {
    int32_t end = length;
    int32_t i = 0;
    for (; i < count && end >= kLimbDigits; ++i) {
        end -= kLimbDigits;
        WriteLimbBy<writeSixteen>(digits + end, limbs[i]);
    }
    if (end == 0) return;
    if (i < count) {
        // A limb that only partly fits: its last `end` digits.
        char limb[kLimbDigits];
        WriteLimbBy<writeSixteen>(limb, limbs[i]);
        std::memcpy(digits, limb + kLimbDigits - end, static_cast<size_t>(end));
        return;
    }
    std::memset(digits, '0', static_cast<size_t>(end));
}

GROX_VECTORS_512 void LimbsToDigits512(const Limb* limbs, int32_t count, char* digits, int32_t length) {
    LimbsToDigitsBy<WriteSixteenDigitsAvx512>(limbs, count, digits, length);
}

}  // namespace

void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length, Instructions instructions) {
    if (instructions == Instructions::Avx512) {
        LimbsToDigits512(limbs, count, digits, length);
    } else {
        LimbsToDigitsBy<WriteSixteenDigitsBaseline>(limbs, count, digits, length);
    }
}

}  // namespace grox
