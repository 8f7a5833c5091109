// The two exports: ZELExtenderQuery, and ZELExtender2, the one dispatcher through which
// the host initialises, enumerates, terminates and calls the script functions.
#include "host/function_table.h"
#include "host/module_state.h"
#include "host/settings.h"
#include "host/work_area_memory.h"
#include "platform/processor.h"
#include "platform/string_resources.h"
#include "platform/text.h"
#include "resources/resource_ids.h"
#include "zel_extender.h"

#ifdef _WIN32
#define GROX_EXPORT  // exported by ordinal through the module definition file
#else
#define GROX_EXPORT __attribute__((visibility("default")))
#endif

namespace grox {

namespace {

constexpr int32_t kInterfaceVersion = 4;
static_assert(kResultTextBytes >= kTextLimit + 1, "a finished text and its terminator fit");
constexpr int kMessageBufferBytes = 256;

int32_t AgreeInterfaceVersion(const int32_t* offered, int32_t count) {
    if (offered == nullptr) return -1;
    for (int32_t i = 0; i < count; ++i) {
        if (offered[i] == kInterfaceVersion) return kInterfaceVersion;
    }
    return -1;
}

// The separators are fixed before the work area is opened, so that a failed allocation
// leaves them fixed as a successful one does. The processor is asked here, and only here,
// which way the engine runs.
int32_t Initialise(void* failureBuffer) {
    moduleState.instructions = ProcessorHasAvx512() ? Instructions::Avx512 : Instructions::Baseline;
    ApplyFirstUseSeparators();
    if (OpenWorkArea()) return ScriptFunctionCount();
    if (failureBuffer != nullptr) {
        lstrcpynA(static_cast<char*>(failureBuffer), "Mem allocation failed", 22);
    }
    return -1;
}

// Result is a text pointing into `buffer`, which lives until the callback returns.
void SetTextResult(ValueRecord* result, char* buffer) {
    result->valueType = ZEL_VALUE_STRING;
    result->text = buffer;
}

// args[i] := argument record i, read as the entry types parameter i.
void ReadArguments(const FunctionEntry& entry, const ValueRecord* records, Argument* args) {
    for (int32_t i = 0; i < entry.parameterCount; ++i) {
        if (ParameterCode(entry.parameterTypes, i) == ZEL_PARAMETER_STRING) {
            args[i] = {0, records[i].text != nullptr ? records[i].text : ""};
        } else {
            args[i] = {records[i].integerValue, nullptr};
        }
    }
}

// Runs `function` into `result`; returns the callback status. Every condition a handler
// raises reaches the host here, as the one general error.
int32_t RunScriptFunction(const ScriptFunction& function, const ValueRecord* records,
                          ValueRecord* result, char* resultText, char* messageBuffer) {
    Argument args[kMostParameters];
    ReadArguments(function.entry, records, args);
    int32_t integer = 0;
    Condition condition = function.handler(args, &integer, resultText);
    if (condition != Condition::None) {
        if (condition == Condition::DivisionByZero) moduleState.lastError = kDivisionByZeroError;
        LoadStringA(moduleState.instance, IDS_ILLEGAL_OPERATION, messageBuffer, kMessageBufferBytes);
        SetTextResult(result, messageBuffer);
        return ZEL_STATUS_ERROR;
    }
    if (function.result == ResultKind::Integer) {
        result->integerValue = integer;
        result->valueType = ZEL_VALUE_INTEGER;
    } else {
        SetTextResult(result, resultText);
    }
    return ZEL_STATUS_OK;
}

}  // namespace

}  // namespace grox

using namespace grox;

extern "C" GROX_EXPORT int32_t ZELExtenderQuery(int32_t request, void* data, int32_t count) {
    switch (static_cast<int16_t>(request & 0xFFFF)) {
        case ZEL_QUERY_DISPLAY_NAME:
            if (data != nullptr && count > 0) {
                char name[kMessageBufferBytes] = "";
                LoadStringA(moduleState.instance, IDS_DISPLAY_NAME, name, sizeof name);
                lstrcpynA(static_cast<char*>(data), name, count);
            }
            return GROX_VERSION_NUMBER;
        case ZEL_QUERY_INTERFACE_VERSION:
            return AgreeInterfaceVersion(static_cast<const int32_t*>(data), count);
        default:
            return 0;
    }
}

extern "C" GROX_EXPORT int32_t ZELExtender2(intptr_t, intptr_t, int32_t hostTag,
                                            int32_t functionNumber, ResultCallback callback,
                                            intptr_t hostContext, intptr_t, void* args,
                                            uint32_t tableIndex, ValueRecord* result) {
    int32_t number = static_cast<int16_t>(functionNumber & 0xFFFF);
    if (number != 0) moduleState.lastError = 0;
    switch (number) {
        case ZEL_TERMINATE:
            CloseWorkArea();
            return 1;
        case ZEL_ENUMERATE:
            return EnumerateFunction(tableIndex, static_cast<FunctionEntry*>(args));
        case ZEL_INITIALISE:
            return Initialise(args);
        default:
            break;
    }
    char resultText[kResultTextBytes];
    char messageBuffer[kMessageBufferBytes];
    messageBuffer[0] = '\0';
    int32_t status = ZEL_STATUS_ERROR;
    if (const ScriptFunction* function = FindScriptFunction(number)) {
        status = RunScriptFunction(*function, static_cast<const ValueRecord*>(args), result,
                                   resultText, messageBuffer);
    } else {
        // An unknown number gets the text of a string the module does not carry: empty.
        LoadStringA(moduleState.instance, IDS_UNKNOWN_FUNCTION, messageBuffer, kMessageBufferBytes);
        SetTextResult(result, messageBuffer);
    }
    return callback(status, hostTag, hostContext, result);
}
