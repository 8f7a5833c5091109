#include "host/system_separators.h"

#include "platform/locale_info.h"

namespace grox {

namespace {
// *separator := locale item `item`, if the locale spells it with exactly one byte.
void ReadOneByteSeparator(LCTYPE item, char* separator) {
    char answer[8] = "";
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, item, answer, sizeof answer) == 2) {
        *separator = answer[0];
    }
}
}  // namespace

void ReadSystemSeparators(char* decimal, char* thousands) {
    ReadOneByteSeparator(LOCALE_SDECIMAL, decimal);
    ReadOneByteSeparator(LOCALE_STHOUSAND, thousands);
}

}  // namespace grox
