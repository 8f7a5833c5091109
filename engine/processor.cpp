/*
 * Decides once, during static initialisation, whether this processor has every instruction set
 * that GROX_VECTORS_512 compiles for.
 */
#include "engine/processor.h"

namespace grox {

extern const bool vectors512 = [] {
    // The CPU model data must be initialised before the supports checks can be trusted during
    // static initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
           __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512ifma") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
}();

}  // namespace grox
