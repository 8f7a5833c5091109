// The settings script functions and the rules that fix the separator characters.
#pragma once
#include <cstdint>

#include "engine/settings.h"

namespace grox {

// The module-wide settings, which every arithmetic call receives.
extern Settings settings;

// grox_SetOptions(fixed, divisionDigits, places, group, ownSeparators, decimal, thousands):
// stores the first four unchecked; with ownSeparators nonzero the separators are the two
// given characters, with 0 they come from the system locale. Returns 1.
int32_t SetOptions(int32_t fixedDecimals, int32_t divisionDigits, int32_t decimalPlaces,
                   int32_t groupThousands, int32_t ownSeparators, char decimalChar,
                   char thousandsChar);

// grox_Decimal(n): n >= 0 turns fixed mode on with n places; n < 0 turns it off and asks
// for -n quotient digits (the most there are, for the most negative n).
void SetDecimal(int32_t n);

// grox_Thousands(n): grouping on for any nonzero n.
void SetThousands(int32_t n);

// The first step of every initialisation: the first one fixes "." and "," unless
// grox_SetOptions has already chosen the separators.
void ApplyFirstUseSeparators();

}  // namespace grox
