// The two exports: ZELExtenderQuery, and ZELExtender2, the one dispatcher through which
// the host initialises, enumerates, terminates and calls the script functions.
#include "host/dispatch.h"

#include "engine/work_area.h"
#include "host/function_table.h"
#include "host/settings.h"
#include "host/work_area_memory.h"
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

HINSTANCE moduleInstance = nullptr;
int32_t lastError = 0;

namespace {

constexpr int32_t kInterfaceVersion = 4;
// Every result text is at most kTextLimit characters: one register's worth.
constexpr int kResultBufferBytes = kRegisterBytes;
static_assert(kResultBufferBytes >= kTextLimit + 1, "a finished text and its terminator fit");
constexpr int kMessageBufferBytes = 256;

int32_t AgreeInterfaceVersion(const int32_t* offered, int32_t count) {
    if (offered == nullptr) return -1;
    for (int32_t i = 0; i < count; ++i) {
        if (offered[i] == kInterfaceVersion) return kInterfaceVersion;
    }
    return -1;
}

int32_t Initialise(void* failureBuffer) {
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

// Runs `function` into `result`; returns the callback status. Every condition an engine
// routine raises reaches the host here, as the one general error.
int32_t RunScriptFunction(const ScriptFunction& function, const ValueRecord* args,
                          ValueRecord* result, char* resultBuffer, char* messageBuffer) {
    if (function.integerFunction != nullptr) {
        result->integerValue = function.integerFunction(args);
        result->valueType = ZEL_VALUE_INTEGER;
        return ZEL_STATUS_OK;
    }
    Condition condition = function.textFunction(settings, ArgumentText(args, 0), ArgumentText(args, 1), resultBuffer,
                                                 Kernels::Fitting);
    if (condition == Condition::None) {
        SetTextResult(result, resultBuffer);
        return ZEL_STATUS_OK;
    }
    if (condition == Condition::DivisionByZero) lastError = kDivisionByZeroError;
    LoadStringA(moduleInstance, IDS_ILLEGAL_OPERATION, messageBuffer, kMessageBufferBytes);
    SetTextResult(result, messageBuffer);
    return ZEL_STATUS_ERROR;
}

}  // namespace

}  // namespace grox

using namespace grox;

extern "C" GROX_EXPORT int32_t ZELExtenderQuery(int32_t request, void* data, int32_t count) {
    switch (static_cast<int16_t>(request & 0xFFFF)) {
        case ZEL_QUERY_DISPLAY_NAME:
            if (data != nullptr && count > 0) {
                char name[kMessageBufferBytes] = "";
                LoadStringA(moduleInstance, IDS_DISPLAY_NAME, name, sizeof name);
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
    if (number != 0) lastError = 0;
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
    char resultBuffer[kResultBufferBytes];
    char messageBuffer[kMessageBufferBytes];
    messageBuffer[0] = '\0';
    int32_t status = ZEL_STATUS_ERROR;
    if (const ScriptFunction* function = FindScriptFunction(number)) {
        status = RunScriptFunction(*function, static_cast<const ValueRecord*>(args), result,
                                   resultBuffer, messageBuffer);
    } else {
        // An unknown number gets the text of a string the module does not carry: empty.
        LoadStringA(moduleInstance, IDS_UNKNOWN_FUNCTION, messageBuffer, kMessageBufferBytes);
        SetTextResult(result, messageBuffer);
    }
    return callback(status, hostTag, hostContext, result);
}
