// The settings that shape every arithmetic result: as the settings script functions store
// them, unchecked, and as one operation reads them once they have been checked.
#pragma once
#include <cstdint>

#include "engine/condition.h"

namespace grox {

// The stored settings. Written only by the settings script functions and the first
// initialisation; never reset.
struct Settings {
    int32_t decimalPlaces = 0;   // fraction digits of results in fixed mode
    int32_t fixedDecimals = 0;   // nonzero: results have exactly decimalPlaces fraction digits
    int32_t divisionDigits = 9;  // least number of fraction digits of a quotient
    int32_t groupThousands = 0;  // nonzero: thousandsChar between groups of integer digits
    char decimalChar = '\0';     // fixed at the first initialisation unless set before
    char thousandsChar = '\0';
    bool separatorsPending = true;
};

constexpr int32_t kFloating = -1;

// The settings one operation works with, checked: the decimal character is none of NUL,
// "-" and the digits; with grouping on, the thousands character is none of those either
// and differs from the decimal character; fixedPlaces is kFloating or 0 and more.
struct NumberFormat {
    char decimalChar;
    char thousandsChar;
    bool groupThousands;
    int32_t fixedPlaces;     // fraction digits of every result, or kFloating
    int32_t quotientDigits;  // least fraction digits of a quotient (divisionDigits)

    // Whether every result has exactly fixedPlaces fraction digits.
    bool Fixed() const { return fixedPlaces != kFloating; }
    // The fraction digits every result has at least: fixedPlaces in fixed mode, else none.
    int32_t LeastPlaces() const { return Fixed() ? fixedPlaces : 0; }
};

// *format := the settings as one operation reads them; Condition::InvalidSettings, leaving
// *format undefined, for settings that cannot give a readable number.
Condition ResolveSettings(const Settings& settings, NumberFormat* format);

}  // namespace grox
