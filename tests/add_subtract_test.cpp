// Column addition and subtraction, eight columns a word, against one column at a time: at
// the lengths around a word's edges, carries and borrows that run through every column and
// across words, and operands of different lengths.
#include <random>
#include <string>
#include <vector>

#include "engine/add_subtract.h"
#include "engine_support.h"

namespace grox::test {
namespace {

using AddSubtract = EngineTest;

std::string WithLeadingZeros(const std::string& digits, size_t width) {
    return std::string(width - digits.size(), '0') + digits;
}

// x + y, one column at a time, with the width of the longer and a digit for a final carry.
std::string ColumnSum(const std::string& x, const std::string& y) {
    size_t width = std::max(x.size(), y.size());
    std::string a = WithLeadingZeros(x, width);
    std::string b = WithLeadingZeros(y, width);
    std::string sum(width, '0');
    int carry = 0;
    for (size_t i = width; i-- > 0;) {
        int v = (a[i] - '0') + (b[i] - '0') + carry;
        carry = v / 10;
        sum[i] = static_cast<char>('0' + v % 10);
    }
    return carry ? "1" + sum : sum;
}

// |x - y| at the width of the longer, one column at a time.
std::string ColumnDifference(const std::string& x, const std::string& y) {
    size_t width = std::max(x.size(), y.size());
    std::string a = WithLeadingZeros(x, width);
    std::string b = WithLeadingZeros(y, width);
    if (a < b) std::swap(a, b);
    std::string difference(width, '0');
    int borrow = 0;
    for (size_t i = width; i-- > 0;) {
        int v = (a[i] - '0') - (b[i] - '0') - borrow;
        borrow = v < 0;
        difference[i] = static_cast<char>('0' + v + (borrow ? 10 : 0));
    }
    return difference;
}

struct Pair {
    std::string name, x, y;
};

std::vector<Pair> Pairs() {
    std::mt19937_64 rng(17);
    auto random = [&rng](size_t n) {
        std::string digits(n, '0');
        for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
        return digits;
    };
    std::vector<Pair> pairs;
    for (size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 23, 24, 25, 31, 32, 33, 100, 2046}) {
        std::string nines(n, '9');
        std::string one = WithLeadingZeros("1", n);
        std::string power = "1" + std::string(n - 1, '0');
        pairs.push_back({"all nines plus one", nines, one});
        pairs.push_back({"one plus all nines", one, nines});
        pairs.push_back({"all nines twice", nines, nines});
        pairs.push_back({"a borrow through zeros", power, one});
        const std::string same = random(n);
        pairs.push_back({"equal", same, same});
        pairs.push_back({"random", random(n), random(n)});
        // A carry into the leading word only: nines everywhere but the last column.
        pairs.push_back({"a carry from the last column", "1" + std::string(n - 1, '0'), std::string(n - 1, '9') + "1"});
        for (size_t m : {size_t{1}, n - 1, n / 2}) {
            if (m == 0 || m >= n) continue;
            pairs.push_back({"longer first", random(n), random(m)});
            pairs.push_back({"shorter first", random(m), random(n)});
            pairs.push_back({"nines and a short one", nines, WithLeadingZeros("1", m)});
        }
    }
    return pairs;
}

TEST_F(AddSubtract, AgreeWithOneColumnAtATime) {
    for (const Pair& pair : Pairs()) {
        Put(0, pair.x);
        Put(1, pair.y);
        AddMagnitudes(0, 1, 2);
        ASSERT_EQ(Text(2), ColumnSum(pair.x, pair.y)) << pair.name << ": " << pair.x << " + " << pair.y;
        Put(0, pair.x);
        Put(1, pair.y);
        size_t width = std::max(pair.x.size(), pair.y.size());
        bool less = WithLeadingZeros(pair.x, width) < WithLeadingZeros(pair.y, width);
        ASSERT_EQ(SubtractMagnitudes(0, 1, 2), less) << pair.name << ": " << pair.x << " - " << pair.y;
        ASSERT_EQ(Text(2), ColumnDifference(pair.x, pair.y)) << pair.name << ": " << pair.x << " - " << pair.y;
    }
}

// The result register's neighbours keep their texts: no word of a result is written outside
// its register, also when the result is shorter than a word.
TEST_F(AddSubtract, WriteOnlyTheResultRegister) {
    for (size_t n : {1, 5, 7, 8, 9, 2046}) {
        Put(1, std::string(n, '4'));
        Put(0, std::string(n, '5'));
        Put(3, "untouched");
        AddMagnitudes(0, 1, 2);
        EXPECT_EQ(Text(2), std::string(n, '9')) << n;
        SubtractMagnitudes(0, 1, 2);
        EXPECT_EQ(Text(2), std::string(n, '1')) << n;
        EXPECT_EQ(Text(1), std::string(n, '4')) << n;
        EXPECT_EQ(Text(3), "untouched") << n;
    }
}

}  // namespace
}  // namespace grox::test
