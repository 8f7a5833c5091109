// The ways the engine runs. Every kernel, reader and writer with two ways takes the way as a
// value: the host asks the platform once, when the module is initialised, what this processor
// runs, and passes the answer down through the drivers; the engine never asks the processor.
// The second way is compiled for AVX-512 alone (GROX_VECTORS_512), function by function.
#pragma once

#define GROX_VECTORS_512 \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,avx512ifma,bmi,bmi2,popcnt")))

namespace grox {

// The instructions a kernel, reader or writer runs on. Baseline: nothing beyond SSE2, which
// every x86-64 processor has. Avx512: the instructions GROX_VECTORS_512 names; a caller passes
// it only where the processor has them. A function with two ways takes this value, or comes
// in two, named alike with the suffix Baseline or Avx512.
enum class Instructions { Baseline, Avx512 };

}  // namespace grox
