// Eight ASCII digits at a time in a 64-bit word ("SIMD within a register"). A word is
// loaded from memory as it lies, so on a little-endian machine the first character of the
// eight is its lowest byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace grox::swar {

constexpr uint64_t kEachByte = 0x0101010101010101ULL;
constexpr uint64_t kZeros = '0' * kEachByte;

inline uint64_t Load(const char* text) {
    uint64_t word;
    std::memcpy(&word, text, sizeof word);
    return word;
}

inline void Store(char* text, uint64_t word) { std::memcpy(text, &word, sizeof word); }

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are read little-endian");

// The eight digit values of eight digit characters, the last character in the lowest
// byte, so that carries between bytes run the way they run between columns.
inline uint64_t Columns(const char* text) { return __builtin_bswap64(Load(text)) - kZeros; }

// Stores eight digit values, lowest byte last, as characters.
inline void StoreColumns(char* text, uint64_t columns) { Store(text, __builtin_bswap64(columns + kZeros)); }

// Each byte that went past 9 (adding) or below 0 (subtracting) was offset so that the
// carry or borrow crossed into the next byte; such a byte has its top bit set and still
// holds its digit plus 246, which this takes away.
constexpr uint64_t kSixes = 0xF6 * kEachByte;
inline uint64_t DropCarryOffsets(uint64_t columns) {
    return columns - ((columns >> 7) & kEachByte) * 0xF6;
}

// a + b + carry in eight columns at once; *carry becomes the carry out of the eighth.
inline uint64_t AddColumns(uint64_t a, uint64_t b, uint64_t* carry) {
    uint64_t sum;
    *carry = __builtin_add_overflow(a + b, kSixes + *carry, &sum);
    return DropCarryOffsets(sum);
}

// a - b - borrow in eight columns at once; *borrow becomes the borrow out of the eighth.
inline uint64_t SubtractColumns(uint64_t a, uint64_t b, uint64_t* borrow) {
    uint64_t difference;
    *borrow = __builtin_sub_overflow(a, b + *borrow, &difference);
    return DropCarryOffsets(difference);
}

constexpr uint64_t kHighBits = 0x80 * kEachByte;
constexpr uint64_t kLowBits = 0x7F * kEachByte;

// The top bit of each byte that is a digit "0" to "9", exactly; the other bits clear.
inline uint64_t DigitTopBits(uint64_t word) {
    uint64_t low = word & kLowBits;
    uint64_t atLeastZero = low + (0x80 - '0') * kEachByte;
    uint64_t aboveNine = low + (0x80 - '9' - 1) * kEachByte;
    return atLeastZero & ~aboveNine & ~word & kHighBits;
}

// The value of eight digit characters, combined pairwise: digits, then pairs, then fours.
inline uint32_t ParseEight(uint64_t word) {
    uint64_t v = word - kZeros;
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    return static_cast<uint32_t>(v);
}

// The value of the first n (0 to 8) of the eight characters in word, all digits.
inline uint64_t LeadingDigitsValue(uint64_t word, size_t n) {
    if (n == 0) return 0;
    // The n characters move to the top of the word, with "0"s in front of them.
    unsigned shift = static_cast<unsigned>(8 * (8 - n));
    uint64_t zeros = shift == 0 ? 0 : kZeros >> (64 - shift);
    return ParseEight(shift == 0 ? word : (word << shift) | zeros);
}

// The value of the last n (1 to 8) of the eight characters in word, all digits.
inline uint64_t TrailingDigitsValue(uint64_t word, size_t n) {
    // The characters before them become "0"s.
    unsigned shift = static_cast<unsigned>(8 * (8 - n));
    uint64_t before = shift == 0 ? 0 : ~uint64_t{0} >> (64 - shift);
    return ParseEight((word & ~before) | (kZeros & before));
}

// How many of digits[0, length) are leading "0"s, eight at a time while eight remain: the
// first byte that differs from "0" is the lowest set byte of the word's difference.
inline int32_t LeadingZeros(const char* digits, int32_t length) {
    int32_t zeros = 0;
    for (; zeros + 8 <= length; zeros += 8) {
        uint64_t difference = Load(digits + zeros) ^ kZeros;
        if (difference != 0) return zeros + __builtin_ctzll(difference) / 8;
    }
    while (zeros < length && digits[zeros] == '0') ++zeros;
    return zeros;
}

}  // namespace grox::swar
