// The shipped library, loaded as a host loads it and called through its export only,
// against the GMP oracle.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "oracle_run.h"

namespace grox::test {
namespace {

class ShippedModule : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(GROX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        extender_ = reinterpret_cast<ZELExtender2Function>(dlsym(library_, "ZELExtender2"));
        ASSERT_NE(extender_, nullptr);
        ASSERT_EQ(InitialiseThrough(extender_), 9);
    }
    void TearDown() override {
        if (extender_ != nullptr) TerminateThrough(extender_);
        if (library_ != nullptr) dlclose(library_);
    }
    void* library_ = nullptr;
    ZELExtender2Function extender_ = nullptr;
};

TEST_F(ShippedModule, AgreesWithTheOracleThroughItsExport) {
    ZELExtender2Function extender = extender_;
    RunAgainstOracle(extender, 20261215, 20000, [extender](uint64_t, int32_t number, const std::string& a, const std::string& b) {
        return AnswerThrough(extender, number, a, b);
    });
}

}  // namespace
}  // namespace grox::test
