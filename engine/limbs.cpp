#include "engine/limbs.h"

#include <cassert>
#include <cstring>

#include "engine/swar.h"

namespace grox {

namespace {

// The value of eight digit characters, combined pairwise: digits, then pairs, then fours.
Limb ParseEight(const char* digits) {
    uint64_t v = swar::Load(digits) - swar::kZeros;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    return static_cast<Limb>(v);
}

Limb ParseLimb(const char* digits, int32_t count) {
    Limb value = 0;
    if (count == kLimbDigits) {
        return static_cast<Limb>(digits[0] - '0') * 100000000 + ParseEight(digits + 1);
    }
    for (int32_t i = 0; i < count; ++i) value = value * 10 + static_cast<Limb>(digits[i] - '0');
    return value;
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

// w[0, count] := v[0, count) * factor, the top limb at w[count]. factor < kLimbBase.
void MultiplyBySmall(const Limb* v, int32_t count, Limb factor, Limb* w) {
    uint64_t carry = 0;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t t = static_cast<uint64_t>(v[i]) * factor + carry;
        w[i] = static_cast<Limb>(t % kLimbBase);
        carry = t / kLimbBase;
    }
    w[count] = static_cast<Limb>(carry);
}

// Short division by one limb; returns 1 when the remainder is not zero.
int32_t DivideBySmall(const Limb* u, int32_t count, Limb divisor, Limb* quotient) {
    uint64_t remainder = 0;
    for (int32_t j = count - 1; j >= 0; --j) {
        uint64_t current = remainder * kLimbBase + u[j];
        quotient[j] = static_cast<Limb>(current / divisor);
        remainder = current % divisor;
    }
    return remainder != 0;
}

}  // namespace

int32_t DigitsToLimbs(const char* digits, int32_t length, Limb* limbs) {
    assert(length <= kRegisterCapacity);
    int32_t count = 0;
    for (int32_t end = length; end > 0; end -= kLimbDigits) {
        int32_t begin = end > kLimbDigits ? end - kLimbDigits : 0;
        limbs[count++] = ParseLimb(digits + begin, end - begin);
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
    for (; i < count && end > 0; ++i) {
        Limb value = limbs[i];
        for (int32_t k = 0; k < kLimbDigits && end > 0; ++k) {
            digits[--end] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    }
    std::memset(digits, '0', static_cast<size_t>(end));
}

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    // Column by column: each column's products (each under 10^18) are summed exactly in
    // 128 bits, and only then is the carry passed on. A column stays under 2^72, so it
    // splits into 64-bit halves that divide by the base without 128-bit division.
    constexpr uint64_t kTwo64Quotient = 18446744073;  // 2^64 = 18446744073 * 10^9 + 709551616
    constexpr uint64_t kTwo64Remainder = 709551616;
    uint64_t carry = 0;
    int32_t columns = countA + countB;
    for (int32_t k = 0; k < columns; ++k) {
        unsigned __int128 column = carry;
        int32_t first = k < countB ? 0 : k - countB + 1;
        int32_t last = k < countA ? k : countA - 1;
        for (int32_t i = first; i <= last; ++i) {
            column += static_cast<uint64_t>(a[i]) * b[k - i];
        }
        uint64_t high = static_cast<uint64_t>(column >> 64);
        uint64_t low = static_cast<uint64_t>(column);
        uint64_t rest = low % kLimbBase + high * kTwo64Remainder;
        product[k] = static_cast<Limb>(rest % kLimbBase);
        carry = low / kLimbBase + high * kTwo64Quotient + rest / kLimbBase;
    }
}

int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient) {
    assert(countV >= 1 && v[countV - 1] != 0 && countU >= countV);
    if (countV == 1) return DivideBySmall(u, countU, v[0], quotient);

    // Long division in base 10^9, one quotient limb per step (Knuth's algorithm D).
    // D1, normalise: scale both operands so that the divisor's top limb is at least half
    // the base; the quotient is unchanged and each estimate is then off by at most two.
    Limb factor = kLimbBase / (v[countV - 1] + 1);
    Limb un[2 * kMaxLimbs + 2];
    Limb vn[kMaxLimbs + 1];
    MultiplyBySmall(u, countU, factor, un);
    MultiplyBySmall(v, countV, factor, vn);
    const uint64_t top = vn[countV - 1];
    const uint64_t next = vn[countV - 2];

    for (int32_t j = countU - countV; j >= 0; --j) {
        // D3, estimate: the quotient limb from the top two limbs of the running remainder,
        // corrected with the divisor's second limb.
        uint64_t numerator = static_cast<uint64_t>(un[j + countV]) * kLimbBase + un[j + countV - 1];
        uint64_t estimate = numerator / top;
        uint64_t rest = numerator % top;
        while (estimate >= kLimbBase || estimate * next > rest * kLimbBase + un[j + countV - 2]) {
            --estimate;
            rest += top;
            if (rest >= kLimbBase) break;
        }
        // D4, multiply and subtract: un[j, j + countV] -= estimate * vn. Each product is
        // split into its two base digits on its own, so that only a borrow of 0 to 2 runs
        // from column to column.
        constexpr int64_t kBase = kLimbBase;
        int64_t borrow = 0;
        for (int32_t i = 0; i < countV; ++i) {
            uint64_t p = estimate * vn[i];
            int64_t t = static_cast<int64_t>(un[i + j]) - static_cast<int64_t>(p % kLimbBase) - borrow;
            borrow = static_cast<int64_t>(p / kLimbBase) + (t < 0) + (t < -kBase);
            un[i + j] = static_cast<Limb>(t + ((t < 0) + (t < -kBase)) * kBase);
        }
        int64_t t = static_cast<int64_t>(un[j + countV]) - borrow;
        un[j + countV] = static_cast<Limb>(t < 0 ? t + kLimbBase : t);
        // D5, D6, add back: the estimate was one too large when the subtraction went
        // below zero; add the divisor back once, dropping the final carry.
        if (t < 0) {
            --estimate;
            uint64_t addCarry = 0;
            for (int32_t i = 0; i < countV; ++i) {
                uint64_t sum = static_cast<uint64_t>(un[i + j]) + vn[i] + addCarry;
                addCarry = sum >= kLimbBase;
                un[i + j] = static_cast<Limb>(sum - (addCarry ? kLimbBase : 0));
            }
            un[j + countV] = static_cast<Limb>((un[j + countV] + addCarry) % kLimbBase);
        }
        quotient[j] = static_cast<Limb>(estimate);
    }
    // D8: the remainder is un[0, countV) / factor, zero exactly when un is.
    return SignificantCount(un, countV) != 0;
}

}  // namespace grox
