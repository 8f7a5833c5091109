#include "host/function_table.h"

#include <cstring>

#include "engine/drivers.h"
#include "host/dispatch.h"
#include "host/settings.h"
#include "platform/text.h"
#include "resources/resource_ids.h"

namespace grox {

namespace {

constexpr int32_t kEntryKind = 2;
constexpr uint64_t kTwoTexts = 0x11;
constexpr uint64_t kFiveIntegersTwoTexts = 0x1100000;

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

ScriptFunction scriptFunctions[kScriptFunctionCount + 1] = {
    {{0, kEntryKind, 0x0, 0, 0, "grox_GetLastError"}, GetLastErrorFunction, nullptr},
    {{1, kEntryKind, 0x0, 1, 0, "grox_ExtenderInfo"}, ExtenderInfoFunction, nullptr},
    {{2, kEntryKind, kTwoTexts, 2, 0, "grox_Add"}, nullptr, DoAdd},
    {{3, kEntryKind, kTwoTexts, 2, 0, "grox_Subtract"}, nullptr, DoSubtract},
    {{4, kEntryKind, kTwoTexts, 2, 0, "grox_Multiply"}, nullptr, DoMultiply},
    {{5, kEntryKind, kTwoTexts, 2, 0, "grox_Divide"}, nullptr, DoDivide},
    {{6, kEntryKind, kFiveIntegersTwoTexts, 7, 0, "grox_SetOptions"}, SetOptionsFunction, nullptr},
    {{7, kEntryKind, 0x0, 1, 0, "grox_Decimal"}, DecimalFunction, nullptr},
    {{8, kEntryKind, 0x0, 1, 0, "grox_Thousands"}, ThousandsFunction, nullptr},
    {{-1, 0, 0x0, 0, 0, ""}, nullptr, nullptr},
};

}  // namespace

const char* ArgumentText(const ValueRecord* args, int index) {
    return args[index].text != nullptr ? args[index].text : "";
}

const ScriptFunction& FindScriptFunction(int32_t number) { return scriptFunctions[number]; }

int32_t EnumerateFunction(uint32_t tableIndex, FunctionEntry* hostEntry) {
    if (tableIndex >= static_cast<uint32_t>(kScriptFunctionCount)) return 0;
    if (hostEntry == nullptr) return 1;
    FunctionEntry& entry = scriptFunctions[tableIndex].entry;
    hostEntry->id = entry.id;
    hostEntry->kind = entry.kind;
    hostEntry->parameterCount = entry.parameterCount;
    hostEntry->parameterTypes = entry.parameterTypes;
    hostEntry->nameLength = static_cast<uint16_t>(std::strlen(entry.name));
    CharLowerA(entry.name);
    std::memcpy(hostEntry->name, entry.name, static_cast<size_t>(hostEntry->nameLength) + 1);
    return 1;
}

}  // namespace grox
