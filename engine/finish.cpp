#include "engine/finish.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include <emmintrin.h>

#include "engine/swar.h"
#include "engine/capacities.h"

namespace grox {

namespace {

// The finished number, described over the raw digits before any of it is written: the
// integer digits, then the fraction digits kept, numbered together from 0 ("positions").
struct Layout {
    const char* raw;
    int32_t rawLength;
    int32_t scale;
    const NumberFormat* format;
    int32_t integerBegin;     // integer digits are raw[integerBegin, integerEnd) ...
    int32_t integerEnd;
    int32_t integerDigits;    // ... or a single "0" when that range is empty
    int32_t fractionKept;     // fraction digits taken from the raw result
    int32_t fractionPadding;  // zeros written after them (fixed mode)
    int32_t roundAt;          // fraction digit that decides the rounding; -1 for none
    bool trimZeros;           // floating mode: trailing fraction zeros go
    // Set by RoundLastDigit: the kept digits are raised by one unit in their last place
    // when roundUp is set: the digit at carryStop grows by one and every later one becomes
    // "0"; carryStop -1 means all were nines and a leading "1" is added.
    bool roundUp = false;
    int32_t carryStop = 0;
};

// Fraction digit i of the raw result, counted from the decimal point; a raw result shorter
// than its scale has implied zeros in front.
char FractionDigit(const Layout& layout, int32_t i) {
    int32_t index = layout.rawLength - layout.scale + i;
    return index < 0 ? '0' : layout.raw[index];
}

char DigitBeforeRounding(const Layout& layout, int32_t position) {
    if (position < layout.integerDigits) {
        return layout.integerBegin == layout.integerEnd ? '0'
                                                        : layout.raw[layout.integerBegin + position];
    }
    return FractionDigit(layout, position - layout.integerDigits);
}

// The fraction digits left once trailing zeros go: after a rounding up, the raised digit
// is the last that is not zero; otherwise the raw digits decide.
int32_t TrimmedFraction(const Layout& layout) {
    if (layout.roundUp) return std::max(0, layout.carryStop + 1 - layout.integerDigits);
    int32_t fractionDigits = layout.fractionKept;
    while (fractionDigits > 0 && FractionDigit(layout, fractionDigits - 1) == '0') --fractionDigits;
    return fractionDigits;
}

// What becomes of a raw result's fraction, by the format and the kind of result: the
// digits kept, the zeros written after them, whether the fraction digit right after the
// kept ones decides a rounding, and whether trailing zeros go. Both writers take it from
// here, inline: as a call, its result went through memory, some 10 ns a short call.
struct FractionRule {
    int32_t kept;
    int32_t padding;
    bool rounded;
    bool trimZeros;
};

[[gnu::always_inline]] inline FractionRule FractionRuleOf(const RawResult& raw, const NumberFormat& format) {
    assert(raw.scale >= 0);
    if (format.Fixed()) {
        const int32_t places = format.fixedPlaces;
        assert(places >= 0);
        if (places >= raw.scale) return {raw.scale, places - raw.scale, false, false};
        return {places, 0, true, false};
    }
    if (raw.quotient) {
        assert(raw.scale > 0);  // a quotient always carries its guard digit
        return {raw.scale - 1, 0, true, raw.scale > 1 && !raw.inexact};
    }
    return {raw.scale, 0, false, raw.scale > 1};
}

Layout LayOut(const RawResult& rawResult, const NumberFormat& format) {
    // Every field is set below, one by one: a whole-struct clear first would be stored in
    // wide pieces that the narrow reads after it wait on.
    Layout layout;
    layout.raw = rawResult.digits;
    layout.rawLength = rawResult.length;
    layout.scale = rawResult.scale;
    layout.format = &format;
    layout.integerEnd = std::max(0, layout.rawLength - layout.scale);
    // Leading zeros go: a quotient has many.
    layout.integerBegin = swar::LeadingZeros(layout.raw, layout.integerEnd);
    layout.integerDigits = std::max(1, layout.integerEnd - layout.integerBegin);
    const FractionRule rule = FractionRuleOf(rawResult, format);
    layout.fractionKept = rule.kept;
    layout.fractionPadding = rule.padding;
    layout.roundAt = rule.rounded ? rule.kept : -1;
    layout.trimZeros = rule.trimZeros;
    return layout;
}

// Rounds half up at the digit layout.roundAt: a 5 to 9 there raises the kept digits by one
// unit in their last place, carrying through nines and across the decimal point.
void RoundLastDigit(Layout& layout) {
    if (layout.roundAt < 0 || FractionDigit(layout, layout.roundAt) < '5') return;
    layout.roundUp = true;
    int32_t position = layout.integerDigits + layout.fractionKept - 1;
    while (position >= 0 && DigitBeforeRounding(layout, position) == '9') --position;
    layout.carryStop = position;
}

// Whether the rounding ran through nines only, so that the number gains a leading "1".
bool CarriesOut(const Layout& layout) { return layout.roundUp && layout.carryStop < 0; }

// Lays the rounding's raise over the final digits at positions [first, end), written at
// out: the digit at carryStop grows by one and every later one becomes "0".
void LayRaiseOver(const Layout& layout, int32_t first, int32_t end, char* out) {
    if (!layout.roundUp || layout.carryStop >= end) return;
    // Few digits follow the raised one, mostly: a loop beats a call.
    for (int32_t position = std::max(first, layout.carryStop + 1); position < end; ++position) out[position - first] = '0';
    if (layout.carryStop >= first) ++out[layout.carryStop - first];
}

// Writes the final digits at positions [first, first + count) to out: runs of raw digits
// are copied whole, then the rounding's raise and its zeros are laid over them.
void WriteDigits(const Layout& layout, int32_t first, int32_t count, char* out) {
    int32_t end = first + count;
    int32_t integerEnd = std::min(end, layout.integerDigits);
    if (first < integerEnd) {
        if (layout.integerBegin == layout.integerEnd) {
            out[0] = '0';
        } else {
            std::memcpy(out, layout.raw + layout.integerBegin + first, static_cast<size_t>(integerEnd - first));
        }
    }
    for (int32_t position = std::max(first, layout.integerDigits); position < end;) {
        int32_t index = layout.rawLength - layout.scale + (position - layout.integerDigits);
        int32_t run = index < 0 ? std::min(-index, end - position) : end - position;
        if (index < 0) {
            std::memset(out + (position - first), '0', static_cast<size_t>(run));
        } else {
            std::memcpy(out + (position - first), layout.raw + index, static_cast<size_t>(run));
        }
        position += run;
    }
    LayRaiseOver(layout, first, end, out);
}

// Writes the integer digits (and a leading "1" from a carry) to the left of `end`,
// with the thousands character between groups of three when grouping is on. Returns the
// new left end.
int32_t GroupThousands(const Layout& layout, char* text, int32_t end) {
    bool carryOut = CarriesOut(layout);
    int32_t group = layout.format->groupThousands ? 3 : layout.integerDigits + 1;
    for (int32_t remaining = layout.integerDigits + carryOut; remaining > 0;) {
        int32_t run = std::min(group, remaining);
        remaining -= run;
        end -= run;
        if (remaining == 0 && carryOut) {
            text[end] = '1';
            WriteDigits(layout, 0, run - 1, text + end + 1);
        } else {
            WriteDigits(layout, remaining - carryOut, run, text + end);
        }
        if (remaining > 0) text[--end] = layout.format->thousandsChar;
    }
    return end;
}

// The characters of an integer part of `digits` digits, thousands characters included.
int64_t GroupedWidth(int64_t digits, const NumberFormat& format) {
    return digits + (format.groupThousands ? (digits - 1) / 3 : 0);
}

// to[0, n) := from[0, n), without a call for the runs of up to 64 most results have: vectors
// of sixteen bytes, the last of which ends at n and may overlap the one before, cover any n
// from 16; the first and the last eight (or four) bytes, which overlap, any n from 4 to 16.
// Nothing outside either range is read or written. Always inline: called, it would cost a
// short result a tenth of the finisher's instructions.
[[gnu::always_inline]] inline void CopyDigits(char* to, const char* from, int32_t n) {
    if (n > 64) {
        std::memcpy(to, from, static_cast<size_t>(n));
    } else if (n >= 16) {
        auto copySixteen = [&](int32_t k) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
        };
        for (int32_t k = 0; k + 16 < n; k += 16) copySixteen(k);
        copySixteen(n - 16);
    } else if (n >= 8) {
        uint64_t first = swar::Load(from);
        uint64_t last = swar::Load(from + n - 8);
        swar::Store(to, first);
        swar::Store(to + n - 8, last);
    } else if (n >= 4) {
        uint32_t first;
        uint32_t last;
        std::memcpy(&first, from, 4);
        std::memcpy(&last, from + n - 4, 4);
        std::memcpy(to, &first, 4);
        std::memcpy(to + n - 4, &last, 4);
    } else {
        for (int32_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// Writes, left to right in one pass, the finished text of a raw result that is not grouped
// or padded, has all its fraction digits in the raw result and, when its rounding digit
// raises the digits kept, has a last kept digit other than "9", so that the raise is that
// digit's alone: sign, integer digits without their leading zeros, decimal character,
// fraction digits kept less the trailing zeros that go; then the raise. It lays nothing
// out: most results are of this kind, and short. Returns false, writing nothing, for any
// other result and for a text too long, which FinishLaidOut writes or refuses.
bool WriteInOnePass(const RawResult& raw, const NumberFormat& format, char* out) {
    if (format.groupThousands || raw.length < raw.scale) return false;
    const FractionRule rule = FractionRuleOf(raw, format);
    if (rule.padding > 0) return false;
    const int32_t integerEnd = raw.length - raw.scale;
    const int32_t keptEnd = integerEnd + rule.kept;
    const bool raise = rule.rounded && raw.digits[keptEnd] >= '5';
    if (raise && keptEnd > 0 && raw.digits[keptEnd - 1] == '9') return false;
    int32_t fraction = rule.kept;
    // A raised last digit is no "0", so no zeros trail it.
    if (rule.trimZeros && !raise) {
        while (fraction > 0 && raw.digits[integerEnd + fraction - 1] == '0') --fraction;
    }
    const int32_t integerBegin = swar::LeadingZeros(raw.digits, integerEnd);
    const int32_t integerDigits = integerEnd - integerBegin;
    if ((raw.negative ? 1 : 0) + std::max(integerDigits, 1) + (fraction > 0 ? fraction + 1 : 0) > kTextLimit) return false;
    char* end = out;
    if (raw.negative) *end++ = '-';
    if (integerDigits == 0) {
        *end++ = '0';
    } else {
        CopyDigits(end, raw.digits + integerBegin, integerDigits);
        end += integerDigits;
    }
    if (fraction > 0) {
        *end++ = format.decimalChar;
        CopyDigits(end, raw.digits + integerEnd, fraction);
        end += fraction;
    }
    // The last character written is the last digit kept, or the "0" of an integer part
    // that has no digits.
    if (raise) ++end[-1];
    *end = '\0';
    return true;
}

int64_t IntegerWidth(const Layout& layout) {
    return GroupedWidth(layout.integerDigits + (CarriesOut(layout) ? 1 : 0), *layout.format);
}

// FinishResult for every result that WriteInOnePass does not write, from the right. Kept
// out of FinishResult, so that those that it writes do not pay for the registers this
// needs.
[[gnu::noinline]] Condition FinishLaidOut(const RawResult& raw, const NumberFormat& format, char* out) {
    Layout layout = LayOut(raw, format);
    RoundLastDigit(layout);

    int32_t fractionDigits = layout.trimZeros ? TrimmedFraction(layout) : layout.fractionKept;
    int64_t fractionWidth = static_cast<int64_t>(fractionDigits) + layout.fractionPadding;
    int64_t length = (raw.negative ? 1 : 0) + IntegerWidth(layout) + (fractionWidth > 0 ? fractionWidth + 1 : 0);
    if (length > kTextLimit) return Condition::ResultTooLong;
    int32_t end = static_cast<int32_t>(length);
    out[end] = '\0';
    if (layout.fractionPadding > 0) {
        end -= layout.fractionPadding;
        std::memset(out + end, '0', static_cast<size_t>(layout.fractionPadding));
    }
    end -= fractionDigits;
    WriteDigits(layout, layout.integerDigits, fractionDigits, out + end);
    if (fractionWidth > 0) out[--end] = format.decimalChar;
    end = GroupThousands(layout, out, end);
    if (raw.negative) out[--end] = '-';
    assert(end == 0);
    return Condition::None;
}

}  // namespace

int64_t FewestFinishedCharacters(int64_t integerDigits, bool negative, const NumberFormat& format) {
    int64_t fraction = format.LeastPlaces() > 0 ? int64_t{format.LeastPlaces()} + 1 : 0;
    return (negative ? 1 : 0) + GroupedWidth(std::max<int64_t>(integerDigits, 1), format) + fraction;
}

Condition FinishResult(const RawResult& raw, const NumberFormat& format, char* out) {
    assert(out != raw.digits);
    if (WriteInOnePass(raw, format, out)) return Condition::None;
    return FinishLaidOut(raw, format, out);
}

}  // namespace grox
