// The script interface: one table names every script function with its number, parameter
// types and count and the kind of its result, and gives its handler. The dispatcher reads
// each call's arguments as the table types them; the enumeration hands out its entries.
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/work_area.h"
#include "zel_extender.h"

namespace grox {

// The most parameters an entry's parameterTypes can describe.
constexpr int32_t kMostParameters = 64 / ZEL_PARAMETER_BITS;

// The code (ZEL_PARAMETER_INTEGER or ZEL_PARAMETER_STRING) of parameter `index`, from 0 to
// kMostParameters - 1, in an entry's parameterTypes.
constexpr uint64_t ParameterCode(uint64_t parameterTypes, int32_t index) {
    return (parameterTypes >> (index * ZEL_PARAMETER_BITS)) & ((uint64_t{1} << ZEL_PARAMETER_BITS) - 1);
}

// A text result is at most kTextLimit characters: one register's worth.
constexpr int32_t kResultTextBytes = kRegisterBytes;

// One argument, read as its parameter's type says: `integer` for an integer parameter,
// `text` for a text parameter, where a null text reads as the empty text.
struct Argument {
    int32_t integer;
    const char* text;
};

// Every script function: reads args[0, parameterCount), leaves an integer result in
// *integer or a text result in text[0, kResultTextBytes), and returns Condition::None, or
// the condition that stopped it.
using Handler = Condition (*)(const Argument* args, int32_t* integer, char* text);

enum class ResultKind { Integer, Text };

struct ScriptFunction {
    FunctionEntry entry;  // what the host receives; the name is lower-cased on the way out
    ResultKind result;
    Handler handler;
};

// How many script functions the table holds, numbered 0 to the count less one.
int32_t ScriptFunctionCount();

// The script function `number`, or null for a number the table does not hold.
const ScriptFunction* FindScriptFunction(int32_t number);

// Copies entry tableIndex into hostEntry (unless it is null), with its name lower-cased
// and nameLength set. Returns 1 for an entry, 0 at or beyond the table's terminator, where
// hostEntry is not touched.
int32_t EnumerateFunction(uint32_t tableIndex, FunctionEntry* hostEntry);

}  // namespace grox
