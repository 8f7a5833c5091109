// What this processor has beyond SSE2, which every x86-64 processor has: asked once, when
// the module is loaded. The reader, the digit writer, the long products and the long
// division's multiplications have a second way for processors with AVX-512, compiled for
// those instructions alone (GROX_VECTORS_512) and taken only where Vectors512() holds.
#pragma once

#define GROX_VECTORS_512 \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,avx512ifma,bmi,bmi2,popcnt")))

namespace grox {

// Whether this processor has every instruction GROX_VECTORS_512 names, and its operating
// system keeps their registers.
extern const bool vectors512;

inline bool Vectors512() { return vectors512; }

// The instructions a kernel with two ways runs on. Baseline: nothing beyond SSE2, which
// every x86-64 processor has. Avx512: the second way; only where Vectors512() holds.
enum class Instructions { Baseline, Avx512 };

// The widest way this processor runs.
inline Instructions WidestInstructions() { return Vectors512() ? Instructions::Avx512 : Instructions::Baseline; }

}  // namespace grox
