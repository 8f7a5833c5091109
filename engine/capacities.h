// The capacities the engine is sized by, all derived from the size of one register: the
// longest operand and result text, the longest digit string, the longest product.
#pragma once
#include <cstdint>

namespace grox {

constexpr int32_t kRegisterBytes = 2048;
// Characters a register holds at most, before its terminator: the longest digit string.
constexpr int32_t kRegisterCapacity = kRegisterBytes - 1;
// The longest text a growing primitive builds, and so the longest operand and result text.
constexpr int32_t kTextLimit = kRegisterCapacity - 1;
// The longest product of two digit strings: more than a register holds, so it is written to
// a buffer of its own.
constexpr int32_t kProductCapacity = 2 * kRegisterCapacity;

}  // namespace grox
