// The script functions' numbers: row k of the function table is function k, and a host
// passes k to ZELExtender2 to call it.
#pragma once
#include <cstdint>

namespace grox {

inline constexpr int32_t kGetLastError = 0;
inline constexpr int32_t kExtenderInfo = 1;
inline constexpr int32_t kAdd = 2;
inline constexpr int32_t kSubtract = 3;
inline constexpr int32_t kMultiply = 4;
inline constexpr int32_t kDivide = 5;
inline constexpr int32_t kSetOptions = 6;
inline constexpr int32_t kDecimal = 7;
inline constexpr int32_t kThousands = 8;

}  // namespace grox
