// The processor's answer, on Linux and on Windows alike.
#include "platform/processor.h"

#include "platform/x86_64/cpu_features.h"

namespace grox {

bool ProcessorHasAvx512() { return CpuHasAvx512(); }

}  // namespace grox
