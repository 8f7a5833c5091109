// The sixteen-digit writers: the SSE2 one every processor runs and the two AVX-512 ones (in
// 512- and in 256-bit vectors), held to each other at every value of each half of eight
// digits, and all to the C library.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "engine/digits.h"
#include "engine/processor.h"

namespace grox::test {
namespace {

std::string Printed(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%016" PRIu64, value);
    return text;
}

std::string Written(void (*write)(char*, uint64_t), uint64_t value) {
    char out[16];
    write(out, value);
    return std::string(out, sizeof out);
}

TEST(SixteenDigits, BothWritersPrintAsTheCLibrary) {
    for (uint64_t value : {uint64_t{0}, uint64_t{7}, uint64_t{69999999}, uint64_t{100000000}, uint64_t{6999999969999999},
                           uint64_t{1234567890123456}, kTenToSixteen - 1}) {
        EXPECT_EQ(Written(WriteSixteenDigits, value), Printed(value));
        if (Vectors512()) {
            EXPECT_EQ(Written(WriteSixteenDigits512, value), Printed(value));
            EXPECT_EQ(Written(WriteWordDigits512, value), Printed(value));
        }
    }
}

TEST(SixteenDigits, AvxWriterAgreesWithSse2AtEveryHalf) {
    if (!Vectors512()) GTEST_SKIP() << "this processor has no AVX-512 multiply-adds";
    // Each value of eight digits once as the high half and once as the low, the other half
    // running through the values in another order.
    for (uint64_t half = 0; half < kTenToEight; ++half) {
        const uint64_t value = half * kTenToEight + (half * 7919 + 13) % kTenToEight;
        char expected[16];
        char written[16];
        char inHalves[16];
        WriteSixteenDigits(expected, value);
        WriteSixteenDigits512(written, value);
        WriteWordDigits512(inHalves, value);
        ASSERT_EQ(std::memcmp(expected, written, sizeof written), 0) << value;
        ASSERT_EQ(std::memcmp(expected, inHalves, sizeof inHalves), 0) << value;
    }
}

}  // namespace
}  // namespace grox::test
