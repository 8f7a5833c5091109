/*
 * Divides through limbs: the dividend (a's digits plus `zeros` unwritten zeros) and the divisor
 * are packed into limbs, DivideLimbs divides them, and the quotient is written back into q as
 * digits, with the work area's inexact marking a nonzero remainder.
 */
#include "engine/divide.h"

#include <algorithm>
#include <cassert>

#include "engine/digits.h"
#include "engine/limb_divide.h"
#include "engine/limbs.h"
#include "engine/work_area.h"

namespace grox {

Condition DivideMagnitudes(int32_t a, int32_t zeros, int32_t b, int32_t q, int32_t leastDigits, Instructions way) {
    assert(q != a && q != b);
    assert(leastDigits >= 0 && leastDigits <= kRegisterCapacity);
    Limb dividend[kMaxLimbs];
    Limb divisor[kMaxLimbs];
    Limb quotient[kMaxLimbs];
    const int32_t dividendDigits = RegLength(a) + zeros;
    int32_t countU = DigitsToLimbs(RegText(a), RegLength(a), zeros, dividend);
    int32_t countV = DigitsToLimbs(RegText(b), RegLength(b), 0, divisor);
    // A zero divisor packs to no limbs, and q stays as it was.
    if (countV == 0) return Condition::DivisionByZero;
    int32_t countQ = 0;
    // With fewer dividend limbs than divisor limbs the quotient is zero, and the remainder is the
    // dividend itself.
    if (countU < countV) {
        workArea->inexact = countU > 0;
    } else {
        workArea->inexact = DivideLimbs(dividend, countU, divisor, countV, quotient, way);
        countQ = countU - countV + 1;
        // The top limb may be zero: the first step's estimate often is.
        if (quotient[countQ - 1] == 0) --countQ;
    }
    // With countQ 0, the width is just leastDigits.
    const int32_t width = std::max(leastDigits, std::min(countQ * kLimbDigits, dividendDigits));
    // A limb quotient takes the baseline writer on every way (WriterWay).
    LimbsToDigits(quotient, countQ, RegText(q), width, WriterWay(WrittenResult::LimbQuotient, way));
    RegSetLength(q, width);
    return Condition::None;
}

}  // namespace grox
