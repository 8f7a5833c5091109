// The engine on its own: a work area of the tests' own and the settings as a value, so
// that engine tests link without the host.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/settings.h"
#include "engine/wide.h"
#include "engine/work_area.h"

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

// The value of a string of at most kWideDigits digits.
inline Wide ValueOf(const std::string& digits) {
    Wide value = 0;
    for (char digit : digits) value = value * 10 + static_cast<unsigned>(digit - '0');
    return value;
}

// The initial settings' format: floating, 9 quotient digits, "." and ",", no grouping.
inline NumberFormat FloatingFormat() { return NumberFormat{'.', ',', false, kFloating, 9}; }

}  // namespace grox::test
