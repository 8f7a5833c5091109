/*
 * Checks the stored settings and builds the NumberFormat that one operation reads. Separators that
 * could be taken for part of a number are refused.
 */
#include "engine/settings.h"

namespace grox {

namespace {
// Whether ch could not be told from part of a number.
bool ReadsAsNumber(char ch) { return ch == '\0' || ch == '-' || (ch >= '0' && ch <= '9'); }
}  // namespace

Condition ResolveSettings(const Settings& settings, NumberFormat* format) {
    const char decimal = settings.decimalChar;
    const char thousands = settings.thousandsChar;
    const bool group = settings.groupThousands != 0;
    if (ReadsAsNumber(decimal)) return Condition::InvalidSettings;
    // The thousands character is checked only when grouping is on; if it matched the decimal
    // character, the two could not be told apart.
    if (group && (ReadsAsNumber(thousands) || thousands == decimal)) return Condition::InvalidSettings;
    // Negative places are refused only in fixed mode. With fixedDecimals 0 and decimalPlaces -3,
    // the settings are accepted and fixedPlaces becomes kFloating.
    if (settings.fixedDecimals && settings.decimalPlaces < 0) return Condition::InvalidSettings;
    *format = NumberFormat{decimal, thousands, group,
                           settings.fixedDecimals ? settings.decimalPlaces : kFloating,
                           settings.divisionDigits};
    return Condition::None;
}

}  // namespace grox
