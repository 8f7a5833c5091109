/*
 * Edits register texts in place: copies of a character in front or at the end, and leading zeros
 * on the shorter of two registers. Each edit refuses a count that is negative or would pass
 * kTextLimit, changing nothing, and otherwise sets the new length and terminator through
 * RegSetLength.
 */
#include <cassert>
#include <cstring>

#include <emmintrin.h>

#include "engine/work_area.h"

namespace grox {

WorkArea* workArea = nullptr;

namespace {
void CheckRegister([[maybe_unused]] int32_t r) {
    assert(workArea != nullptr && r >= 0 && r < kRegisterCount);
}
}  // namespace

int32_t RegPrependN(int32_t r, char ch, int32_t n) {
    CheckRegister(r);
    int32_t length = RegLength(r);
    // Written as a subtraction so that length + n cannot overflow for a large n.
    if (n < 0 || length > kTextLimit - n) return 0;
    char* text = RegText(r);
    // A short text, the usual one, moves as two vectors with the fill stored first under
    // them, instead of by two library calls: the writes end within 2 * kShortMove bytes.
    constexpr int32_t kShortMove = 32;
    static_assert(kRegisterBytes >= 2 * kShortMove, "a short text's moves stay inside its register");
    if (length <= kShortMove && n <= kShortMove) {
        // Both halves are loaded before any store, so the fill may overwrite them; n ≤ 32 keeps
        // the last store ending by byte 64.
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
        const __m128i fill = _mm_set1_epi8(ch);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text), fill);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + 16), fill);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + n), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(text + n + 16), second);
    } else {
        std::memmove(text + n, text, static_cast<size_t>(length));
        std::memset(text, ch, static_cast<size_t>(n));
    }
    RegSetLength(r, length + n);
    return 1;
}

int32_t RegAppendN(int32_t r, char ch, int32_t n) {
    CheckRegister(r);
    int32_t length = RegLength(r);
    if (n < 0 || length > kTextLimit - n) return 0;
    if (n == 0) return 1;
    std::memset(RegText(r) + length, ch, static_cast<size_t>(n));
    RegSetLength(r, length + n);
    return 1;
}

void RegPadLeft(int32_t a, int32_t b) {
    int32_t difference = RegLength(a) - RegLength(b);
    // With lengths 5 and 3, register b gets two "0"s in front, and both reach length 5.
    if (difference > 0) RegPrependN(b, '0', difference);
    if (difference < 0) RegPrependN(a, '0', -difference);
}

}  // namespace grox
