#include "engine/limbs.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "engine/digits.h"
#include "engine/processor.h"
#include "engine/swar.h"
#include "engine/wide.h"

namespace grox {

namespace {

static_assert(kTenToSixteen * 100 == kLimbBase, "an eighteen-digit limb is two digits and sixteen");

// The characters that reading or writing one limb of digitsPerLimb digits covers: the limb's
// own, or for limbs shorter than sixteen digits, the sixteen that end where the limb ends.
template <int32_t digitsPerLimb>
constexpr int32_t kLimbSpan = std::max(digitsPerLimb, kSixteenDigits);

template <int32_t digitsPerLimb>
constexpr void CheckWidth() {
    static_assert(digitsPerLimb == kSixteenDigits + 2 || (digitsPerLimb > 0 && digitsPerLimb <= kSixteenDigits),
                  "a limb is sixteen digits with two before them, or at most sixteen");
}

// The value of the digitsPerLimb characters before end, all digits; reads the
// kLimbSpan<digitsPerLimb> characters before end.
template <int32_t digitsPerLimb>
Limb ParseLimb(const char* end) {
    CheckWidth<digitsPerLimb>();
    if constexpr (digitsPerLimb > kSixteenDigits) {
        const char* head = end - digitsPerLimb;
        const uint64_t pair = static_cast<uint64_t>(head[0] - '0') * 10 + static_cast<uint64_t>(head[1] - '0');
        return pair * kTenToSixteen + ParseSixteenDigits(end - kSixteenDigits);
    } else {
        // The characters in front of the limb become "0"s: a digit character masked by 0x30.
        alignas(16) static constexpr std::array<uint8_t, kSixteenDigits> kKeep = [] {
            std::array<uint8_t, kSixteenDigits> keep{};
            for (int32_t i = 0; i < kSixteenDigits; ++i) keep[static_cast<size_t>(i)] = i < kSixteenDigits - digitsPerLimb ? '0' : 0xFF;
            return keep;
        }();
        const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - kSixteenDigits));
        return ParseSixteenDigits(_mm_and_si128(characters, _mm_load_si128(reinterpret_cast<const __m128i*>(kKeep.data()))));
    }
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

// end[-kLimbSpan, 0) := the digits of one limb, the last sixteen by writeSixteen; a limb
// shorter than sixteen digits has zeros written in front of it.
template <int32_t digitsPerLimb, void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline void WriteLimb(char* end, Limb value) {
    CheckWidth<digitsPerLimb>();
    if constexpr (digitsPerLimb > kSixteenDigits) {
        WriteDigitPair(end - digitsPerLimb, static_cast<uint32_t>(value / kTenToSixteen));
        value %= kTenToSixteen;
    }
    writeSixteen(end - kSixteenDigits, value);
}

int32_t SignificantCount(const Limb* limbs, int32_t count) {
    while (count > 0 && limbs[count - 1] == 0) --count;
    return count;
}

// LimbsToDigits, each limb's last sixteen digits by writeSixteen. From the lowest limb up,
// so that the zeros written in front of a limb shorter than sixteen digits fall where the
// next limb, or the leading zeros, are written after them.
template <int32_t digitsPerLimb, void (*writeSixteen)(char*, uint64_t)>
[[gnu::always_inline]] inline void LimbsToDigitsBy(const Limb* limbs, int32_t count, char* digits, int32_t length) {
    constexpr int32_t kSpan = kLimbSpan<digitsPerLimb>;
    int32_t end = length;
    int32_t i = 0;
    for (; i < count && end >= kSpan; ++i, end -= digitsPerLimb) WriteLimb<digitsPerLimb, writeSixteen>(digits + end, limbs[i]);
    if (end <= 0) return;
    if (i < count) {
        // A limb that only partly fits: its last `end` digits.
        char span[kSpan];
        WriteLimb<digitsPerLimb, writeSixteen>(span + kSpan, limbs[i]);
        std::memcpy(digits, span + kSpan - end, static_cast<size_t>(end));
        return;
    }
    std::memset(digits, '0', static_cast<size_t>(end));
}

template <int32_t digitsPerLimb>
GROX_VECTORS_512 void LimbsToDigitsAvx512(const Limb* limbs, int32_t count, char* digits, int32_t length) {
    LimbsToDigitsBy<digitsPerLimb, WriteSixteenDigitsAvx512>(limbs, count, digits, length);
}

}  // namespace

template <int32_t digitsPerLimb>
int32_t DigitsToLimbs(const char* digits, int32_t length, int32_t zeros, Limb* limbs) {
    assert(zeros >= 0 && length + zeros <= kRegisterCapacity);
    int32_t count = 0;
    for (; zeros >= digitsPerLimb; zeros -= digitsPerLimb) limbs[count++] = 0;
    int32_t end = length;
    if (zeros > 0 && end > 0) {
        // The lowest limb read: its last digits are zeros.
        int32_t take = std::min(digitsPerLimb - zeros, end);
        limbs[count++] = ParseTrailing(digits + length, take, length) * static_cast<Limb>(kWidePowersOfTen[static_cast<size_t>(zeros)]);
        end -= take;
    }
    for (; end >= kLimbSpan<digitsPerLimb>; end -= digitsPerLimb) limbs[count++] = ParseLimb<digitsPerLimb>(digits + end);
    // The leading limb: what is left, at most one limb's digits.
    if (end > 0) limbs[count++] = ParseLeading(digits, end, length);
    return SignificantCount(limbs, count);
}

template <int32_t digitsPerLimb>
void LimbsToDigits(const Limb* limbs, int32_t count, char* digits, int32_t length, Instructions instructions) {
    if (instructions == Instructions::Avx512) {
        LimbsToDigitsAvx512<digitsPerLimb>(limbs, count, digits, length);
    } else {
        LimbsToDigitsBy<digitsPerLimb, WriteSixteenDigitsBaseline>(limbs, count, digits, length);
    }
}

template int32_t DigitsToLimbs<18>(const char*, int32_t, int32_t, Limb*);
template int32_t DigitsToLimbs<15>(const char*, int32_t, int32_t, Limb*);
template void LimbsToDigits<18>(const Limb*, int32_t, char*, int32_t, Instructions);
template void LimbsToDigits<15>(const Limb*, int32_t, char*, int32_t, Instructions);

}  // namespace grox
