// Calling the module the way a host does, for tests that link the module's objects with the
// fake platform, and reaching inside it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/drivers.h"
#include "engine/prepare.h"
#include "engine/work_area.h"
#include "host/module_state.h"
#include "fakes/fake_platform.h"
#include "host_calls.h"

namespace grox::test {

inline Outcome Call(int32_t number, std::vector<ValueRecord> args = {}) {
    return CallThrough(ZELExtender2, number, std::move(args));
}

inline int32_t Initialise() { return InitialiseThrough(ZELExtender2); }

inline int32_t Terminate() { return TerminateThrough(ZELExtender2); }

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
    SetOptionsThrough(ZELExtender2, fixed, divisionDigits, places, group, own, decimal, thousands);
}

// Each test starts from a freshly loaded module: settings at their initial values, no
// work area, lastError 0, allocations and locks succeeding, the locale answering as the C
// locale and the processor unpinned: the engine's way is what the host finds at
// initialisation, the processor's widest unless GROX_TEST_WAY=baseline (tests/CMakeLists.txt
// runs the module tests both ways).
class FreshModule : public ::testing::Test {
protected:
    void SetUp() override {
        Terminate();
        moduleState.settings = Settings{};
        moduleState.lastError = 0;
        moduleState.instructions = Instructions::Baseline;
        fake::UnpinProcessor();
        fake::FailAllocations(0);
        fake::FailLocks(0);
        fake::UseCLocale();
    }
};

// What arithmetic function `number` gives on kernel family `kernels`, its driver called
// with the module's settings and way as the dispatcher calls it: the condition, and the text
// when there is none.
struct EngineOutcome {
    Condition condition = Condition::None;
    std::string text;
};

inline EngineOutcome OnKernels(Kernels kernels, int32_t number, const char* a, const char* b) {
    using Driver = Condition (*)(const Settings&, const char*, const char*, char*, Kernels, Instructions);
    constexpr Driver kDrivers[] = {DoAdd, DoSubtract, DoMultiply, DoDivide};
    char output[kRegisterBytes];
    Condition condition = kDrivers[number - kAdd](moduleState.settings, a, b, output, kernels, moduleState.instructions);
    return {condition, condition == Condition::None ? output : ""};
}

// Whether arithmetic function `number` runs (a, b) on the word kernels when the host calls
// it with the module's current settings: asks preparation itself. Leaves the registers
// and fields as preparation does.
inline bool RunsInWords(int32_t number, const char* a, const char* b) {
    NumberFormat format;
    if (ResolveSettings(moduleState.settings, &format) != Condition::None) return false;
    PreparedOperands prepared{};
    auto operation = static_cast<Operation>(number - kAdd);
    return PrepareOperands(operation, format, a, b, Kernels::Fitting, moduleState.instructions, &prepared) ==
               Condition::None &&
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
