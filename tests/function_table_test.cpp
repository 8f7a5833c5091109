// Enumeration of the function table.
#include "host/function_table.h"
#include "module_support.h"

namespace grox::test {
namespace {

// Asks the module's entry point for row `index` of the function table, written into `entry`; the
// tests below take 1 as a row given and 0 as a row past the end.
int32_t Enumerate(uint32_t index, FunctionEntry* entry) {
    return ZELExtender2(0, 0, 0, ZEL_ENUMERATE, RecordingCallback, 0, 0, entry, index, nullptr);
}

struct ExpectedEntry {
    const char* name;
    uint64_t parameterTypes;
    int32_t parameterCount;
};

// The rows in the order enumeration gives them, so index i is checked against kExpected[i]; every
// name is in lower case.
constexpr ExpectedEntry kExpected[] = {
    {"grox_getlasterror", 0x0, 0}, {"grox_extenderinfo", 0x0, 1}, {"grox_add", 0x11, 2},
    {"grox_subtract", 0x11, 2},    {"grox_multiply", 0x11, 2},    {"grox_divide", 0x11, 2},
    {"grox_setoptions", 0x1100000, 7}, {"grox_decimal", 0x0, 1},  {"grox_thousands", 0x0, 1},
};

TEST(FunctionTable, EnumeratesNineLowerCasedEntriesTwice) {
    // Two passes: a second enumeration must give the same rows as the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < 9; ++i) {
            FunctionEntry entry;
            // The 0xEE fill shows any byte the call leaves unwritten; the loop below needs it to
            // prove nothing is written after the name's terminator.
            std::memset(&entry, 0xEE, sizeof entry);
            ASSERT_EQ(Enumerate(i, &entry), 1);
            EXPECT_EQ(entry.id, static_cast<int32_t>(i));
            EXPECT_EQ(entry.kind, 2);
            EXPECT_EQ(entry.parameterTypes, kExpected[i].parameterTypes);
            EXPECT_EQ(entry.parameterCount, kExpected[i].parameterCount);
            EXPECT_STREQ(entry.name, kExpected[i].name);
            EXPECT_EQ(entry.nameLength, std::strlen(kExpected[i].name));
            // bytes after the terminator are the host's
            size_t after = std::strlen(kExpected[i].name) + 1;
            for (size_t k = after; k < sizeof entry.name; ++k) {
                EXPECT_EQ(static_cast<unsigned char>(entry.name[k]), 0xEE);
            }
        }
    }
}

TEST(FunctionTable, EndAndBeyondLeaveTheRecordAlone) {
    // Indices from the count up to the largest uint32_t must answer 0, and the 0x5A fill shows
    // that no byte of the record was written.
    for (uint32_t index : {9u, 10u, 1000u, 0xFFFFFFFFu}) {
        FunctionEntry entry;
        std::memset(&entry, 0x5A, sizeof entry);
        EXPECT_EQ(Enumerate(index, &entry), 0) << index;
        for (size_t k = 0; k < sizeof entry; ++k) {
            EXPECT_EQ(reinterpret_cast<unsigned char*>(&entry)[k], 0x5A);
        }
    }
}

TEST(FunctionTable, EveryNumberedRowHasAHandler) {
    ASSERT_EQ(ScriptFunctionCount(), 9);
    for (int32_t number = 0; number < ScriptFunctionCount(); ++number) {
        const ScriptFunction* function = FindScriptFunction(number);
        ASSERT_NE(function, nullptr) << number;
        EXPECT_NE(function->handler, nullptr) << number;
    }
    // Numbers outside 0 to 8, above or below, find no function.
    EXPECT_EQ(FindScriptFunction(9), nullptr);
    EXPECT_EQ(FindScriptFunction(-1), nullptr);
}

TEST(FunctionTable, NullRecordStillAnswers) {
    // With no record to fill, the answer still says whether the row exists.
    EXPECT_EQ(Enumerate(3, nullptr), 1);
    EXPECT_EQ(Enumerate(9, nullptr), 0);
}

}  // namespace
}  // namespace grox::test
