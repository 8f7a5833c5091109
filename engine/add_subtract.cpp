#include "engine/add_subtract.h"

#include <cassert>
#include <cstring>

#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// The first `count` (1 to 7) digits of text as the lowest bytes of a column word
// (swar::Columns), with zeros above them; reads text[0, 8), which lies inside its register.
uint64_t LeadingColumns(const char* text, int32_t count) {
    unsigned shift = static_cast<unsigned>(8 * (8 - count));
    return (__builtin_bswap64(swar::Load(text)) >> shift) - (swar::kZeros >> shift);
}

// Stores the leading columns of a result, `count` (1 to 7) of them in the lowest bytes of
// `columns` with the final carry's digit above them when `carryDigit`, at the start of out,
// whose next eight characters, from out + count + carryDigit, stand in `following`.
void StoreLeading(char* out, uint64_t columns, int32_t count, int32_t carryDigit, uint64_t following) {
    int32_t written = count + carryDigit;
    uint64_t leading = __builtin_bswap64(columns + swar::kZeros) >> (8 * (8 - written));
    swar::Store(out, written < 8 ? leading | (__builtin_bswap64(following + swar::kZeros) << (8 * written)) : leading);
}

// out[0, n + carryDigit) := the columns of the n-digit strings x and y, combined from the
// right by Combine (swar::AddColumns or swar::SubtractColumns) eight at a time and the
// leading n % 8 as one more word, with the final carry's digit "1" in front when
// `carryDigit`.
template <uint64_t (*Combine)(uint64_t, uint64_t, uint64_t*)>
void CombineColumns(const char* x, const char* y, int32_t n, int32_t carryDigit, char* out) {
    char* columnsOut = out + carryDigit;
    uint64_t carry = 0;
    uint64_t columns = 0;
    int32_t i = n;
    for (; i >= 8; i -= 8) {
        columns = Combine(swar::Columns(x + i - 8), swar::Columns(y + i - 8), &carry);
        swar::StoreColumns(columnsOut + i - 8, columns);
    }
    if (i > 0) {
        StoreLeading(out, Combine(LeadingColumns(x, i), LeadingColumns(y, i), &carry), i, carryDigit, columns);
    } else if (carryDigit) {
        out[0] = '1';
    }
}

// Whether adding two n-digit strings ends with a carry, read from the left: the first
// column whose digits do not sum to 9 decides.
bool SumCarriesOut(const char* x, const char* y, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        int sum = (x[i] - '0') + (y[i] - '0');
        if (sum != 9) return sum > 9;
    }
    return false;
}

// Whether the n-digit string x is less than the n-digit string y: the first differing
// word decides, and most often the first.
bool Less(const char* x, const char* y, int32_t n) {
    if (n >= 8) {
        uint64_t first = __builtin_bswap64(swar::Load(x));
        uint64_t second = __builtin_bswap64(swar::Load(y));
        if (first != second) return first < second;
    }
    return std::memcmp(x, y, static_cast<size_t>(n)) < 0;
}

}  // namespace

int32_t NotLess(int32_t x, int32_t y) {
    const char* textX = RegText(x);
    const char* textY = RegText(y);
    int32_t lengthX = RegLength(x);
    int32_t lengthY = RegLength(y);
    for (; lengthX > lengthY; --lengthX, ++textX) {
        if (*textX != '0') return 1;
    }
    for (; lengthY > lengthX; --lengthY, ++textY) {
        if (*textY != '0') return 0;
    }
    return Less(textX, textY, lengthX) ? 0 : 1;
}

void AddMagnitudes(int32_t a, int32_t b, int32_t r) {
    assert(r != a && r != b);
    RegPadLeft(a, b);
    const int32_t n = RegLength(a);
    const char* x = RegText(a);
    const char* y = RegText(b);
    const int32_t carryOut = SumCarriesOut(x, y, n) ? 1 : 0;
    CombineColumns<swar::AddColumns>(x, y, n, carryOut, RegText(r));
    RegSetLength(r, n + carryOut);
}

bool SubtractMagnitudes(int32_t a, int32_t b, int32_t r) {
    assert(r != a && r != b);
    RegPadLeft(a, b);
    const int32_t n = RegLength(a);
    const bool exchanged = NotLess(a, b) == 0;
    const char* larger = RegText(exchanged ? b : a);
    const char* smaller = RegText(exchanged ? a : b);
    CombineColumns<swar::SubtractColumns>(larger, smaller, n, 0, RegText(r));
    RegSetLength(r, n);
    return exchanged;
}

}  // namespace grox
