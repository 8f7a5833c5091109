// Machine words written as decimal digits, at fixed widths with their leading zeros, so
// that a word's digits never wait on one another: the way the limb kernels and the word
// kernels write their raw results.
//
// WriteSixteenDigits(out, 1234) writes "0000000000001234"; WriteWideDigits(10^20, out)
// writes the 32 digits "00000000000100000000000000000000" and returns 32.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine/wide.h"

namespace grox {

constexpr uint64_t kTenToEight = 100000000;

// The digit characters "00" to "99", two by two.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Vectors of 16 bytes, as four, eight or sixteen lanes; the compiler maps them to the
// machine's vector registers, or to plain words where it has none.
typedef uint32_t FourLanes __attribute__((vector_size(16)));
typedef uint16_t EightLanes __attribute__((vector_size(16)));
typedef uint8_t SixteenLanes __attribute__((vector_size(16)));

// out[0, 2) := the two digits of pair < 100.
inline void WriteDigitPair(char* out, uint32_t pair) { std::memcpy(out, kDigitPairs + 2 * pair, 2); }

// out[0, 16) := the sixteen digits of value < 10^16, four groups of four at once: each group
// splits into two pairs and each pair into two digits by multiplying with a reciprocal of 100
// or 10 (exact below 10^4 and 10^2), the first of each in the lower half of its lane, so that
// the digits come out in order.
inline void WriteSixteenDigits(char* out, uint64_t value) {
    auto upper = static_cast<uint32_t>(value / kTenToEight);
    auto lower = static_cast<uint32_t>(value % kTenToEight);
    FourLanes groups = {upper / 10000, upper % 10000, lower / 10000, lower % 10000};
    FourLanes hundreds = (groups * 5243) >> 19;
    auto pairs = reinterpret_cast<EightLanes>(hundreds | ((groups - hundreds * 100) << 16));
    EightLanes tens = (pairs * 103) >> 10;
    auto digits = reinterpret_cast<SixteenLanes>(tens | ((pairs - tens * 10) << 8));
    SixteenLanes characters = digits + '0';
    std::memcpy(out, &characters, sizeof characters);
}

// Writes the digits of value < 10^38 to out, with leading zeros to 16, 32 or 38 digits,
// the fewest of those that hold it; returns how many.
int32_t WriteWideDigits(Wide value, char* out);

}  // namespace grox
