#include "engine/add_subtract.h"

#include <cassert>
#include <cstring>

#include "engine/swar.h"
#include "engine/work_area.h"

namespace grox {

namespace {
// Whether adding two n-digit strings ends with a carry, read from the left: the first
// column whose digits do not sum to 9 decides.
bool SumCarriesOut(const char* x, const char* y, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        int sum = (x[i] - '0') + (y[i] - '0');
        if (sum != 9) return sum > 9;
    }
    return false;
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
    return std::memcmp(textX, textY, static_cast<size_t>(lengthX)) >= 0;
}

void AddMagnitudes(int32_t a, int32_t b, int32_t r) {
    assert(r != a && r != b);
    RegPadLeft(a, b);
    int32_t n = RegLength(a);
    const char* x = RegText(a);
    const char* y = RegText(b);
    int32_t carryOut = SumCarriesOut(x, y, n) ? 1 : 0;
    RegSetLength(r, n + carryOut);
    char* sum = RegText(r);
    uint64_t carry = 0;
    int32_t i = n - 1;
    for (; i >= 7; i -= 8) {
        uint64_t columns = swar::AddColumns(swar::Columns(x + i - 7), swar::Columns(y + i - 7), &carry);
        swar::StoreColumns(sum + i - 7 + carryOut, columns);
    }
    for (; i >= 0; --i) {
        int v = (x[i] - '0') + (y[i] - '0') + static_cast<int>(carry);
        carry = v >= 10;
        sum[i + carryOut] = static_cast<char>('0' + v - (carry ? 10 : 0));
    }
    if (carryOut) sum[0] = '1';
}

bool SubtractMagnitudes(int32_t a, int32_t b, int32_t r) {
    assert(r != a && r != b);
    RegPadLeft(a, b);
    int32_t n = RegLength(a);
    bool exchanged = n > 0 && !NotLess(a, b);
    const char* larger = RegText(exchanged ? b : a);
    const char* smaller = RegText(exchanged ? a : b);
    RegSetLength(r, n);
    char* difference = RegText(r);
    uint64_t borrow = 0;
    int32_t i = n - 1;
    for (; i >= 7; i -= 8) {
        uint64_t columns = swar::SubtractColumns(swar::Columns(larger + i - 7), swar::Columns(smaller + i - 7), &borrow);
        swar::StoreColumns(difference + i - 7, columns);
    }
    for (; i >= 0; --i) {
        int v = (larger[i] - '0') - (smaller[i] - '0') - static_cast<int>(borrow);
        borrow = v < 0;
        difference[i] = static_cast<char>('0' + v + (borrow ? 10 : 0));
    }
    return exchanged;
}

}  // namespace grox
