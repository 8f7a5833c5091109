// What this processor has beyond SSE2, which every x86-64 processor has: asked once, when
// the module is loaded. The reader and the digit writer have a second way for processors
// with AVX-512, compiled for those instructions alone (GROX_VECTORS_512) and taken only
// where Vectors512() holds.
#pragma once

#define GROX_VECTORS_512 \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,avx512ifma,bmi,bmi2,popcnt")))

namespace grox {

// Whether this processor has every instruction GROX_VECTORS_512 names, and its operating
// system keeps their registers.
extern const bool vectors512;

inline bool Vectors512() { return vectors512; }

}  // namespace grox
