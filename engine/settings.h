// The module-wide settings that shape every arithmetic result. Written only by the settings
// script functions and the first initialisation; never reset.
#pragma once
#include <cstdint>

namespace grox {

struct Settings {
    int32_t decimalPlaces = 0;   // fraction digits of results in fixed mode
    int32_t fixedDecimals = 0;   // nonzero: results have exactly decimalPlaces fraction digits
    int32_t divisionDigits = 9;  // least number of fraction digits of a quotient
    int32_t groupThousands = 0;  // nonzero: thousandsChar between groups of integer digits
    char decimalChar = '\0';     // fixed at the first initialisation unless set before
    char thousandsChar = '\0';
    bool separatorsPending = true;
};

extern Settings settings;

}  // namespace grox
