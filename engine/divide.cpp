#include "engine/divide.h"

#include <cassert>

#include "engine/limb_divide.h"
#include "engine/limbs.h"
#include "engine/work_area.h"

namespace grox {

Condition DivideMagnitudes(int32_t a, int32_t b, int32_t q) {
    assert(q != a && q != b);
    Limb dividend[kMaxLimbs];
    Limb divisor[kMaxLimbs];
    Limb quotient[kMaxLimbs];
    int32_t length = RegLength(a);
    int32_t countU = DigitsToLimbs(RegText(a), length, dividend);
    int32_t countV = DigitsToLimbs(RegText(b), RegLength(b), divisor);
    if (countV == 0) return Condition::DivisionByZero;
    int32_t countQ = 0;
    if (countU < countV) {
        workArea->inexact = countU > 0;
    } else {
        workArea->inexact = DivideLimbs(dividend, countU, divisor, countV, quotient);
        countQ = countU - countV + 1;
    }
    LimbsToDigits(quotient, countQ, RegText(q), length);
    RegSetLength(q, length);
    return Condition::None;
}

}  // namespace grox
