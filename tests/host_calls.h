// Calling the module through ZELExtender2 as a host does: argument records, and a callback
// that records what it saw. Needs nothing of the module but its export.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/function_numbers.h"
#include "zel_extender.h"

namespace grox::test {

inline ValueRecord IntegerArgument(int32_t value) {
    ValueRecord record{};
    record.integerValue = value;
    return record;
}

inline ValueRecord TextArgument(const char* text) {
    ValueRecord record{};
    record.text = const_cast<char*>(text);
    return record;
}

// What one call of ZELExtender2 did, as the host's callback saw it.
struct Outcome {
    int32_t returned = 0;
    int callbacks = 0;
    int32_t status = 0;
    int32_t hostTag = 0;
    intptr_t hostContext = 0;
    ValueRecord result{};
    std::string text;  // copied inside the callback, for a text result
};

inline int32_t RecordingCallback(int32_t status, int32_t hostTag, intptr_t hostContext,
                                 ValueRecord* result) {
    auto* outcome = reinterpret_cast<Outcome*>(hostContext);
    ++outcome->callbacks;
    outcome->status = status;
    outcome->hostTag = hostTag;
    outcome->hostContext = hostContext;
    outcome->result = *result;
    if (result->valueType == ZEL_VALUE_STRING && result->text != nullptr) {
        outcome->text = result->text;
    }
    return 77;
}

// Script function `number` of the module whose export is `extender`.
inline Outcome CallThrough(ZELExtender2Function extender, int32_t number, std::vector<ValueRecord> args = {}) {
    Outcome outcome;
    ValueRecord result{};
    result.integerValue = -12345;
    result.text = nullptr;
    outcome.returned = extender(0, 0, 5, number, RecordingCallback, reinterpret_cast<intptr_t>(&outcome), 0,
                                args.empty() ? nullptr : args.data(), 0, &result);
    return outcome;
}

inline int32_t InitialiseThrough(ZELExtender2Function extender) {
    char failure[32] = "";
    return extender(0, 0, 0, ZEL_INITIALISE, RecordingCallback, 0, 0, failure, 0, nullptr);
}

inline int32_t TerminateThrough(ZELExtender2Function extender) {
    return extender(0, 0, 0, ZEL_TERMINATE, RecordingCallback, 0, 0, nullptr, 0, nullptr);
}

inline void SetOptionsThrough(ZELExtender2Function extender, int32_t fixed, int32_t divisionDigits,
                              int32_t places, int32_t group, int32_t own, const char* decimal,
                              const char* thousands) {
    CallThrough(extender, kSetOptions,
                {IntegerArgument(fixed), IntegerArgument(divisionDigits), IntegerArgument(places),
                 IntegerArgument(group), IntegerArgument(own), TextArgument(decimal), TextArgument(thousands)});
}

inline const char* const kIllegalOperation = "234: GroxMath - Illegal Operation";

}  // namespace grox::test
