// The processor's answer for the bench's second module, linked in place of the platform's:
// no AVX-512, so that the module runs the baseline way on any processor.
#include "platform/processor.h"

namespace grox {

bool ProcessorHasAvx512() { return false; }

}  // namespace grox
