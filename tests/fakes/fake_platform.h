// Fakes of the platform's processor query, movable global memory and locale information,
// linked into test programs in place of the real ones (on Windows, the last two in place of
// kernel32's import entries), and the calls that steer them.
#pragma once

namespace grox::fake {

// The next `count` calls of GlobalAlloc fail; the others allocate.
void FailAllocations(int count);

// The next `count` calls of GlobalLock fail; the others lock.
void FailLocks(int count);

// Blocks GlobalAlloc gave that GlobalFree has not released.
int BlocksHeld();

// What GetLocaleInfoA answers for LOCALE_SDECIMAL and LOCALE_STHOUSAND, as the locale spells
// them; a null text makes that query fail.
void SetLocale(const char* decimal, const char* thousands);

// The answers of the C locale: "." and no thousands separator.
inline void UseCLocale() { SetLocale(".", ""); }

// What ProcessorHasAvx512 answers from now on, which the host asks at each initialisation.
// true only where RealProcessorHasAvx512() holds.
void PinProcessor(bool hasAvx512);

// ProcessorHasAvx512 answers as this processor does, unless the environment's
// GROX_TEST_WAY=baseline makes it answer false: the default.
void UnpinProcessor();

// This processor's own answer.
bool RealProcessorHasAvx512();

}  // namespace grox::fake
