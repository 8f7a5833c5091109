#include "engine/limbs.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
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

namespace {

// A column's last limb into *limb; returns the carry onward.
uint64_t TakeLimb(uint64_t column, Limb* limb) {
    *limb = static_cast<Limb>(column % kLimbBase);
    return column / kLimbBase;
}

// The same for a column under 2^72, split into 64-bit halves that divide by the base
// without 128-bit division.
uint64_t TakeLimb(unsigned __int128 column, Limb* limb) {
    constexpr uint64_t kTwo64Quotient = 18446744073;  // 2^64 = 18446744073 * 10^9 + 709551616
    constexpr uint64_t kTwo64Remainder = 709551616;
    uint64_t high = static_cast<uint64_t>(column >> 64);
    uint64_t low = static_cast<uint64_t>(column);
    uint64_t rest = low % kLimbBase + high * kTwo64Remainder;
    *limb = static_cast<Limb>(rest % kLimbBase);
    return low / kLimbBase + high * kTwo64Quotient + rest / kLimbBase;
}

// Column by column: each column's products (each under 10^18) are summed exactly in a
// Column, and only then is the carry passed on.
template <typename Column>
void MultiplyColumns(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    uint64_t carry = 0;
    for (int32_t k = 0; k < countA + countB; ++k) {
        Column column = carry;
        int32_t first = k < countB ? 0 : k - countB + 1;
        int32_t last = k < countA ? k : countA - 1;
#pragma GCC unroll 4
        for (int32_t i = first; i <= last; ++i) column += static_cast<uint64_t>(a[i]) * b[k - i];
        carry = TakeLimb(column, &product[k]);
    }
}

}  // namespace

void MultiplyLimbs(const Limb* a, int32_t countA, const Limb* b, int32_t countB, Limb* product) {
    // A column of a factor of at most 17 limbs, and its carry, fit in 64 bits:
    // 17 * (10^9 - 1)^2 plus a carry under 2 * 10^10 is under 2^64. Longer factors give
    // columns under 2^72.
    constexpr int32_t kNarrowColumnTerms = 17;
    if (std::min(countA, countB) <= kNarrowColumnTerms) {
        MultiplyColumns<uint64_t>(a, countA, b, countB, product);
    } else {
        MultiplyColumns<unsigned __int128>(a, countA, b, countB, product);
    }
}

namespace {

// floor(value / base) for |value| < 9 * 10^18: shifted to a multiple of the base that
// makes it positive, it divides unsigned, by multiplication.
constexpr uint64_t kShift = 9000000000000000000ULL;
int64_t CarryOf(int64_t value) {
    return static_cast<int64_t>((static_cast<uint64_t>(value) + kShift) / kLimbBase) -
           static_cast<int64_t>(kShift / kLimbBase);
}

// Carries w[from, to) into w[to] so that each of those limbs lies in [0, base).
void Settle(int64_t* w, int32_t from, int32_t to) {
    for (int32_t k = from; k < to; ++k) {
        int64_t carry = CarryOf(w[k]);
        w[k] -= carry * kLimbBase;
        w[k + 1] += carry;
    }
}

// Shrinks w[from, to) to limbs under twice the base in size, carrying into w[to]: each
// limb's carry is taken from its own value, so no carry waits on another.
void Reduce(int64_t* w, int32_t from, int32_t to) {
    int64_t carryIn = 0;
#pragma GCC unroll 4
    for (int32_t k = from; k < to; ++k) {
        int64_t carry = CarryOf(w[k]);
        w[k] += carryIn - carry * kLimbBase;
        carryIn = carry;
    }
    w[to] += carryIn;
}

// Whether the settled w[0, count] is at least v[0, count) (w[count] is the carry above).
bool NotLessThan(const int64_t* w, const Limb* v, int32_t count) {
    if (w[count] != 0) return w[count] > 0;
    for (int32_t k = count - 1; k >= 0; --k) {
        if (w[k] != static_cast<int64_t>(v[k])) return w[k] > static_cast<int64_t>(v[k]);
    }
    return true;
}

}  // namespace

int32_t DivideLimbs(const Limb* u, int32_t countU, const Limb* v, int32_t countV, Limb* quotient) {
    assert(countV >= 1 && v[countV - 1] != 0 && countU >= countV);
    if (countV == 1) return DivideBySmall(u, countU, v[0], quotient);

    // Long division in base 10^9, one quotient limb per step, on signed limbs whose carries
    // wait, so that the columns of a step do not wait on each other.
    // Normalise: scale both operands so that the divisor's top limb is at least half the
    // base; the quotient is unchanged, and the remainder is zero exactly when it was.
    Limb factor = kLimbBase / (v[countV - 1] + 1);
    Limb vn[kMaxLimbs + 1];
    Limb un[kMaxLimbs + 1];
    MultiplyBySmall(v, countV, factor, vn);
    MultiplyBySmall(u, countU, factor, un);
    int64_t w[kMaxLimbs + 2];  // the running remainder
    int64_t q[kMaxLimbs + 2];  // the quotient limbs, before their carries
    for (int32_t k = 0; k <= countU; ++k) w[k] = un[k];
    w[countU + 1] = 0;

    const int32_t steps = countU - countV + 2;  // u has gained a limb
    const double base = kLimbBase;
    const double divisorTop = vn[countV - 1] + vn[countV - 2] / base + (countV > 2 ? vn[countV - 3] / (base * base) : 0.0);
    // An estimate lies in [-base - 1, 2 * base], so a step moves a limb by under 2 * 10^18;
    // four steps on a reduced limb stay under the 9 * 10^18 that CarryOf takes.
    constexpr int32_t kStepsBetweenSettling = 4;

    for (int32_t j = steps - 1, sinceSettled = 0; j >= 0; --j) {
        const int32_t top = j + countV;  // w holds nothing above top
        // Estimate: the remainder's top limbs, settled, over the divisor's top, both read
        // at the place of the divisor's top limb. The estimate is off by at most one either
        // way; the remainder then stays within (-v, 2v) at this place, and the next limb,
        // which may be negative or pass the base, makes up for it.
        Settle(w, top - 2, top);  // top >= countV >= 2
        double remainderTop = static_cast<double>(w[top]) * base + static_cast<double>(w[top - 1]) +
                              static_cast<double>(w[top - 2]) / base;
        int64_t estimate = static_cast<int64_t>(std::floor(remainderTop / divisorTop));
        // Multiply and subtract, each column on its own.
#pragma GCC unroll 4
        for (int32_t i = 0; i < countV; ++i) w[j + i] -= estimate * static_cast<int64_t>(vn[i]);
        // What is left at the top belongs one place down.
        w[top - 1] += w[top] * kLimbBase;
        w[top] = 0;
        q[j] = estimate;
        if (++sinceSettled == kStepsBetweenSettling) {
            Reduce(w, j, top - 1);
            sinceSettled = 0;
        }
    }

    // Correct: the remainder into [0, v), the quotient by as many units.
    w[countV] = 0;
    Settle(w, 0, countV);
    while (w[countV] < 0) {
        for (int32_t i = 0; i < countV; ++i) w[i] += vn[i];
        Settle(w, 0, countV);
        --q[0];
    }
    while (NotLessThan(w, vn, countV)) {
        for (int32_t i = 0; i < countV; ++i) w[i] -= vn[i];
        Settle(w, 0, countV);
        ++q[0];
    }
    q[steps] = 0;
    Settle(q, 0, steps);
    assert(q[steps] == 0 && q[steps - 1] == 0);  // the quotient has countU - countV + 1 limbs
    for (int32_t k = 0; k < steps - 1; ++k) quotient[k] = static_cast<Limb>(q[k]);
    for (int32_t k = 0; k < countV; ++k) {
        if (w[k] != 0) return 1;
    }
    return 0;
}

}  // namespace grox
