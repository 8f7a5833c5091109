// The register primitives and their limits.
#include <string>

#include "engine_support.h"

namespace grox::test {
namespace {

using Registers = EngineTest;

TEST_F(Registers, GrowingPrimitivesStopAt2046) {
    struct Case { const char* name; int32_t (*grow)(int32_t); int32_t length; int32_t accepted; };
    auto prepend1 = [](int32_t r) { return RegPrependN(r, '1', 1); };
    auto prepend5 = [](int32_t r) { return RegPrependN(r, '0', 5); };
    auto append5 = [](int32_t r) { return RegAppendN(r, '0', 5); };
    auto append0 = [](int32_t r) { return RegAppendN(r, '0', 0); };
    auto prepend0 = [](int32_t r) { return RegPrependN(r, '0', 0); };
    auto negative = [](int32_t r) { return RegAppendN(r, '0', -1); };
    auto negativeFront = [](int32_t r) { return RegPrependN(r, '0', -2147483647); };
    // Growing register 5 past 2046 characters is refused: prepending 1 to 2045 gives 2046 and
    // returns 1, to 2046 it would give 2047 and returns 0; 5 on 2041 gives 2046. A text already at
    // 2047 is refused even when nothing is added, and so is any negative count.
    for (Case c : {Case{"prepend", prepend1, 2045, 1}, Case{"prepend", prepend1, 2046, 0},
                   Case{"prepend 5", prepend5, 2041, 1}, Case{"prepend 5", prepend5, 2042, 0},
                   Case{"append 5", append5, 2041, 1}, Case{"append 5", append5, 2042, 0},
                   Case{"append 0", append0, 2046, 1}, Case{"append 0", append0, 2047, 0},
                   Case{"prepend 0", prepend0, 2047, 0}, Case{"negative", negative, 3, 0},
                   Case{"negative front", negativeFront, 3, 0}}) {
        Put(5, std::string(static_cast<size_t>(c.length), '7'));
        int32_t result = c.grow(5);
        EXPECT_EQ(result, c.accepted) << c.name << " on " << c.length;
        // A refused call must leave the register's text exactly as it was.
        if (result == 0) {
            EXPECT_EQ(Text(5), std::string(static_cast<size_t>(c.length), '7')) << c.name;
        }
    }
    Put(5, "12");
    // Fills go on their own side: "12" becomes "00012", then "0001299".
    ASSERT_EQ(RegPrependN(5, '0', 3), 1);
    ASSERT_EQ(RegAppendN(5, '9', 2), 1);
    EXPECT_EQ(Text(5), "0001299");
}

// Prepending moves short texts a vector at a time and longer ones by the library: on both
// sides of the 32-character edge of each count, the text is the fill then the old text, and
// the neighbouring registers keep theirs.
TEST_F(Registers, PrependKeepsTheTextAndItsNeighbours) {
    // Lengths and counts sit on both sides of 16 and 32, so short and long moves are both taken.
    for (int32_t length : {0, 1, 15, 16, 17, 31, 32, 33, 100}) {
        for (int32_t n : {1, 2, 15, 16, 17, 31, 32, 33, 40}) {
            std::string text;
            for (int32_t i = 0; i < length; ++i) text += static_cast<char>('1' + i % 9);
            // Registers 4 and 6 around register 5 show any write past either end of its text.
            Put(4, "left");
            Put(5, text);
            Put(6, "right");
            ASSERT_EQ(RegPrependN(5, '0', n), 1);
            EXPECT_EQ(Text(5), std::string(static_cast<size_t>(n), '0') + text) << length << " " << n;
            EXPECT_EQ(Text(4), "left") << length << " " << n;
            EXPECT_EQ(Text(6), "right") << length << " " << n;
        }
    }
}

TEST_F(Registers, PadLeftEvensTheLengths) {
    Put(0, "123");
    Put(1, "4");
    // The shorter of registers 0 and 1 gains leading zeros up to the other's length: "4" beside
    // "123" becomes "004", whichever register holds it.
    RegPadLeft(0, 1);
    EXPECT_EQ(Text(1), "004");
    Put(0, "4");
    Put(1, "123");
    RegPadLeft(0, 1);
    EXPECT_EQ(Text(0), "004");
    Put(1, "56");
    // Register 0 now holds "004", so "56" becomes "056".
    RegPadLeft(0, 1);
    EXPECT_EQ(Text(1), "056");
}

}  // namespace
}  // namespace grox::test
