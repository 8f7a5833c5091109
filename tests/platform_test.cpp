// What only the real platform answers, under the module's objects as they ship: the
// processor's instructions, the locale's separators as the environment names them, and
// movable global memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/system_separators.h"
#include "platform/global_memory.h"
#include "platform/processor.h"

namespace grox::test {
namespace {

// Sets LC_ALL while one lives.
class EnvironmentLocale {
public:
    explicit EnvironmentLocale(const char* name) {
        const char* previous = std::getenv("LC_ALL");
        hadPrevious_ = previous != nullptr;
        if (hadPrevious_) previous_ = previous;
        setenv("LC_ALL", name, 1);
    }
    ~EnvironmentLocale() {
        if (hadPrevious_) {
            setenv("LC_ALL", previous_.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    EnvironmentLocale(const EnvironmentLocale&) = delete;
    EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

private:
    bool hadPrevious_ = false;
    std::string previous_;
};

// The C locale's decimal point is "." and it has no thousands separator, which leaves that
// character as it was.
TEST(SystemSeparators, TheCLocaleGivesItsPointOnly) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        EnvironmentLocale locale(name);
        char decimal = '@';
        char thousands = '#';
        ReadSystemSeparators(&decimal, &thousands);
        EXPECT_EQ(decimal, '.') << name;
        EXPECT_EQ(thousands, '#') << name;
    }
}

// The processor's answer against the flags the kernel lists for the first processor, in
// the kernel's own names.
TEST(Processor, HasAvx512AsTheKernelListsItsFlags) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
    }
    ASSERT_EQ(line.rfind("flags", 0), 0u) << "/proc/cpuinfo lists no flags";
    std::istringstream words(line.substr(line.find(':') + 1));
    std::string flags = " ";
    for (std::string word; words >> word;) flags += word + " ";
    bool all = true;
    for (const char* flag : {"avx512f", "avx512bw", "avx512vl", "avx512vbmi", "avx512_vbmi2", "avx512ifma", "bmi1", "bmi2", "popcnt"}) {
        all = all && flags.find(std::string(" ") + flag + " ") != std::string::npos;
    }
    EXPECT_EQ(ProcessorHasAvx512(), all);
}

TEST(GlobalMemory, AHandleLocksToItsBlock) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(handle, nullptr);
    auto* block = static_cast<char*>(GlobalLock(handle));
    ASSERT_NE(block, nullptr);
    EXPECT_NE(static_cast<void*>(block), handle);
    block[63] = 'x';
    EXPECT_EQ(GlobalLock(handle), block);
    EXPECT_EQ(GlobalUnlock(handle), 1);  // still locked once
    EXPECT_EQ(GlobalUnlock(handle), 0);
    EXPECT_EQ(GlobalFree(handle), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

}  // namespace
}  // namespace grox::test
