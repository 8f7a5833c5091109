// The engine on its own: a work area of the tests' own, the settings as a value and the way
// as a parameter, so that engine tests link without the host (but for the platform's answer
// to which ways this processor runs).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/processor.h"
#include "engine/settings.h"
#include "engine/wide.h"
#include "engine/work_area.h"
#include "platform/processor.h"

namespace grox::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&area_, 0x5A, sizeof area_);  // nothing may rely on a clean block
        workArea = &area_;
    }
    void TearDown() override { workArea = nullptr; }

    static void Put(int32_t r, const std::string& text) {
        ASSERT_LE(text.size(), static_cast<size_t>(kRegisterCapacity));
        std::memcpy(RegText(r), text.data(), text.size());
        RegSetLength(r, static_cast<int32_t>(text.size()));
    }
    static std::string Text(int32_t r) {
        EXPECT_EQ(static_cast<size_t>(RegLength(r)), std::strlen(RegText(r)));
        return std::string(RegText(r), static_cast<size_t>(RegLength(r)));
    }

private:
    static inline WorkArea area_;
};

// Whether this processor runs `way`, as the platform answers the host.
inline bool ProcessorRuns(Instructions way) { return way == Instructions::Baseline || ProcessorHasAvx512(); }

// The widest way this processor runs.
inline Instructions WidestWay() { return ProcessorRuns(Instructions::Avx512) ? Instructions::Avx512 : Instructions::Baseline; }

// Every way, for tests that run each.
inline constexpr Instructions kEveryWay[] = {Instructions::Baseline, Instructions::Avx512};

inline const char* WayName(Instructions way) { return way == Instructions::Baseline ? "Baseline" : "Avx512"; }

// A parameterised test's name for its way.
inline std::string WayParameterName(const ::testing::TestParamInfo<Instructions>& info) { return WayName(info.param); }

// The message of a test skipped on a way this processor lacks.
inline std::string LackedWay(Instructions way) { return std::string("this processor does not run the ") + WayName(way) + " way"; }

// An engine test run once on each way (GetParam()), skipped with a message on a way this
// processor lacks.
class EachWay : public EngineTest, public ::testing::WithParamInterface<Instructions> {
protected:
    void SetUp() override {
        if (!ProcessorRuns(GetParam())) GTEST_SKIP() << LackedWay(GetParam());
        EngineTest::SetUp();
    }
};

// The value of a string of at most kWideDigits digits.
inline Wide ValueOf(const std::string& digits) {
    Wide value = 0;
    for (char digit : digits) value = value * 10 + static_cast<unsigned>(digit - '0');
    return value;
}

// The digits of value, without leading zeros ("0" for zero).
inline std::string Digits(Wide value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The digits of a word result at the width the word kernels write it: 16, 32 or 38.
inline std::string Padded(const std::string& digits) {
    size_t width = digits.size() <= 16 ? 16 : digits.size() <= 32 ? 32 : 38;
    return std::string(width - digits.size(), '0') + digits;
}

// The initial settings' format: floating, 9 quotient digits, "." and ",", no grouping.
inline NumberFormat FloatingFormat() { return NumberFormat{'.', ',', false, kFloating, 9}; }

}  // namespace grox::test
