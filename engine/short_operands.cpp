#include "engine/short_operands.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "engine/limbs.h"
#include "engine/settings.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// The largest digit counts that fit: a sum of two 37-digit numbers and a scaled dividend
// of 38 digits stay under 2^128; a factor of 36 digits is four limbs.
constexpr int32_t kSumDigits = kShortDigits;
constexpr int32_t kFactorDigits = 36;
constexpr int32_t kDividendDigits = 38;
// Digits that always fit in 64 bits.
constexpr int32_t kWordDigits = 19;
// Two limbs.
constexpr uint64_t kTwoLimbs = uint64_t{kLimbBase} * kLimbBase;

constexpr std::array<Wide, kDividendDigits + 1> kPowersOfTen = [] {
    std::array<Wide, kDividendDigits + 1> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

struct ShortNumber {
    Wide value;
    int32_t digits;    // leading zeros included, so value < 10^digits
    int32_t fraction;  // digits after the decimal character
    int32_t negative;
};

// Characters of the longest short text: a sign, kShortDigits digits and a decimal character.
constexpr size_t kShortTextLimit = kShortDigits + 2;

// A number text as read so far. The digits' value is high * 10^lowDigits + low: they
// gather in 64 bits and go over into 128 bits only past kWordDigits of them.
struct Reading {
    size_t next = 0;  // the character to read next
    Wide high = 0;
    uint64_t low = 0;
    size_t lowDigits = 0;
    size_t digits = 0;
    int64_t decimalAt = -1;  // digits before the decimal character

    void Append(uint64_t runValue, size_t run) {
        if (lowDigits + run > kWordDigits) {
            high = high * static_cast<uint64_t>(kPowersOfTen[lowDigits]) + low;
            low = 0;
            lowDigits = 0;
        }
        low = low * static_cast<uint64_t>(kPowersOfTen[run]) + runValue;
        lowDigits += run;
        digits += run;
    }

    // Takes the character at `next`, which ends a run of digits, as the decimal character.
    bool TakeDecimal(const char* text, char decimal) {
        if (text[next] != decimal || decimalAt >= 0) return false;
        decimalAt = static_cast<int64_t>(digits);
        ++next;
        return true;
    }
};

// Reads digits from *p while fewer than eight have been read in all, adding them to
// *value and counting them into *digits.
void ReadDigitsUpToEight(const char** p, uint64_t* value, size_t* digits) {
    unsigned digit;
    while (*digits < 8 && (digit = static_cast<unsigned char>(**p) - unsigned{'0'}) < 10) {
        *value = *value * 10 + digit;
        ++*digits;
        ++*p;
    }
}

// Reads character by character from after the sign up to the first eight digits, which
// most numbers stay within, and stops at a ninth digit or at anything but the first
// decimal character.
void ReadFirstDigits(const char* text, char decimal, Reading* reading) {
    // Kept in locals: this runs for nearly every call.
    const char* p = text + reading->next;
    uint64_t value = 0;
    size_t digits = 0;
    ReadDigitsUpToEight(&p, &value, &digits);
    if (*p == decimal) {
        reading->decimalAt = static_cast<int64_t>(digits);
        ++p;
        ReadDigitsUpToEight(&p, &value, &digits);
    }
    reading->next = static_cast<size_t>(p - text);
    reading->low = value;
    reading->lowDigits = reading->digits = digits;
}

// Reads on to the end of text[0, length): digits eight at once wherever eight characters
// remain, and between runs only the one decimal character.
bool ReadRemainingDigits(const char* text, size_t length, char decimal, Reading* reading) {
    size_t& i = reading->next;
    while (i < length) {
        size_t run = 0;
        uint64_t runValue = 0;
        if (i + 8 <= length) {
            uint64_t word = swar::Load(text + i);
            uint64_t nonDigits = ~swar::DigitBytes(word) & swar::kHighBits;
            run = nonDigits == 0 ? 8 : static_cast<size_t>(__builtin_ctzll(nonDigits)) / 8;
            runValue = swar::LeadingDigitsValue(word, run);
        } else {
            for (unsigned digit; i + run < length &&
                                 (digit = static_cast<unsigned char>(text[i + run]) - unsigned{'0'}) < 10;
                 ++run) {
                runValue = runValue * 10 + digit;
            }
        }
        reading->Append(runValue, run);
        i += run;
        if (run < 8 && i < length && !reading->TakeDecimal(text, decimal)) return false;
    }
    return true;
}

// Reads a plain number text of at most digitLimit digits as ReadNumber reads it; false
// for any other text. Past the first digits the length is worth finding, so that eight
// characters can be read at once.
bool ReadShort(const char* text, char decimal, size_t digitLimit, ShortNumber* number) {
    Reading reading;
    reading.next = text[0] == '-' ? 1 : 0;
    number->negative = static_cast<int32_t>(reading.next);
    ReadFirstDigits(text, decimal, &reading);
    if (text[reading.next] != '\0') {
        size_t length = reading.next + strnlen(text + reading.next, kShortTextLimit + 1 - reading.next);
        if (length > digitLimit + 2 || !ReadRemainingDigits(text, length, decimal, &reading)) return false;
    }
    if (reading.digits > digitLimit) return false;
    number->value = reading.high == 0 ? Wide{reading.low}
                                      : reading.high * kPowersOfTen[reading.lowDigits] + reading.low;
    number->digits = static_cast<int32_t>(reading.digits);
    number->fraction = reading.decimalAt < 0 ? 0 : static_cast<int32_t>(reading.digits - static_cast<size_t>(reading.decimalAt));
    return true;
}

// value * 10^shift, when that keeps within `limit` digits.
bool Shift(const ShortNumber& number, int64_t shift, int32_t limit, Wide* shifted) {
    if (number.digits + shift > limit) return false;
    *shifted = shift == 0 ? number.value : number.value * kPowersOfTen[shift];
    return true;
}

// Limbs of a 128-bit value.
constexpr int32_t kWideLimbs = 5;

// The limbs of value, least significant first, at most kWideLimbs; returns how many.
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
    return count;
}

// Register r := the digits of limbs[0, count), in whole limbs without leading zero limbs,
// so with fewer than nine leading zeros.
void WriteLimbs(const Limb* limbs, int32_t count, int32_t r) {
    while (count > 1 && limbs[count - 1] == 0) --count;
    LimbsToDigits(limbs, count, RegText(r), count * kLimbDigits);
    RegSetLength(r, count * kLimbDigits);
}

void WriteRaw(Wide value, int32_t r) {
    if (value >> 64 == 0) {
        RegSetLength(r, WriteWord(static_cast<uint64_t>(value), RegText(r)));
        return;
    }
    Limb limbs[kWideLimbs];
    WriteLimbs(limbs, ToLimbs(value, limbs), r);
}

}  // namespace

int32_t PrepareShortOperands(const char* textA, const char* textB, ShortUse use,
                             ShortOperands* operands) {
    ShortNumber a;
    ShortNumber b;
    const char decimal = settings.decimalChar;
    size_t digitLimit = use == ShortUse::Multiply ? kFactorDigits : kShortDigits;
    if (!ReadShort(textA, decimal, digitLimit, &a) || !ReadShort(textB, decimal, digitLimit, &b)) return 0;
    int64_t fixedPlaces = settings.fixedDecimals ? settings.decimalPlaces : 0;
    WorkArea& w = *workArea;
    if (use == ShortUse::Divide) {
        int64_t quotientDigits = std::max<int64_t>({a.fraction, fixedPlaces, settings.divisionDigits});
        int64_t zeros = b.fraction + (quotientDigits - a.fraction) + 1;
        if (!Shift(a, zeros, kDividendDigits, &operands->a)) return 0;
        operands->b = b.value;
        w.fracA = w.resultScale = static_cast<int32_t>(quotientDigits + 1);
        w.fracB = b.fraction;
    } else {
        int64_t common = std::max<int64_t>({a.fraction, b.fraction, fixedPlaces});
        int32_t limit = use == ShortUse::Multiply ? kFactorDigits : kSumDigits;
        if (!Shift(a, common - a.fraction, limit, &operands->a) ||
            !Shift(b, common - b.fraction, limit, &operands->b)) {
            return 0;
        }
        w.fracA = w.fracB = static_cast<int32_t>(common);
    }
    w.negA = a.negative;
    w.negB = b.negative;
    return 1;
}

void AddShort(Wide a, Wide b, int32_t r) {
    workArea->resultScale = workArea->fracA;
    WriteRaw(a + b, r);
}

void SubtractShort(Wide a, Wide b, int32_t r) {
    workArea->resultScale = workArea->fracA;
    bool exchanged = a < b;
    WriteRaw(exchanged ? b - a : a - b, r);
    if (exchanged) workArea->resultNegative = !workArea->resultNegative;
}

void MultiplyShort(Wide a, Wide b, int32_t r) {
    workArea->fracA += workArea->fracB;
    workArea->fracB = workArea->resultScale = workArea->fracA;
    if (a >> 64 == 0 && b >> 64 == 0) {
        WriteRaw(a * b, r);  // under 2^128
        return;
    }
    Limb limbsA[kWideLimbs];
    Limb limbsB[kWideLimbs];
    Limb product[2 * kWideLimbs];
    int32_t countA = ToLimbs(a, limbsA);
    int32_t countB = ToLimbs(b, limbsB);
    MultiplyLimbs(limbsA, countA, limbsB, countB, product);
    WriteLimbs(product, countA + countB, r);
}

void DivideShort(Wide a, Wide b, int32_t q) {
    assert(b != 0);
    Wide quotient = a / b;
    workArea->inexact = a - quotient * b != 0;
    WriteRaw(quotient, q);
}

}  // namespace grox
