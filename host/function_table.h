// The script interface: one table names every script function with its number, parameter
// types and count, and says what runs it. The dispatcher and the enumeration both read it.
#pragma once
#include <cstdint>

#include "engine/condition.h"
#include "engine/prepare.h"
#include "engine/settings.h"
#include "zel_extender.h"

namespace grox {

// A script function with an integer result: reads its arguments, returns the integer.
using IntegerFunction = int32_t (*)(const ValueRecord* args);
// A script function with a text result: an arithmetic driver.
using TextFunction = Condition (*)(const Settings& settings, const char* textA,
                                   const char* textB, char* output, Kernels kernels);

struct ScriptFunction {
    FunctionEntry entry;  // what the host receives; the name is lower-cased on the way out
    IntegerFunction integerFunction;
    TextFunction textFunction;
};

// How many script functions the table holds, numbered 0 to the count less one.
int32_t ScriptFunctionCount();

// The text of argument `index`; a null text reads as the empty text.
const char* ArgumentText(const ValueRecord* args, int index);

// The script function `number`, or null for a number the table does not hold.
const ScriptFunction* FindScriptFunction(int32_t number);

// Copies entry tableIndex into hostEntry (unless it is null), with its name lower-cased
// and nameLength set. Returns 1 for an entry, 0 at or beyond the table's terminator, where
// hostEntry is not touched.
int32_t EnumerateFunction(uint32_t tableIndex, FunctionEntry* hostEntry);

}  // namespace grox
