// An independent model of the four arithmetic script functions, built on GMP: operands
// read into scaled integers, exact arithmetic, then the rounding and text rules. It shares
// no code with the module, so the two can be compared on any input.
#pragma once
#include <cstdint>
#include <string>

namespace grox::oracle {

struct Settings {
    bool fixedDecimals = false;
    int32_t decimalPlaces = 0;
    int32_t divisionDigits = 9;
    bool groupThousands = false;
    char decimalChar = '.';
    char thousandsChar = ',';
};

enum class Operation { Add = 2, Subtract = 3, Multiply = 4, Divide = 5 };

struct Expected {
    bool ok = false;
    bool divisionByZero = false;  // a failure that sets lastError to 234
    std::string text;             // the result text when ok
};

Expected Compute(Operation operation, const std::string& a, const std::string& b,
                 const Settings& settings);

// Whether two number texts, read with `decimalChar`, have the same value; false when either
// is not a number.
bool SameValue(const std::string& a, const std::string& b, char decimalChar);

}  // namespace grox::oracle
