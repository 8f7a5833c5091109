// The word kernels' products on each way, held to GMP: the digits at one of the word
// kernels' fixed widths, leading zeros included, and the product's value.
#include <gmpxx.h>

#include <random>
#include <string>
#include <utility>

#include "engine/word_kernels.h"
#include "engine_support.h"

namespace grox::test {
namespace {

// digits without their leading zeros, "0" when all are zeros.
std::string WithoutLeadingZeros(const std::string& digits) {
    size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

class WordProducts : public EachWay {
protected:
    // MultiplyWords(a, b) against GMP's product of the same digits.
    void ExpectAgrees(const std::string& a, const std::string& b) {
        MultiplyWords(ValueOf(a), ValueOf(b), 2, GetParam());
        const std::string words = Text(2);
        const mpz_class product = mpz_class(a, 10) * mpz_class(b, 10);
        EXPECT_EQ(WithoutLeadingZeros(words), product.get_str()) << a << " * " << b;
        EXPECT_TRUE(words.size() == 16 || words.size() == 32 || words.size() == 38 || words.size() == 64 ||
                    words.size() == 76)
            << a << " * " << b << ": " << words.size() << " digits";
    }
};

// Products of factors of up to 38 digits, at the edges of one and two words, of a product
// under 10^38, of factors under 10^32 and of the base-10^16 and base-10^19 columns and their
// carries.
TEST_P(WordProducts, AtTheEdges) {
    auto nines = [](size_t n) { return std::string(n, '9'); };
    auto power = [](size_t n) { return "1" + std::string(n, '0'); };
    const std::pair<std::string, std::string> pairs[] = {
        {nines(19), nines(19)}, {nines(19), power(19)}, {power(19), power(19)},
        {nines(20), nines(20)}, {power(19), nines(20)}, {nines(38), nines(38)},
        {power(37), power(37)}, {nines(38), "0"}, {"0", power(37)}, {"0", "0"},
        {nines(38), "1"}, {"7", nines(38)}, {nines(19), nines(38)}, {power(18), nines(38)},
        {"18446744073709551615", "18446744073709551615"},  // 2^64 - 1: one word, not 19 digits
        {"9223372036854775807", "9223372036854775808"},    // a product just under 2^126 ...
        {"9223372036854775808", "9223372036854775808"},    // ... and just at it
        {"13043817825332782212", "7666467083416870407"},   // a product just under 10^38 ...
        {"13043817825332782212", "7666467083416870408"},   // ... and just over
        {power(20), nines(37)}, {power(20), power(37)},    // just under and just at 10^57
        {nines(20), "10000000000000000000000000000000000001"},
        // In base 10^19: the middle column just under 10^19 * 2^64 and just at it, where
        // its quotient passes a word; digit 1 with the carry into it just under 10^19 and
        // just at it; digit 2 with its carries just under and at 10^19 and 2 * 10^19.
        {"98545347526611435608592209321048408063", "99999999999999999939999999999999999999"},
        {"96534217985252018568793322275184349768", "99999999999999999929999999999999999999"},
        {"36403713017721232815940547825265273192", "17299669992623165253"},
        {"64160020721933085907356064425258417221", "18306906422018949273"},
        {"1234567890000000000000000000", nines(38)},
        {"1234567890000000000000000001", nines(38)},
        {"99999999999999999979999999999999999998", "99999999999999999979999999999999999997"},
        {"99999999999999999979999999999999999999", "99999999999999999979999999999999999997"},
        // Factors under 10^32 and at it; in base 10^16: digit 1 with the carry into it just
        // under 10^16 and at it (the largest square), digit 2 just under and at 10^16, just
        // under 2 * 10^16 (the largest square) and past it.
        {nines(32), nines(32)}, {power(32), nines(32)}, {nines(32), power(31)},
        {"10000000000000071000000000000007", "9999999999999999"},
        {"10000000000000071000000000000008", "9999999999999999"},
        {"123450000000000000000", nines(32)}, {"123450000000000000001", nines(32)},
        {"96539523334759277257123388696546", "96020493979957277931413160789493"},
    };
    for (const auto& [a, b] : pairs) {
        ExpectAgrees(a, b);
        ExpectAgrees(b, a);
    }
    // The largest product, at its full width.
    MultiplyWords(kWidePowersOfTen[38] - 1, kWidePowersOfTen[38] - 1, 2, GetParam());
    EXPECT_EQ(Text(2), nines(37) + "8" + std::string(37, '0') + "1");
    // Products of one-word factors under 2^126, at the widths of any Wide.
    MultiplyWords(kWidePowersOfTen[19] - 1, kWidePowersOfTen[18] - 1, 2, GetParam());
    EXPECT_EQ(Text(2), Padded(Digits((kWidePowersOfTen[19] - 1) * (kWidePowersOfTen[18] - 1))));
    MultiplyWords(12, 34, 2, GetParam());
    EXPECT_EQ(Text(2), Padded("408"));
}

TEST_P(WordProducts, AgreeWithGmpOnRandomFactors) {
    std::mt19937_64 rng(20261215);
    auto factor = [&rng](size_t n) {
        std::string digits(n, '9');
        switch (rng() % 4) {
            case 0: break;
            case 1: digits.assign(n, '0'); digits[0] = '1'; break;
            default: for (char& digit : digits) digit = static_cast<char>('0' + rng() % 10);
        }
        return digits;
    };
    for (int i = 0; i < 20000; ++i) {
        ExpectAgrees(factor(1 + rng() % 38), factor(1 + rng() % 38));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, WordProducts, ::testing::ValuesIn(kEveryWay), WayParameterName);

}  // namespace
}  // namespace grox::test
