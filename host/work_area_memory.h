// Opening and closing the work area in movable global memory.
#pragma once
#include <cstdint>

namespace grox {

// Makes sure one work area is open, its pages touched. A work area that is already open is
// kept. Returns 1 when a work area is open afterwards, 0 when the allocation failed.
int32_t OpenWorkArea();

// Releases the work area; 1 when one was open, 0 when none was.
int32_t CloseWorkArea();

}  // namespace grox
