// Fakes of the platform's movable global memory and locale information, linked into test
// programs in place of the real ones (on Windows, in place of kernel32's import entries), and
// the calls that steer them.
#pragma once

namespace grox::fake {

// The next `count` calls of GlobalAlloc fail; the others allocate.
void FailAllocations(int count);

// Blocks GlobalAlloc gave that GlobalFree has not released.
int BlocksHeld();

// What GetLocaleInfoA answers for LOCALE_SDECIMAL and LOCALE_STHOUSAND, as the locale spells
// them; a null text makes that query fail.
void SetLocale(const char* decimal, const char* thousands);

// The answers of the C locale: "." and no thousands separator.
inline void UseCLocale() { SetLocale(".", ""); }

}  // namespace grox::fake
