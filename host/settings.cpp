/*
 * Keeps the settings every arithmetic call receives and the script calls that change them.
 * SetOptions replaces all of them, while SetDecimal and SetThousands each change one part.
 * ApplyFirstUseSeparators runs at each initialisation and sets "." and "," only while
 * separatorsPending is still true.
 */
#include "host/settings.h"

#include <limits>

#include "host/system_separators.h"

namespace grox {

Settings settings;

int32_t SetOptions(int32_t fixedDecimals, int32_t divisionDigits, int32_t decimalPlaces,
                   int32_t groupThousands, int32_t ownSeparators, char decimalChar,
                   char thousandsChar) {
    settings.decimalPlaces = decimalPlaces;
    settings.divisionDigits = divisionDigits;
    settings.fixedDecimals = fixedDecimals;
    // Cleared first so that no later initialisation replaces the separators chosen just below.
    settings.separatorsPending = false;
    settings.groupThousands = groupThousands;
    if (ownSeparators) {
        settings.decimalChar = decimalChar;
        settings.thousandsChar = thousandsChar;
    } else {
        ReadSystemSeparators(&settings.decimalChar, &settings.thousandsChar);
    }
    return 1;
}

void SetDecimal(int32_t n) {
    if (n >= 0) {
        settings.decimalPlaces = n;
        settings.fixedDecimals = 1;
    } else {
        settings.fixedDecimals = 0;
        // Negating INT32_MIN overflows, so that value maps to INT32_MAX; n = -5 asks for 5
        // quotient digits.
        settings.divisionDigits =
            n == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -n;
    }
}

void SetThousands(int32_t n) { settings.groupThousands = n; }

void ApplyFirstUseSeparators() {
    if (!settings.separatorsPending) return;
    settings.separatorsPending = false;
    settings.decimalChar = '.';
    settings.thousandsChar = ',';
}

}  // namespace grox
