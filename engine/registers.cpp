/*
 * Defines the shared work-area pointer and the helpers that grow a register's text with a repeated
 * character at either end. Any growth past kTextLimit is refused with 0, leaving the register
 * unchanged.
 */
#include <cassert>
#include <cstring>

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
    // The check is written as length > kTextLimit - n so that length + n is never computed when it
    // could overflow.
    if (n < 0 || length > kTextLimit - n) return 0;
    // The source and destination overlap, so memmove is used.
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

// Pads the shorter register with leading zeros to the longer one's length; for lengths 5 and 3,
// register b gets two zeros.
void RegPadLeft(int32_t a, int32_t b) {
    int32_t difference = RegLength(a) - RegLength(b);
    if (difference > 0) RegPrependN(b, '0', difference);
    if (difference < 0) RegPrependN(a, '0', -difference);
}

}  // namespace grox
