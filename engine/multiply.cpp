#include "engine/multiply.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "engine/limbs.h"
#include "engine/settings.h"
#include "engine/work_area.h"

namespace grox {

namespace {

// Low digits of the product that the finished text cannot show.
int32_t InvisibleLowDigits(const char* digits, int32_t width, int32_t scale) {
    if (settings.fixedDecimals) return std::max(0, scale - (settings.decimalPlaces + 1));
    // Floating mode trims trailing zeros while more than one fraction digit is left.
    int32_t zeros = 0;
    while (zeros < width && digits[width - 1 - zeros] == '0') ++zeros;
    return std::max(0, std::min(zeros, scale - 2));
}

int32_t PlaceLongProduct(const Limb* product, int32_t count, int32_t width, int32_t r) {
    char digits[2 * kRegisterCapacity];
    LimbsToDigits(product, count, digits, width);
    int32_t kept = width - InvisibleLowDigits(digits, width, workArea->resultScale);
    int32_t leadingZeros = 0;
    while (leadingZeros < kept && digits[leadingZeros] == '0') ++leadingZeros;
    if (kept - leadingZeros > kRegisterCapacity) return 0;
    int32_t length = std::min(kept, kRegisterCapacity);
    std::memcpy(RegText(r), digits + (kept - length), static_cast<size_t>(length));
    RegSetLength(r, length);
    workArea->resultScale -= width - kept;
    return 1;
}

}  // namespace

int32_t MultiplyByDigit(int32_t src, int32_t dst, int32_t digit, int32_t shift) {
    assert(src != dst);
    int32_t n = RegLength(src);
    if (n + 1 > kRegisterCapacity) return 0;
    int32_t zeros = shift > 0 && n + 1 <= kTextLimit - shift ? shift : 0;
    RegSetLength(dst, n + 1 + zeros);
    const char* in = RegText(src);
    char* out = RegText(dst);
    std::memset(out + n + 1, '0', static_cast<size_t>(zeros));
    int carry = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        int v = digit * (in[i] - '0') + carry;
        out[i + 1] = static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    out[0] = static_cast<char>('0' + carry);
    return 1;
}

int32_t MultiplyMagnitudes(int32_t a, int32_t b, int32_t r) {
    assert(r != a && r != b);
    workArea->fracA += workArea->fracB;
    workArea->fracB = workArea->resultScale = workArea->fracA;
    int32_t lengthA = RegLength(a);
    int32_t lengthB = RegLength(b);
    if (lengthB == 0) return RegSet(r, "0") >= 0;
    int32_t width = lengthA + lengthB;
    // A one-digit factor is one pass of the digit multiplication, which has the same width.
    if (lengthB == 1) {
        return MultiplyByDigit(a, r, RegText(b)[0] - '0', 0);
    }
    if (lengthA == 1) {
        return MultiplyByDigit(b, r, RegText(a)[0] - '0', 0);
    }

    Limb limbsA[kMaxLimbs];
    Limb limbsB[kMaxLimbs];
    Limb product[2 * kMaxLimbs];
    int32_t countA = DigitsToLimbs(RegText(a), lengthA, limbsA);
    int32_t countB = DigitsToLimbs(RegText(b), lengthB, limbsB);
    int32_t count = countA > 0 && countB > 0 ? countA + countB : 0;
    if (count > 0) MultiplyLimbs(limbsA, countA, limbsB, countB, product);
    if (width > kRegisterCapacity) return PlaceLongProduct(product, count, width, r);
    LimbsToDigits(product, count, RegText(r), width);
    RegSetLength(r, width);
    return 1;
}

}  // namespace grox
