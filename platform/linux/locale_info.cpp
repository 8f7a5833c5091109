// The system default locale is the one the environment names (LC_ALL, LC_NUMERIC, LANG),
// read from the C library's locale data without touching the process's own locale.
#include "platform/locale_info.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

int GetLocaleInfoA(LCID, LCTYPE item, LPSTR buffer, int bufferSize) {
    if (item != LOCALE_SDECIMAL && item != LOCALE_STHOUSAND) return 0;
    locale_t environmentLocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (environmentLocale == static_cast<locale_t>(0)) return 0;
    const char* value =
        nl_langinfo_l(item == LOCALE_SDECIMAL ? RADIXCHAR : THOUSEP, environmentLocale);
    int needed = value == nullptr ? 0 : static_cast<int>(std::strlen(value)) + 1;
    int written = 0;
    if (needed > 0 && bufferSize == 0) {
        written = needed;
    } else if (needed > 0 && needed <= bufferSize && buffer != nullptr) {
        std::memcpy(buffer, value, static_cast<size_t>(needed));
        written = needed;
    }
    freelocale(environmentLocale);
    return written;
}
