#include "host/function_table.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "engine/drivers.h"
#include "host/function_numbers.h"
#include "host/module_state.h"
#include "host/settings.h"
#include "platform/text.h"
#include "resources/resource_ids.h"

namespace grox {

namespace {

constexpr int32_t kEntryKind = 2;
constexpr int32_t kTerminatorId = -1;
constexpr int kInteger = ZEL_PARAMETER_INTEGER;
constexpr int kText = ZEL_PARAMETER_STRING;

// The entry of script function `id`: its parameters' codes packed ZEL_PARAMETER_BITS
// apart, parameter 1 lowest.
constexpr FunctionEntry Entry(int32_t id, const char* name, std::initializer_list<int> parameters) {
    FunctionEntry entry{};
    entry.id = id;
    entry.kind = id == kTerminatorId ? 0 : kEntryKind;
    int shift = 0;
    for (int code : parameters) {
        entry.parameterTypes |= static_cast<uint64_t>(code) << shift;
        shift += ZEL_PARAMETER_BITS;
    }
    entry.parameterCount = static_cast<int32_t>(parameters.size());
    for (size_t i = 0; name[i] != '\0' && i + 1 < sizeof entry.name; ++i) entry.name[i] = name[i];
    return entry;
}

// grox_GetLastError(): 234 right after a division by zero, else 0.
Condition GetLastErrorFunction(const Argument*, int32_t* integer, char*) {
    *integer = moduleState.lastError;
    return Condition::None;
}

// grox_ExtenderInfo(n): the module's version number; n is not read.
Condition ExtenderInfoFunction(const Argument*, int32_t* integer, char*) {
    *integer = GROX_VERSION_NUMBER;
    return Condition::None;
}

// grox_Add(A, B): A + B.
Condition AddFunction(const Argument* args, int32_t*, char* text) {
    return DoAdd(moduleState.settings, args[0].text, args[1].text, text, Kernels::Fitting,
                 moduleState.instructions);
}

// grox_Subtract(A, B): A - B.
Condition SubtractFunction(const Argument* args, int32_t*, char* text) {
    return DoSubtract(moduleState.settings, args[0].text, args[1].text, text, Kernels::Fitting,
                      moduleState.instructions);
}

// grox_Multiply(A, B): A * B.
Condition MultiplyFunction(const Argument* args, int32_t*, char* text) {
    return DoMultiply(moduleState.settings, args[0].text, args[1].text, text, Kernels::Fitting,
                      moduleState.instructions);
}

// grox_Divide(A, B): A / B, rounded as the settings say.
Condition DivideFunction(const Argument* args, int32_t*, char* text) {
    return DoDivide(moduleState.settings, args[0].text, args[1].text, text, Kernels::Fitting,
                    moduleState.instructions);
}

// grox_SetOptions(fixed, divisionDigits, places, group, ownSeparators, "d", "t"): 1.
Condition SetOptionsFunction(const Argument* args, int32_t* integer, char*) {
    *integer = SetOptions(args[0].integer, args[1].integer, args[2].integer, args[3].integer,
                          args[4].integer, args[5].text[0], args[6].text[0]);
    return Condition::None;
}

// grox_Decimal(n): fixed places n >= 0, or floating with -n quotient digits; 1.
Condition DecimalFunction(const Argument* args, int32_t* integer, char*) {
    SetDecimal(args[0].integer);
    *integer = 1;
    return Condition::None;
}

// grox_Thousands(n): grouping on when n is nonzero; 1.
Condition ThousandsFunction(const Argument* args, int32_t* integer, char*) {
    SetThousands(args[0].integer);
    *integer = 1;
    return Condition::None;
}

constexpr ResultKind kIntegerResult = ResultKind::Integer;
constexpr ResultKind kTextResult = ResultKind::Text;

constexpr ScriptFunction kScriptFunctions[] = {
    {Entry(kGetLastError, "grox_GetLastError", {}), kIntegerResult, GetLastErrorFunction},
    {Entry(kExtenderInfo, "grox_ExtenderInfo", {kInteger}), kIntegerResult, ExtenderInfoFunction},
    {Entry(kAdd, "grox_Add", {kText, kText}), kTextResult, AddFunction},
    {Entry(kSubtract, "grox_Subtract", {kText, kText}), kTextResult, SubtractFunction},
    {Entry(kMultiply, "grox_Multiply", {kText, kText}), kTextResult, MultiplyFunction},
    {Entry(kDivide, "grox_Divide", {kText, kText}), kTextResult, DivideFunction},
    {Entry(kSetOptions, "grox_SetOptions", {kInteger, kInteger, kInteger, kInteger, kInteger, kText, kText}),
     kIntegerResult, SetOptionsFunction},
    {Entry(kDecimal, "grox_Decimal", {kInteger}), kIntegerResult, DecimalFunction},
    {Entry(kThousands, "grox_Thousands", {kInteger}), kIntegerResult, ThousandsFunction},
    {Entry(kTerminatorId, "", {}), kIntegerResult, nullptr},
};

constexpr int32_t kScriptFunctionCount = static_cast<int32_t>(std::size(kScriptFunctions)) - 1;

// Row k is function number k, with no more parameters than an entry can type; only the last
// row ends the table. (Ids and counts only: gcc does not fold a comparison of a function's
// address with null under -fsanitize=undefined. A test checks that every row has a handler.)
constexpr bool WellNumbered() {
    for (int32_t k = 0; k < kScriptFunctionCount; ++k) {
        const FunctionEntry& entry = kScriptFunctions[k].entry;
        if (entry.id != k || entry.parameterCount > kMostParameters) return false;
    }
    return kScriptFunctions[kScriptFunctionCount].entry.id == kTerminatorId;
}
static_assert(WellNumbered(), "row k of the function table is script function k");

}  // namespace

int32_t ScriptFunctionCount() { return kScriptFunctionCount; }

const ScriptFunction* FindScriptFunction(int32_t number) {
    if (number < 0 || number >= kScriptFunctionCount) return nullptr;
    return &kScriptFunctions[number];
}

int32_t EnumerateFunction(uint32_t tableIndex, FunctionEntry* hostEntry) {
    if (tableIndex >= std::size(kScriptFunctions)) return 0;
    const FunctionEntry& entry = kScriptFunctions[tableIndex].entry;
    if (entry.id == kTerminatorId) return 0;
    if (hostEntry == nullptr) return 1;
    hostEntry->id = entry.id;
    hostEntry->kind = entry.kind;
    hostEntry->parameterCount = entry.parameterCount;
    hostEntry->parameterTypes = entry.parameterTypes;
    hostEntry->nameLength = static_cast<uint16_t>(std::strlen(entry.name));
    std::memcpy(hostEntry->name, entry.name, static_cast<size_t>(hostEntry->nameLength) + 1);
    CharLowerA(hostEntry->name);
    return 1;
}

}  // namespace grox
