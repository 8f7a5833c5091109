// The processor's own answer, from its identification instructions (the compiler's runtime
// reads them once, and checks that the operating system saves the vector registers it
// reports). The one place that asks the processor; platform/x86_64/processor.cpp answers
// with it, and so does the tests' fake until a test pins another answer.
#pragma once

namespace grox {

inline bool CpuHasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512ifma") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}

}  // namespace grox
