// What only a Windows loader can answer about groxmath.dll: its exports by ordinal, its
// string table and version resource read through the module, and the system locale's
// separators as GetLocaleInfoA gives them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "zel_extender.h"

namespace {

// Each test loads groxmath.dll by name through the loader's search path and frees it afterwards,
// so no module state carries over between tests.
class WindowsModule : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA("groxmath.dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }
    HMODULE module_ = nullptr;
};

TEST_F(WindowsModule, ExportsByNameAndOrdinal) {
    FARPROC extender = GetProcAddress(module_, "ZELExtender2");
    FARPROC query = GetProcAddress(module_, "ZELExtenderQuery");
    ASSERT_NE(extender, nullptr);
    ASSERT_NE(query, nullptr);
    // MAKEINTRESOURCEA puts the number in the low word, which makes GetProcAddress look up an
    // ordinal instead of a name. Ordinals 1 and 2 must be the same functions as the named exports,
    // and ordinal 3 must not exist.
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(1)), extender);
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(2)), query);
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(3)), nullptr);
    auto queryFunction = reinterpret_cast<ZELExtenderQueryFunction>(reinterpret_cast<void*>(query));
    char name[64] = "";
    // The query fills the buffer with the display name and returns 44002, the same number the
    // version resource carries.
    EXPECT_EQ(queryFunction(ZEL_QUERY_DISPLAY_NAME, name, sizeof name), 44002);
    EXPECT_STREQ(name, "VIRUZIZ Extender");
}

TEST_F(WindowsModule, StringTable) {
    char text[256] = "unchanged";
    // LoadStringA returns the length without the terminator: "234: GroxMath - Illegal Operation"
    // has 33 characters. A missing id such as 901 gives 0.
    EXPECT_EQ(LoadStringA(module_, 234, text, sizeof text), 33);
    EXPECT_STREQ(text, "234: GroxMath - Illegal Operation");
    EXPECT_GT(LoadStringA(module_, 1000, text, sizeof text), 0);
    EXPECT_STREQ(text, "VIRUZIZ Extender");
    EXPECT_EQ(LoadStringA(module_, 901, text, sizeof text), 0);
}

// Reads a named value from the 040904E4 string block, that is language 0x0409 with code page 1252,
// matching the translation checked below. Returns "" when the value is absent or empty.
std::string VersionString(const std::vector<char>& block, const char* name) {
    void* value = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || length == 0) return "";
    return static_cast<const char*>(value);
}

TEST_F(WindowsModule, VersionResource) {
    char path[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(module_, path, MAX_PATH), 0u);
    DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The version's major part sits in the high word: 44002 << 16 gives 2883715072, with minor and
    // the rest zero.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(44002) << 16);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(44002) << 16);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // Translations are pairs of WORDs, so at least four bytes means at least one language and
    // code-page pair.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    EXPECT_EQ(VersionString(block, "FileVersion"), "44002");
    EXPECT_EQ(VersionString(block, "ProductVersion"), "44002");
    EXPECT_EQ(VersionString(block, "Comments"), "Arbitrary precision arithmetic");
}

// The context carries a std::string pointer, and the callback copies a string result into it or
// clears it.
int32_t KeepText(int32_t, int32_t, intptr_t context, ValueRecord* result) {
    *reinterpret_cast<std::string*>(context) = result->valueType == ZEL_VALUE_STRING ? result->text : "";
    return 0;
}

TEST_F(WindowsModule, LocaleSeparatorsThroughTheSystem) {
    auto extender = reinterpret_cast<ZELExtender2Function>(reinterpret_cast<void*>(GetProcAddress(module_, "ZELExtender2")));
    char failure[32] = "";
    ASSERT_EQ(extender(0, 0, 0, ZEL_INITIALISE, KeepText, 0, 0, failure, 0, nullptr), 9);
    // grox_SetOptions(0, 9, 0, 1, 0, "", ""): grouping on, separators from the locale.
    ValueRecord options[7] = {};
    // Grouping is on and the fifth value 0 makes SetOptions read both separators from the system
    // locale.
    int32_t integers[] = {0, 9, 0, 1, 0};
    for (int i = 0; i < 5; ++i) options[i].integerValue = integers[i];
    options[5].text = const_cast<char*>("");
    options[6].text = const_cast<char*>("");
    std::string text;
    ValueRecord result{};
    extender(0, 0, 0, 6, KeepText, reinterpret_cast<intptr_t>(&text), 0, options, 0, &result);

    char decimal[8] = "";
    char thousands[8] = "";
    // The count includes the terminator, so 2 requires one-byte separators, the only kind the
    // module takes from a locale.
    ASSERT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SDECIMAL, decimal, sizeof decimal), 2);
    ASSERT_EQ(GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_STHOUSAND, thousands, sizeof thousands), 2);
    ValueRecord operands[2] = {};
    // With ',' and '.', a is "1234567,5" and the expected text is "1.234.567,5". There is no
    // padding, because fixed decimals are off.
    std::string a = std::string("1234567") + decimal + "5";
    operands[0].text = a.data();
    operands[1].text = const_cast<char*>("0");
    extender(0, 0, 0, 2, KeepText, reinterpret_cast<intptr_t>(&text), 0, operands, 0, &result);
    EXPECT_EQ(text, std::string("1") + thousands + "234" + thousands + "567" + decimal + "5");
    extender(0, 0, 0, ZEL_TERMINATE, KeepText, 0, 0, nullptr, 0, nullptr);
}

}  // namespace
