#include <cassert>
#include <cstring>

#include "engine/settings.h"
#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

WorkArea* workArea = nullptr;

namespace {
void CheckRegister([[maybe_unused]] int32_t r) {
    assert(workArea != nullptr && r >= 0 && r < kRegisterCount);
}
}  // namespace

char RegLast(int32_t r) {
    CheckRegister(r);
    int32_t n = RegLength(r);
    return n > 0 ? RegText(r)[n - 1] : '\0';
}

int32_t RegSet(int32_t r, const char* text) {
    CheckRegister(r);
    size_t n = strnlen(text, kRegisterBytes);
    if (n > static_cast<size_t>(kRegisterCapacity)) return -1;
    std::memcpy(RegText(r), text, n);
    RegSetLength(r, static_cast<int32_t>(n));
    return static_cast<int32_t>(n);
}

void RegCopy(int32_t dst, int32_t src) {
    CheckRegister(dst);
    CheckRegister(src);
    std::memcpy(RegText(dst), RegText(src), static_cast<size_t>(RegLength(src)) + 1);
    workArea->lengths[dst] = RegLength(src);
}

int32_t RegConcat(int32_t dst, int32_t src) {
    CheckRegister(dst);
    CheckRegister(src);
    int32_t n = RegLength(dst);
    int32_t m = RegLength(src);
    if (n + m > kJoinLimit) return 0;
    std::memcpy(RegText(dst) + n, RegText(src), static_cast<size_t>(m));
    RegSetLength(dst, n + m);
    return 1;
}

int32_t RegAppend(int32_t r, char ch) { return RegAppendN(r, ch, 1); }

int32_t RegDropLast(int32_t r) { return RegLength(r) > 0 ? RegDropLastN(r, 1) : 0; }

int32_t RegDropLastN(int32_t r, int32_t n) {
    CheckRegister(r);
    if (n < 0 || RegLength(r) < n) return 0;
    RegSetLength(r, RegLength(r) - n);
    return 1;
}

int32_t RegPrepend(int32_t r, char ch) { return RegPrependN(r, ch, 1); }

int32_t RegPrependN(int32_t r, char ch, int32_t n) {
    CheckRegister(r);
    int32_t length = RegLength(r);
    if (n < 0 || length > kTextLimit - n) return 0;
    std::memmove(RegText(r) + n, RegText(r), static_cast<size_t>(length));
    std::memset(RegText(r), ch, static_cast<size_t>(n));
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

int32_t RegDropFirst(int32_t r) { return RegLength(r) > 0 ? RegDropFirstN(r, 1) : 0; }

int32_t RegDropFirstN(int32_t r, int32_t n) {
    CheckRegister(r);
    int32_t length = RegLength(r);
    if (n < 0 || length < n) return 0;
    std::memmove(RegText(r), RegText(r) + n, static_cast<size_t>(length - n));
    RegSetLength(r, length - n);
    return 1;
}

int32_t RegTakeSign(int32_t r) {
    if (RegLength(r) == 0 || RegText(r)[0] != '-') return 0;
    return RegDropFirst(r);
}

int32_t RegClean(int32_t src, int32_t dst) {
    CheckRegister(src);
    CheckRegister(dst);
    const char* in = RegText(src);
    char* out = RegText(dst);
    const int32_t length = RegLength(src);
    const char decimal = settings.decimalChar;
    int32_t kept = 0;
    // Every character is stored at the next free place, which only a kept one takes; the
    // place never passes the one being read, so src may be dst. Blocks of eight number
    // characters, the bulk of a number, move whole; other blocks character by character.
    for (int32_t i = 0; i < length;) {
        int32_t blockEnd = i + 8 < length ? i + 8 : length;
        if (blockEnd == i + 8 && kept + 8 <= kTextLimit && swar::AllNumberChars(swar::Load(in + i), decimal)) {
            swar::Store(out + kept, swar::Load(in + i));
            i += 8;
            kept += 8;
            continue;
        }
        for (; i < blockEnd; ++i) {
            char ch = in[i];
            out[kept < kTextLimit ? kept : kTextLimit] = ch;
            kept += IsNumberCharWith(ch, decimal);
        }
    }
    RegSetLength(dst, kept < kTextLimit ? kept : kTextLimit);
    return kept;
}

void RegPadLeft(int32_t a, int32_t b) {
    int32_t difference = RegLength(a) - RegLength(b);
    if (difference > 0) RegPrependN(b, '0', difference);
    if (difference < 0) RegPrependN(a, '0', -difference);
}

int32_t IsNumberChar(char ch) { return IsNumberCharWith(ch, settings.decimalChar); }

}  // namespace grox
