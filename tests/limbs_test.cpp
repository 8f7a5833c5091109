// The base-10^9 kernels against GMP on limb arrays aimed at their edges: limbs of all
// nines, a lone top limb of 1, divisors just under a power of the base, every length.
#include <gmp.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/limb_divide.h"
#include "engine/limb_multiply.h"
#include "engine/limbs.h"

namespace grox::test {
namespace {

void ToMpz(mpz_t out, const std::vector<Limb>& limbs) {
    mpz_set_ui(out, 0);
    for (size_t k = limbs.size(); k-- > 0;) {
        mpz_mul_ui(out, out, kLimbBase);
        mpz_add_ui(out, out, limbs[k]);
    }
}

std::vector<Limb> Limbs(std::mt19937_64& rng, int32_t count) {
    std::vector<Limb> limbs(static_cast<size_t>(count));
    int style = static_cast<int>(rng() % 4);
    for (Limb& limb : limbs) {
        switch (style) {
            case 0: limb = kLimbBase - 1; break;
            case 1: limb = rng() % 2 ? 0 : kLimbBase - 1; break;
            default: limb = static_cast<Limb>(rng() % kLimbBase);
        }
    }
    if (rng() % 4 == 0) limbs.back() = 1;
    if (limbs.back() == 0) limbs.back() = 1 + static_cast<Limb>(rng() % (kLimbBase - 1));
    return limbs;
}

TEST(Limbs, DivisionAgreesWithGmp) {
    std::mt19937_64 rng(9);
    mpz_t u, v, q, r, got;
    mpz_inits(u, v, q, r, got, nullptr);
    for (int round = 0; round < 4000; ++round) {
        int32_t countV = 1 + static_cast<int32_t>(rng() % (round % 10 == 0 ? kMaxLimbs : 12));
        int32_t countU = countV + static_cast<int32_t>(rng() % (kMaxLimbs - countV + 1));
        std::vector<Limb> dividend = Limbs(rng, countU);
        std::vector<Limb> divisor = Limbs(rng, countV);
        std::vector<Limb> quotient(static_cast<size_t>(countU - countV + 1));
        int32_t inexact = DivideLimbs(dividend.data(), countU, divisor.data(), countV, quotient.data());
        ToMpz(u, dividend);
        ToMpz(v, divisor);
        mpz_tdiv_qr(q, r, u, v);
        ToMpz(got, quotient);
        ASSERT_EQ(mpz_cmp(got, q), 0) << "round " << round << ": " << countU << " by " << countV << " limbs";
        ASSERT_EQ(inexact, mpz_sgn(r) != 0) << "round " << round;
    }
    mpz_clears(u, v, q, r, got, nullptr);
}

TEST(Limbs, MultiplicationAgreesWithGmp) {
    std::mt19937_64 rng(10);
    mpz_t a, b, p, got;
    mpz_inits(a, b, p, got, nullptr);
    for (int round = 0; round < 2000; ++round) {
        int32_t countA = 1 + static_cast<int32_t>(rng() % kMaxLimbs);
        int32_t countB = 1 + static_cast<int32_t>(rng() % kMaxLimbs);
        std::vector<Limb> x = Limbs(rng, countA);
        std::vector<Limb> y = Limbs(rng, countB);
        std::vector<Limb> product(static_cast<size_t>(countA + countB));
        MultiplyLimbs(x.data(), countA, y.data(), countB, product.data());
        ToMpz(a, x);
        ToMpz(b, y);
        mpz_mul(p, a, b);
        ToMpz(got, product);
        ASSERT_EQ(mpz_cmp(got, p), 0) << "round " << round;
    }
    mpz_clears(a, b, p, got, nullptr);
}

}  // namespace
}  // namespace grox::test
