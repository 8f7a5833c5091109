// Division of a two-word number by a one-word divisor that stays the same over many
// divisions ("division by invariant integers using multiplication", Möller and Granlund,
// 2011): the divisor, shifted until its top bit is set, and a reciprocal of it are worked
// out once; each division then costs two multiplications and at most two corrections, in
// place of a hardware division.
//
// With d = 10^18: DivideWide(3, 5, Reciprocal(d)) gives the quotient and remainder of
// 3 * 2^64 + 5 by d, {55, 340232221128654853}.
#pragma once
#include <cassert>
#include <cstdint>

#include "engine/wide.h"

namespace grox {

struct Reciprocal {
    uint64_t divisor;     // the divisor as given, nonzero
    int shift;            // leading zero bits of the divisor
    uint64_t normalized;  // divisor << shift, its top bit set
    uint64_t inverse;     // floor((2^128 - 1) / normalized) - 2^64

    constexpr explicit Reciprocal(uint64_t d)
        : divisor(d),
          shift(__builtin_clzll(d)),
          normalized(d << __builtin_clzll(d)),
          inverse(Low(Join(~(d << __builtin_clzll(d)), ~uint64_t{0}) / (d << __builtin_clzll(d)))) {}
};

struct QuotientAndRemainder {
    uint64_t quotient;
    uint64_t remainder;
};

// (high * 2^64 + low) / r.divisor and its remainder. Precondition: high < r.divisor, so
// that the quotient fits one word.
inline QuotientAndRemainder DivideWide(uint64_t high, uint64_t low, const Reciprocal& r) {
    assert(high < r.divisor);
    // The dividend shifted as the divisor was; its top word stays under the divisor's.
    uint64_t n1 = r.shift == 0 ? high : (high << r.shift) | (low >> (64 - r.shift));
    uint64_t n0 = low << r.shift;
    // The quotient estimate from the top word and the reciprocal is one too large about
    // half the time, and rarely one too small; one comparison each way settles it (Möller
    // and Granlund, algorithm 4), the first without a branch, as it cannot be predicted.
    Wide estimate = Wide{r.inverse} * n1 + Join(n1 + 1, n0);
    uint64_t quotient = High(estimate);
    uint64_t remainder = n0 - quotient * r.normalized;
    uint64_t tooLarge = remainder > Low(estimate) ? ~uint64_t{0} : 0;
    quotient += tooLarge;
    remainder += tooLarge & r.normalized;
    if (remainder >= r.normalized) [[unlikely]] {
        ++quotient;
        remainder -= r.normalized;
    }
    return {quotient, remainder >> r.shift};
}

}  // namespace grox
