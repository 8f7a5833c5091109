// grox's one table of what it knows about the module's script functions beyond what the
// module's own table says: the names of their parameters and a line of help. --list, the
// prompt's help and its completion, and argument errors all read it.
#pragma once
#include <string_view>

namespace grox::host {

struct FunctionDoc {
    std::string_view name;        // as scripts usually write it
    std::string_view parameters;  // names, separated by ", "
    std::string_view summary;
};

inline constexpr FunctionDoc kFunctionDocs[] = {
    {"grox_GetLastError", "", "234 right after a division by zero, else 0"},
    {"grox_ExtenderInfo", "n", "the module's version, 44002 (n is not read)"},
    {"grox_Add", "a, b", "a + b"},
    {"grox_Subtract", "a, b", "a - b"},
    {"grox_Multiply", "a, b", "a * b"},
    {"grox_Divide", "dividend, divisor", "dividend / divisor, rounded"},
    {"grox_SetOptions", "fixed, quotientDigits, places, grouping, ownSeparators, decimal, thousands",
     "all settings at once; ownSeparators 0 takes the system's separators"},
    {"grox_Decimal", "n", "n >= 0: fixed mode with n places; n < 0: floating, -n quotient digits"},
    {"grox_Thousands", "n", "thousands grouping on (n nonzero) or off"},
};

// The entry for `name` (any case), or null.
const FunctionDoc* FindFunctionDoc(std::string_view name);

}  // namespace grox::host
