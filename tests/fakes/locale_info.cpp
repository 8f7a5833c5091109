// Locale information with the answers a test sets. On Windows the fake takes the place of
// kernel32's import entry for GetLocaleInfoA, through which every call of it goes.
#include "platform/locale_info.h"

#include <cstring>

#include "fakes/fake_platform.h"

namespace {
const char* decimalAnswer = ".";
const char* thousandsAnswer = "";

// GetLocaleInfoA's contract: the item and its terminator copied, their size returned; the
// size needed for bufferSize 0; 0 when the item is unknown or does not fit.
int WINAPI FakeGetLocaleInfoA(LCID, LCTYPE item, LPSTR buffer, int bufferSize) {
    const char* value = item == LOCALE_SDECIMAL ? decimalAnswer : item == LOCALE_STHOUSAND ? thousandsAnswer : nullptr;
    if (value == nullptr) return 0;
    int needed = static_cast<int>(std::strlen(value)) + 1;
    if (bufferSize == 0) return needed;
    if (needed > bufferSize) return 0;
    std::memcpy(buffer, value, static_cast<size_t>(needed));
    return needed;
}
}  // namespace

namespace grox::fake {
void SetLocale(const char* decimal, const char* thousands) {
    decimalAnswer = decimal;
    thousandsAnswer = thousands;
}
}  // namespace grox::fake

#ifdef _WIN32
extern "C" {
decltype(&GetLocaleInfoA) __imp_GetLocaleInfoA = FakeGetLocaleInfoA;
}
#else
int GetLocaleInfoA(LCID locale, LCTYPE item, LPSTR buffer, int bufferSize) {
    return FakeGetLocaleInfoA(locale, item, buffer, bufferSize);
}
#endif
