// grox's one table of the module's script functions, keyed by the numbers the module's
// enumeration gives them: each function's name, the names and kinds of its parameters, a
// line of help, its role and the operator that calls it. --list, the prompt's help and
// completion, the operators, the settings record and argument errors all read it; a test
// holds it to the loaded module's own table.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "host/function_numbers.h"
#include "host/module_state.h"
#include "value.h"

namespace grox::command_line {

enum class Role {
    Arithmetic,  // reads number texts and answers one
    Settings,    // changes the settings every later arithmetic call reads
    Error,       // tells why the last call failed
    Info,        // tells about the module
};

struct Parameter {
    std::string_view name;
    Value::Kind kind;  // Integer or Text
};

struct FunctionDescription {
    int32_t id;
    std::string_view name;  // as scripts usually write it
    std::span<const Parameter> parameters;
    std::string_view summary;
    Role role;
    char op;  // the infix operator that calls it, or 0
};

namespace parameters {
constexpr Parameter kN[] = {{"n", Value::Kind::Integer}};
constexpr Parameter kAB[] = {{"a", Value::Kind::Text}, {"b", Value::Kind::Text}};
constexpr Parameter kDivision[] = {{"dividend", Value::Kind::Text}, {"divisor", Value::Kind::Text}};
constexpr Parameter kOptions[] = {
    {"fixed", Value::Kind::Integer},         {"quotientDigits", Value::Kind::Integer},
    {"places", Value::Kind::Integer},        {"grouping", Value::Kind::Integer},
    {"ownSeparators", Value::Kind::Integer}, {"decimal", Value::Kind::Text},
    {"thousands", Value::Kind::Text}};
}  // namespace parameters

// grox_GetLastError's summary names the code the module sets after a division by zero.
static_assert(kDivisionByZeroError == 234, "grox_GetLastError's summary names the code the module sets");
inline constexpr const char* kLastErrorSummary = "234 right after a division by zero, else 0";

inline constexpr FunctionDescription kFunctions[] = {
    {kGetLastError, "grox_GetLastError", {}, kLastErrorSummary, Role::Error, 0},
    {kExtenderInfo, "grox_ExtenderInfo", parameters::kN, "the module's version (n is not read)", Role::Info, 0},
    {kAdd, "grox_Add", parameters::kAB, "a + b", Role::Arithmetic, '+'},
    {kSubtract, "grox_Subtract", parameters::kAB, "a - b", Role::Arithmetic, '-'},
    {kMultiply, "grox_Multiply", parameters::kAB, "a * b", Role::Arithmetic, '*'},
    {kDivide, "grox_Divide", parameters::kDivision, "dividend / divisor, rounded", Role::Arithmetic, '/'},
    {kSetOptions, "grox_SetOptions", parameters::kOptions,
     "all settings at once; ownSeparators 0 takes the system's separators", Role::Settings, 0},
    {kDecimal, "grox_Decimal", parameters::kN,
     "n >= 0: fixed mode with n places; n < 0: floating, -n quotient digits", Role::Settings, 0},
    {kThousands, "grox_Thousands", parameters::kN, "thousands grouping on (n nonzero) or off", Role::Settings, 0},
};

// The table's entry for function number `id`, or null.
const FunctionDescription* DescribeFunction(int32_t id);

// The position of the parameter called `name` in `function`'s parameters, from 0; the
// parameters' count when it has none of that name.
size_t ParameterIndex(const FunctionDescription& function, std::string_view name);

}  // namespace grox::command_line
