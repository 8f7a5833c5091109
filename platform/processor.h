// What this processor runs beyond SSE2, which every x86-64 processor has. The host asks once,
// when the module is initialised, and hands the engine the way it runs; nothing else asks.
// Test programs link tests/fakes/processor.cpp in place of the platform's, to pin the answer.
#pragma once

namespace grox {

// Whether this processor runs AVX-512 F, BW, VL, VBMI, VBMI2 and IFMA, BMI, BMI2 and POPCNT,
// and its operating system keeps the AVX-512 registers: every instruction the engine's
// second way is compiled for (GROX_VECTORS_512, engine/processor.h).
bool ProcessorHasAvx512();

}  // namespace grox
