/*
 * Steers two platform calls for tests. SeamGlobalAlloc fails while a countdown lasts, then calls
 * GlobalAlloc. SeamGetLocaleInfoA answers from the texts SeamSetLocale stored, until
 * SeamUseSystemLocale hands queries back to GetLocaleInfoA.
 */
#define GROX_PLATFORM_IMPLEMENTATION
#include "platform/test_seams.h"

#include <cstring>

#include "platform/global_memory.h"
#include "platform/locale_info.h"

namespace {
int allocationsToFail = 0;
bool localeOverridden = false;
const char* localeDecimal = nullptr;
const char* localeThousands = nullptr;

// Follows GetLocaleInfoA's rules: the size with its terminator when bufferSize is 0, and 0 when
// the text does not fit; "," yields 2, the one-byte answer the separator reader accepts.
int AnswerLocale(const char* value, LPSTR buffer, int bufferSize) {
    if (value == nullptr) return 0;
    int needed = static_cast<int>(std::strlen(value)) + 1;
    if (bufferSize == 0) return needed;
    if (needed > bufferSize) return 0;
    std::memcpy(buffer, value, static_cast<size_t>(needed));
    return needed;
}
}  // namespace

void SeamFailAllocations(int count) { allocationsToFail = count; }

void SeamSetLocale(const char* decimal, const char* thousands) {
    localeOverridden = true;
    // Only the pointers are kept, so the texts must outlive the queries that follow.
    localeDecimal = decimal;
    localeThousands = thousands;
}

void SeamUseSystemLocale() { localeOverridden = false; }

HGLOBAL SeamGlobalAlloc(UINT flags, SIZE_T bytes) {
    if (allocationsToFail > 0) {
        --allocationsToFail;
        return nullptr;
    }
    return GlobalAlloc(flags, bytes);
}

int SeamGetLocaleInfoA(LCID locale, LCTYPE item, LPSTR buffer, int bufferSize) {
    if (!localeOverridden) return GetLocaleInfoA(locale, item, buffer, bufferSize);
    return AnswerLocale(item == LOCALE_SDECIMAL ? localeDecimal : localeThousands, buffer,
                        bufferSize);
}
