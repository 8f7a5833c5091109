// Calling the module the way a host does, for tests that link the module statically.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/prepare.h"
#include "engine/work_area.h"
#include "host/dispatch.h"
#include "host/function_table.h"
#include "host/settings.h"
#include "platform/locale_info.h"
#include "platform/test_seams.h"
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

inline Outcome Call(int32_t number, std::vector<ValueRecord> args = {}) {
    Outcome outcome;
    ValueRecord result{};
    result.integerValue = -12345;
    result.text = nullptr;
    outcome.returned = ZELExtender2(0, 0, 5, number, RecordingCallback,
                                    reinterpret_cast<intptr_t>(&outcome), 0,
                                    args.empty() ? nullptr : args.data(), 0, &result);
    return outcome;
}

inline int32_t Initialise() {
    char failure[32] = "";
    return ZELExtender2(0, 0, 0, ZEL_INITIALISE, RecordingCallback, 0, 0, failure, 0, nullptr);
}

inline int32_t Terminate() {
    return ZELExtender2(0, 0, 0, ZEL_TERMINATE, RecordingCallback, 0, 0, nullptr, 0, nullptr);
}

// The text an arithmetic function gives, or "ERROR: " and the module's message.
inline std::string Arithmetic(int32_t number, const char* a, const char* b) {
    Outcome outcome = Call(number, {TextArgument(a), TextArgument(b)});
    return outcome.status == ZEL_STATUS_OK ? outcome.text : "ERROR: " + outcome.text;
}

inline int32_t IntegerCall(int32_t number, std::vector<ValueRecord> args) {
    return Call(number, std::move(args)).result.integerValue;
}

inline void SetOptions(int32_t fixed, int32_t divisionDigits, int32_t places, int32_t group,
                       int32_t own, const char* decimal, const char* thousands) {
    Call(6, {IntegerArgument(fixed), IntegerArgument(divisionDigits), IntegerArgument(places),
             IntegerArgument(group), IntegerArgument(own), TextArgument(decimal),
             TextArgument(thousands)});
}

constexpr int32_t kGetLastError = 0, kExtenderInfo = 1, kAdd = 2, kSubtract = 3, kMultiply = 4,
                  kDivide = 5, kSetOptions = 6, kDecimal = 7, kThousands = 8;
inline const char* const kIllegalOperation = "234: GroxMath - Illegal Operation";

// Each test starts from a freshly loaded module: settings at their initial values, no
// work area, lastError 0, the platform answering for itself.
class FreshModule : public ::testing::Test {
protected:
    void SetUp() override {
        Terminate();
        settings = Settings{};
        lastError = 0;
        SeamFailAllocations(0);
        SeamUseSystemLocale();
    }
};

// What arithmetic function `number` gives on kernel family `kernels`, its driver called
// with the module's settings as the dispatcher calls it: the condition, and the text when
// there is none.
struct EngineOutcome {
    Condition condition = Condition::None;
    std::string text;
};

inline EngineOutcome OnKernels(Kernels kernels, int32_t number, const char* a, const char* b) {
    char output[kRegisterBytes];
    Condition condition = FindScriptFunction(number)->textFunction(settings, a, b, output, kernels);
    return {condition, condition == Condition::None ? output : ""};
}

// Whether arithmetic function `number` runs (a, b) on the word kernels when the host calls
// it with the module's current settings: asks preparation itself. Leaves the registers
// and fields as preparation does.
inline bool RunsInWords(int32_t number, const char* a, const char* b) {
    NumberFormat format;
    if (ResolveSettings(settings, &format) != Condition::None) return false;
    PreparedOperands prepared{};
    auto operation = static_cast<Operation>(number - kAdd);
    return PrepareOperands(operation, format, a, b, Kernels::Fitting, &prepared) == Condition::None &&
           prepared.inWords;
}

// A fresh module, initialised.
class InitialisedModule : public FreshModule {
protected:
    void SetUp() override {
        FreshModule::SetUp();
        ASSERT_EQ(Initialise(), 9);
    }
};

}  // namespace grox::test
