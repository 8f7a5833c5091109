// The base-10^18 kernels against GMP on limb arrays aimed at their edges: limbs of all
// nines, a lone top limb of 1, divisors whose top limb is just at or under half the base,
// every length of every operand, products of factors of equal and of unequal lengths; the
// conversions of both limb widths, 18 and 15 digits; and the products on AVX-512's
// multiply-adds, digits in and out, at every length.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/invariant_divide.h"
#include "engine/limb_divide.h"
#include "engine/limb_multiply.h"
#include "engine/limb_multiply512.h"
#include "engine/limbs.h"
#include "engine_support.h"
#include "engine/wide.h"

namespace grox::test {
namespace {

void ToMpz(mpz_t out, const std::vector<Limb>& limbs) {
    mpz_set_ui(out, 0);
    for (size_t k = limbs.size(); k-- > 0;) {
        mpz_mul_ui(out, out, kLimbBase);
        mpz_add_ui(out, out, limbs[k]);
    }
}

std::vector<Limb> FromMpz(const mpz_t value) {
    std::vector<Limb> limbs;
    mpz_t rest;
    mpz_init_set(rest, value);
    while (mpz_sgn(rest) != 0) limbs.push_back(mpz_fdiv_q_ui(rest, rest, kLimbBase));
    mpz_clear(rest);
    return limbs;
}

std::vector<Limb> Limbs(std::mt19937_64& rng, int32_t count) {
    std::vector<Limb> limbs(static_cast<size_t>(count));
    int style = static_cast<int>(rng() % 5);
    for (Limb& limb : limbs) {
        switch (style) {
            case 0: limb = kLimbBase - 1; break;
            case 1: limb = rng() % 2 ? 0 : kLimbBase - 1; break;
            case 2: limb = rng() % 2 ? kLimbBase / 2 : kLimbBase / 2 - 1 + rng() % 3; break;
            default: limb = rng() % kLimbBase;
        }
    }
    switch (rng() % 6) {
        case 0: limbs.back() = 1; break;
        case 1: limbs.back() = kLimbBase / 2 - rng() % 2; break;  // normalised already, or just not
        default: break;
    }
    if (limbs.back() == 0) limbs.back() = 1 + rng() % (kLimbBase - 1);
    return limbs;
}

std::string Digits(std::mt19937_64& rng, int32_t length) {
    std::string digits(static_cast<size_t>(length), '9');
    int style = static_cast<int>(rng() % 3);
    for (char& c : digits) {
        if (style != 0) c = static_cast<char>('0' + rng() % 10);
    }
    // Leading zeros, up to all of them.
    if (style == 2) digits.replace(0, rng() % (digits.size() + 1), rng() % (digits.size() + 1), '0');
    digits.resize(static_cast<size_t>(length), '0');
    return digits;
}

// limbs in base 10^digitsPerLimb, least significant first, as an integer
template <int32_t digitsPerLimb>
void LimbsToMpz(mpz_t out, const std::vector<Limb>& limbs) {
    mpz_t base;
    mpz_init(base);
    mpz_ui_pow_ui(base, 10, digitsPerLimb);
    mpz_set_ui(out, 0);
    for (size_t k = limbs.size(); k-- > 0;) {
        mpz_mul(out, out, base);
        mpz_add_ui(out, out, limbs[k]);
    }
    mpz_clear(base);
}

template <int32_t digitsPerLimb>
void CheckConversionAtEveryLength(uint64_t seed) {
    std::mt19937_64 rng(seed);
    mpz_t expected, got;
    mpz_inits(expected, got, nullptr);
    const auto limbBase = static_cast<Limb>(kWidePowersOfTen[digitsPerLimb]);
    for (int32_t length = 1; length <= kRegisterCapacity; ++length) {
        std::string digits = Digits(rng, length);
        // Guards after the limbs, which must stay as they are.
        std::vector<Limb> limbs(static_cast<size_t>(MaxLimbs(digitsPerLimb)) + 1, 12345);
        int32_t count = DigitsToLimbs<digitsPerLimb>(digits.data(), length, 0, limbs.data());
        ASSERT_EQ(limbs.back(), 12345u) << "length " << length;
        ASSERT_TRUE(count == 0 || limbs[static_cast<size_t>(count) - 1] != 0) << "length " << length;
        limbs.resize(static_cast<size_t>(count));
        for (Limb limb : limbs) ASSERT_LT(limb, limbBase) << "length " << length;
        mpz_set_str(expected, digits.c_str(), 10);
        LimbsToMpz<digitsPerLimb>(got, limbs);
        ASSERT_EQ(mpz_cmp(got, expected), 0) << "length " << length << ": " << digits;
        // Back to digits, by both writers, between guards: at the same length, and cut to
        // the value's own digits.
        size_t first = digits.find_first_not_of('0');
        std::string own = first == std::string::npos ? "" : digits.substr(first);
        for (Instructions instructions : {Instructions::Baseline, WidestWay()}) {
            for (const std::string& want : {digits, own}) {
                constexpr size_t kGuard = 16;
                std::string back(kGuard + want.size() + kGuard, '#');
                LimbsToDigits<digitsPerLimb>(limbs.data(), count, back.data() + kGuard, static_cast<int32_t>(want.size()),
                                             instructions);
                ASSERT_EQ(back, std::string(kGuard, '#') + want + std::string(kGuard, '#')) << "length " << length;
            }
        }
    }
    mpz_clears(expected, got, nullptr);
}

TEST(Limbs, ConversionAgreesWithGmpAtEveryLength) { CheckConversionAtEveryLength<kLimbDigits>(8); }

TEST(Limbs, FifteenDigitConversionAgreesWithGmpAtEveryLength) { CheckConversionAtEveryLength<15>(13); }

// Digits read with zeros after them that are never written: every count of zeros, whole
// limbs and parts of one, on every length that leaves room for them.
TEST(Limbs, ConversionWithUnwrittenZerosAgreesWithGmp) {
    std::mt19937_64 rng(9);
    mpz_t expected, got;
    mpz_inits(expected, got, nullptr);
    for (int32_t length = 0; length <= kRegisterCapacity; length += length < 80 ? 1 : 37) {
        for (int32_t zeros = 0; length + zeros <= kRegisterCapacity; zeros += zeros < 40 ? 1 : 97) {
            std::string digits = Digits(rng, length);
            std::vector<Limb> limbs(kMaxLimbs, 12345);
            int32_t count = DigitsToLimbs(digits.data(), length, zeros, limbs.data());
            ASSERT_TRUE(count == 0 || limbs[static_cast<size_t>(count) - 1] != 0) << length << " " << zeros;
            limbs.resize(static_cast<size_t>(count));
            for (Limb limb : limbs) ASSERT_LT(limb, kLimbBase) << length << " " << zeros;
            std::string scaled = digits + std::string(static_cast<size_t>(zeros), '0');
            mpz_set_str(expected, ("0" + scaled).c_str(), 10);
            ToMpz(got, limbs);
            ASSERT_EQ(mpz_cmp(got, expected), 0) << length << " " << zeros << ": " << digits;
        }
    }
    mpz_clears(expected, got, nullptr);
}

TEST(Limbs, WideDivisionByAnInvariantAgreesWithHardwareDivision) {
    std::mt19937_64 rng(7);
    for (int shift = 0; shift < 64; ++shift) {
        for (int round = 0; round < 200; ++round) {
            uint64_t divisor = (uint64_t{1} << (63 - shift)) | ((rng() >> 1) >> shift);
            if (round % 4 == 0) divisor = round % 8 == 0 ? uint64_t{1} << (63 - shift) : (~uint64_t{0}) >> shift;
            uint64_t high = round % 3 == 0 ? divisor - 1 : rng() % divisor;
            uint64_t low = round % 5 == 0 ? ~uint64_t{0} : rng();
            QuotientAndRemainder got = DivideWide(high, low, Reciprocal(divisor));
            Wide dividend = Join(high, low);
            ASSERT_EQ(got.quotient, static_cast<uint64_t>(dividend / divisor)) << divisor << " " << high << " " << low;
            ASSERT_EQ(got.remainder, static_cast<uint64_t>(dividend % divisor)) << divisor << " " << high << " " << low;
        }
    }
}

TEST(Limbs, DivisionAgreesWithGmpAtEveryLength) {
    std::mt19937_64 rng(9);
    mpz_t u, v, q, r, got;
    mpz_inits(u, v, q, r, got, nullptr);
    for (int32_t countV = 1; countV <= kMaxLimbs; ++countV) {
        for (int round = 0; round < 40; ++round) {
            int32_t countU = countV + (round < 3 ? round : static_cast<int32_t>(rng() % (kMaxLimbs - countV + 1)));
            if (countU > kMaxLimbs || round == 3) countU = kMaxLimbs;
            std::vector<Limb> dividend = Limbs(rng, countU);
            std::vector<Limb> divisor = Limbs(rng, countV);
            ToMpz(u, dividend);
            ToMpz(v, divisor);
            if (round % 4 == 1) {
                // A multiple of the divisor, or one less: remainders of zero and of v - 1;
                // some with quotients ending in zero limbs, whose remainders are zero early.
                mpz_tdiv_q(q, u, v);
                if (round % 8 == 1) {
                    mpz_ui_pow_ui(r, kLimbBase, rng() % 4);
                    mpz_tdiv_q(q, q, r);
                    mpz_mul(q, q, r);
                }
                mpz_mul(u, q, v);
                if (round % 8 == 5 && mpz_sgn(u) > 0) mpz_sub_ui(u, u, 1);
                if (mpz_sgn(u) == 0) mpz_set(u, v);
                dividend = FromMpz(u);
                countU = static_cast<int32_t>(dividend.size());
            }
            mpz_tdiv_qr(q, r, u, v);
            // Both ways of the long division's multiplications.
            for (Instructions instructions : {Instructions::Baseline, WidestWay()}) {
                std::vector<Limb> quotient(static_cast<size_t>(countU - countV + 1));
                int32_t inexact =
                    DivideLimbs(dividend.data(), countU, divisor.data(), countV, quotient.data(), instructions);
                ToMpz(got, quotient);
                ASSERT_EQ(mpz_cmp(got, q), 0) << countU << " by " << countV << " limbs, round " << round;
                ASSERT_EQ(inexact, mpz_sgn(r) != 0) << countU << " by " << countV << " limbs, round " << round;
            }
        }
    }
    mpz_clears(u, v, q, r, got, nullptr);
}

// Divisors of two and three limbs, the shortest that the binary kernel takes, over every
// dividend length: smallest and largest divisors of their length (10^18, 10^36 - 1), top
// words just at or over a power of two, and remainders of zero and of v - 1.
TEST(Limbs, ShortDivisorsAgreeWithGmpAtEveryLength) {
    std::mt19937_64 rng(11);
    mpz_t u, v, q, r, got;
    mpz_inits(u, v, q, r, got, nullptr);
    for (int32_t countV = 2; countV <= kShortDivisorLimbs; ++countV) {
        for (int32_t countU = countV; countU <= kMaxLimbs; ++countU) {
            for (int round = 0; round < 60; ++round) {
                std::vector<Limb> dividend = Limbs(rng, countU);
                std::vector<Limb> divisor = Limbs(rng, countV);
                if (round % 10 == 0) divisor = std::vector<Limb>(static_cast<size_t>(countV), kLimbBase - 1);
                if (round % 10 == 1) {
                    divisor.assign(static_cast<size_t>(countV), 0);
                    divisor.back() = 1;
                }
                ToMpz(u, dividend);
                ToMpz(v, divisor);
                if (round % 10 == 2) {
                    // A power of two near the divisor's size, or one more or less.
                    mpz_set_ui(v, 1);
                    mpz_mul_2exp(v, v, static_cast<mp_bitcnt_t>(mpz_sizeinbase(v, 2) + 60 * (countV - 1) + rng() % 55));
                    if (rng() % 2) (rng() % 2 ? mpz_add_ui : mpz_sub_ui)(v, v, 1);
                    divisor = FromMpz(v);
                    if (static_cast<int32_t>(divisor.size()) != countV) continue;
                }
                if (round % 10 >= 7 && countU > countV) {
                    mpz_tdiv_q(q, u, v);
                    mpz_mul(u, q, v);
                    if (round % 10 == 8) mpz_add(u, u, v), mpz_sub_ui(u, u, 1);
                    if (mpz_sgn(u) == 0) mpz_set(u, v);
                    dividend = FromMpz(u);
                    if (static_cast<int32_t>(dividend.size()) != countU) continue;
                }
                std::vector<Limb> quotient(static_cast<size_t>(countU - countV + 1));
                int32_t inexact =
                    DivideLimbs(dividend.data(), countU, divisor.data(), countV, quotient.data(), WidestWay());
                mpz_tdiv_qr(q, r, u, v);
                for (Limb limb : quotient) ASSERT_LT(limb, kLimbBase);
                ToMpz(got, quotient);
                ASSERT_EQ(mpz_cmp(got, q), 0) << countU << " by " << countV << " limbs, round " << round;
                ASSERT_EQ(inexact, mpz_sgn(r) != 0) << countU << " by " << countV << " limbs, round " << round;
            }
        }
    }
    mpz_clears(u, v, q, r, got, nullptr);
}

// Factors of every count against every count near it and against the longest, each count
// both as a narrow and as a wide column takes it, and factors of equal counts, which the
// kernel multiplies in pairs of limbs where columns are wide.
TEST(Limbs, MultiplicationAgreesWithGmpAtEveryLength) {
    std::mt19937_64 rng(10);
    mpz_t a, b, p, got;
    mpz_inits(a, b, p, got, nullptr);
    auto check = [&](const std::vector<Limb>& x, const std::vector<Limb>& y, const char* what) {
        const auto countA = static_cast<int32_t>(x.size());
        const auto countB = static_cast<int32_t>(y.size());
        // Guards after the product, which must stay as they are.
        std::vector<Limb> product(static_cast<size_t>(countA + countB) + 2, 12345);
        MultiplyLimbs(x.data(), countA, y.data(), countB, product.data());
        ASSERT_EQ(product[product.size() - 1], 12345u);
        ASSERT_EQ(product[product.size() - 2], 12345u);
        product.resize(static_cast<size_t>(countA + countB));
        for (Limb limb : product) ASSERT_LT(limb, kLimbBase) << countA << " by " << countB << " limbs, " << what;
        ToMpz(a, x);
        ToMpz(b, y);
        mpz_mul(p, a, b);
        ToMpz(got, product);
        ASSERT_EQ(mpz_cmp(got, p), 0) << countA << " by " << countB << " limbs, " << what;
    };
    for (int32_t countA = 1; countA <= kMaxLimbs; ++countA) {
        // The largest columns: every limb base - 1; zero limbs but the top one.
        const std::vector<Limb> nines(static_cast<size_t>(countA), kLimbBase - 1);
        std::vector<Limb> power(static_cast<size_t>(countA), 0);
        power.back() = 1;
        check(nines, nines, "all nines");
        check(nines, std::vector<Limb>(static_cast<size_t>(kMaxLimbs), kLimbBase - 1), "all nines by the longest");
        check(power, nines, "a power of the base by all nines");
        check(std::vector<Limb>(static_cast<size_t>(countA), 0), nines, "zero limbs by all nines");
        for (int round = 0; round < 20; ++round) {
            int32_t countB = round < 3 ? countA + round - 1 : 1 + static_cast<int32_t>(rng() % kMaxLimbs);
            if (countB < 1 || countB > kMaxLimbs || round == 3) countB = kMaxLimbs;
            if (round == 4) countB = countA;
            check(Limbs(rng, countA), Limbs(rng, countB), "random");
        }
    }
    mpz_clears(a, b, p, got, nullptr);
}

TEST(Limbs, MultiplyAddProductsAgreeWithGmpAtEveryLength) {
    if (!ProcessorRuns(Instructions::Avx512)) GTEST_SKIP() << "this processor has no AVX-512 multiply-adds";
    mpz_t a, b, p;
    mpz_inits(a, b, p, nullptr);
    auto check = [&](const std::string& x, const std::string& y) {
        // The product between guards, which must stay as they are.
        constexpr size_t kGuard = 64;
        const size_t width = x.size() + y.size();
        std::string product(kGuard + width + kGuard, '#');
        MultiplyDigitsAvx512(x.data(), static_cast<int32_t>(x.size()), y.data(), static_cast<int32_t>(y.size()),
                          product.data() + kGuard);
        mpz_set_str(a, x.c_str(), 10);
        mpz_set_str(b, y.c_str(), 10);
        mpz_mul(p, a, b);
        std::string expected(mpz_sizeinbase(p, 10) + 2, '\0');
        expected.resize(std::strlen(mpz_get_str(expected.data(), 10, p)));
        expected.insert(0, width - expected.size(), '0');
        expected.insert(0, kGuard, '#');
        expected.append(kGuard, '#');
        ASSERT_EQ(product, expected) << x.size() << " by " << y.size() << " digits";
    };
    // Factors under which a limb of the product gathers more than twice the base, and so
    // carries 2 into the next (found by a search: random factors hardly ever do).
    check("1000000000000000000000000000000999999999999999999999999999999",
          "999999999999998500000000000000999999999999998000000000000001999999999999999999999999999999"
          "999999999999998999999999999203000000000000001551710627834528");
    // The largest columns; zeros; lengths of whole limbs, and of one digit past them.
    const std::string nines(kRegisterCapacity, '9');
    check(nines, nines);
    check(std::string(kRegisterCapacity, '0'), std::string(kRegisterCapacity, '0'));
    check(std::string(kRegisterCapacity, '0'), nines);
    check("0", "7");
    check(std::string(30, '0') + "1", nines);
    check(std::string(2040, '9'), std::string(2040, '9'));
    check("1" + std::string(15, '0'), "1" + std::string(1020, '7'));
    std::mt19937_64 rng(12);
    for (int32_t lengthA = 1; lengthA <= kRegisterCapacity; ++lengthA) {
        // The other factor as long, or of any length, or short.
        const auto choice = rng() % 3;
        const auto lengthB = static_cast<int32_t>(choice == 0 ? lengthA : 1 + rng() % (choice == 1 ? kRegisterCapacity : 40));
        check(Digits(rng, lengthA), Digits(rng, lengthB));
    }
    mpz_clears(a, b, p, nullptr);
}

}  // namespace
}  // namespace grox::test
