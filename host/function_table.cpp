#include "host/function_table.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "engine/drivers.h"
#include "host/dispatch.h"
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
int32_t GetLastErrorFunction(const ValueRecord*) { return lastError; }

// grox_ExtenderInfo(n): the module's version number; n is not read.
int32_t ExtenderInfoFunction(const ValueRecord*) { return GROX_VERSION_NUMBER; }

// grox_SetOptions(fixed, divisionDigits, places, group, ownSeparators, "d", "t"): 1.
int32_t SetOptionsFunction(const ValueRecord* args) {
    return SetOptions(args[0].integerValue, args[1].integerValue, args[2].integerValue,
                      args[3].integerValue, args[4].integerValue, ArgumentText(args, 5)[0],
                      ArgumentText(args, 6)[0]);
}

// grox_Decimal(n): fixed places n >= 0, or floating with -n quotient digits; 1.
int32_t DecimalFunction(const ValueRecord* args) {
    SetDecimal(args[0].integerValue);
    return 1;
}

// grox_Thousands(n): grouping on when n is nonzero; 1.
int32_t ThousandsFunction(const ValueRecord* args) {
    SetThousands(args[0].integerValue);
    return 1;
}

constexpr ScriptFunction kScriptFunctions[] = {
    {Entry(0, "grox_GetLastError", {}), GetLastErrorFunction, nullptr},
    {Entry(1, "grox_ExtenderInfo", {kInteger}), ExtenderInfoFunction, nullptr},
    {Entry(2, "grox_Add", {kText, kText}), nullptr, DoAdd},
    {Entry(3, "grox_Subtract", {kText, kText}), nullptr, DoSubtract},
    {Entry(4, "grox_Multiply", {kText, kText}), nullptr, DoMultiply},
    {Entry(5, "grox_Divide", {kText, kText}), nullptr, DoDivide},
    {Entry(6, "grox_SetOptions", {kInteger, kInteger, kInteger, kInteger, kInteger, kText, kText}),
     SetOptionsFunction, nullptr},
    {Entry(7, "grox_Decimal", {kInteger}), DecimalFunction, nullptr},
    {Entry(8, "grox_Thousands", {kInteger}), ThousandsFunction, nullptr},
    {Entry(kTerminatorId, "", {}), nullptr, nullptr},
};

constexpr int32_t kScriptFunctionCount = static_cast<int32_t>(std::size(kScriptFunctions)) - 1;

// Row k is function number k and runs in exactly one way; only the last row ends the table.
constexpr bool WellNumbered() {
    for (int32_t k = 0; k < kScriptFunctionCount; ++k) {
        const ScriptFunction& function = kScriptFunctions[k];
        if (function.entry.id != k) return false;
        if ((function.integerFunction == nullptr) == (function.textFunction == nullptr)) return false;
    }
    return kScriptFunctions[kScriptFunctionCount].entry.id == kTerminatorId;
}
static_assert(WellNumbered(), "row k of the function table is script function k");

}  // namespace

int32_t ScriptFunctionCount() { return kScriptFunctionCount; }

const char* ArgumentText(const ValueRecord* args, int index) {
    return args[index].text != nullptr ? args[index].text : "";
}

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
