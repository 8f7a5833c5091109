// The processor's answer as a test pins it. Unpinned, it is this processor's own answer, or,
// with GROX_TEST_WAY=baseline in the test program's environment, that the processor has no
// AVX-512: so ctest runs the module tests once on each way, and a test program run under an
// emulator takes the baseline by itself.
#include "platform/processor.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "fakes/fake_platform.h"
#include "platform/x86_64/cpu_features.h"

namespace {
std::optional<bool> pinned;

bool EnvironmentPinsBaseline() {
    const char* way = std::getenv("GROX_TEST_WAY");
    return way != nullptr && std::strcmp(way, "baseline") == 0;
}
}  // namespace

namespace grox {

bool ProcessorHasAvx512() {
    if (pinned) return *pinned;
    return !EnvironmentPinsBaseline() && CpuHasAvx512();
}

namespace fake {
void PinProcessor(bool hasAvx512) { pinned = hasAvx512; }
void UnpinProcessor() { pinned.reset(); }
bool RealProcessorHasAvx512() { return CpuHasAvx512(); }
}  // namespace fake

}  // namespace grox
