// 128-bit unsigned integers: the machine words that short operands are read into and that
// the word kernels compute on, and the double words of the limb kernels.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace grox {

__extension__ typedef unsigned __int128 Wide;

inline constexpr Wide Join(uint64_t high, uint64_t low) { return (Wide{high} << 64) | low; }
inline constexpr uint64_t High(Wide value) { return static_cast<uint64_t>(value >> 64); }
inline constexpr uint64_t Low(Wide value) { return static_cast<uint64_t>(value); }

// A number under 10^32 as two digits of base 10^16: high * 10^16 + low, each under 10^16.
struct Sixteens {
    uint64_t high;
    uint64_t low;
};

// Digits whose value always fits a Wide: 10^38 - 1 < 2^128 - 1.
constexpr int32_t kWideDigits = 38;
// Digits whose value always fits 64 bits: 10^19 - 1 < 2^64 - 1.
constexpr int32_t kWordDigits = 19;

constexpr std::array<Wide, kWideDigits + 1> kWidePowersOfTen = [] {
    std::array<Wide, kWideDigits + 1> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

constexpr Wide kWideMax = ~Wide{0};
static_assert(kWidePowersOfTen[kWideDigits] - 1 <= kWideMax &&
                  kWideMax / 10 < kWidePowersOfTen[kWideDigits] - 1,
              "kWideDigits is the most digits a Wide always holds");
static_assert(static_cast<Wide>(UINT64_MAX) >= kWidePowersOfTen[kWordDigits] - 1 &&
                  static_cast<Wide>(UINT64_MAX) / 10 < kWidePowersOfTen[kWordDigits] - 1,
              "kWordDigits is the most digits 64 bits always hold");

}  // namespace grox
