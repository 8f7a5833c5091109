#include "engine/limbs.h"

#include <cassert>
#include <cstring>

namespace grox {

namespace {

Limb ParseLimb(const char* digits, int32_t count) {
    Limb value = 0;
    for (int32_t i = 0; i < count; ++i) value = value * 10 + static_cast<Limb>(digits[i] - '0');
    return value;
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
    for (int32_t i = 0; i < count && end > 0; ++i) {
        Limb value = limbs[i];
        for (int32_t k = 0; k < kLimbDigits && end > 0; ++k) {
            digits[--end] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    }
    std::memset(digits, '0', static_cast<size_t>(end));
}

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    // Column by column: each column's products are summed exactly in 128 bits, and only
    // then is the carry passed on, so there is one division per column.
    unsigned __int128 carry = 0;
    int32_t columns = countA + countB;
    for (int32_t k = 0; k < columns; ++k) {
        unsigned __int128 column = carry;
        int32_t first = k < countB ? 0 : k - countB + 1;
        int32_t last = k < countA ? k : countA - 1;
        for (int32_t i = first; i <= last; ++i) {
            column += static_cast<uint64_t>(a[i]) * b[k - i];
        }
        product[k] = static_cast<Limb>(column % kLimbBase);
        carry = column / kLimbBase;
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
        // D4, multiply and subtract: un[j, j + countV] -= estimate * vn.
        uint64_t carry = 0;
        int64_t borrow = 0;
        for (int32_t i = 0; i < countV; ++i) {
            uint64_t p = estimate * vn[i] + carry;
            carry = p / kLimbBase;
            int64_t t = static_cast<int64_t>(un[i + j]) - static_cast<int64_t>(p % kLimbBase) - borrow;
            borrow = t < 0;
            un[i + j] = static_cast<Limb>(t + (borrow ? kLimbBase : 0));
        }
        int64_t t = static_cast<int64_t>(un[j + countV]) - static_cast<int64_t>(carry) - borrow;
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
