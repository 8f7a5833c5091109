#include "engine/finish.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>

#include <emmintrin.h>

#include "engine/swar.h"
#include "engine/capacities.h"

namespace grox {

namespace {

// What becomes of a raw result's fraction, by the format and the kind of result: the
// digits kept, the zeros written after them, the fraction digit that decides a rounding
// (-1 for none) and whether trailing zeros go.
struct FractionRule {
    int32_t kept;
    int32_t padding;
    int32_t roundAt;
    bool trimZeros;
};

[[gnu::always_inline]] inline FractionRule FractionRuleOf(const RawResult& raw, const NumberFormat& format) {
    assert(raw.scale >= 0);
    if (format.Fixed()) {
        const int32_t places = format.fixedPlaces;
        assert(places >= 0);
        if (places >= raw.scale) return {raw.scale, places - raw.scale, -1, false};
        return {places, 0, places, false};
    }
    if (raw.quotient) {
        assert(raw.scale > 0);  // a quotient always carries its guard digit
        return {raw.scale - 1, 0, raw.scale - 1, raw.scale > 1 && !raw.inexact};
    }
    return {raw.scale, 0, -1, raw.scale > 1};
}

// The finished number, decided over the raw digits before any of it is written: the
// integer digits, then the fraction digits kept, numbered together from 0 ("positions").
struct Layout {
    const char* raw;
    int32_t fractionBegin;    // raw index of fraction digit 0; implied zeros before index 0
    int32_t integerBegin;     // integer digits are raw[integerBegin, integerEnd) ...
    int32_t integerEnd;
    int32_t integerDigits;    // ... or a single "0" when that range is empty
    int32_t fractionKept;     // fraction digits taken from the raw result
    int32_t fractionDigits;   // of those, the ones written: trailing zeros may go
    int32_t fractionPadding;  // zeros written after them (fixed mode)
    // Where the rounding raises the kept digits by one unit in their last place: the digit
    // at position raisedAt grows by one and every later one, a nine, becomes "0"; -1 means
    // all were nines and a leading "1" is added; kNotRaised, after every position, that the
    // digits stay as they are.
    int32_t raisedAt;
    int32_t integerWidth;     // characters of the integer part: a leading "1", separators
    int64_t length;           // characters of the finished text, its terminator aside
};

constexpr int32_t kNotRaised = INT32_MAX;

// Fraction digit i of the raw result, counted from the decimal point.
char FractionDigit(const Layout& layout, int32_t i) {
    const int32_t index = layout.fractionBegin + i;
    return index < 0 ? '0' : layout.raw[index];
}

char DigitBeforeRounding(const Layout& layout, int32_t position) {
    if (position < layout.integerDigits) {
        return layout.integerBegin == layout.integerEnd ? '0' : layout.raw[layout.integerBegin + position];
    }
    return FractionDigit(layout, position - layout.integerDigits);
}

// The one rounding: half up on the magnitude at fraction digit roundAt (-1 for none), the
// sign added after it, so that negative values round half away from zero. A 5 to 9 there
// raises the kept digits by one unit in their last place, carrying through nines and
// across the decimal point: 9.995 to two places is 10.00. Returns raisedAt.
[[gnu::always_inline]] inline int32_t RoundHalfUp(const Layout& layout, int32_t roundAt) {
    if (roundAt < 0 || FractionDigit(layout, roundAt) < '5') return kNotRaised;
    int32_t position = layout.integerDigits + layout.fractionKept - 1;
    while (position >= 0 && DigitBeforeRounding(layout, position) == '9') --position;
    return position;
}

// The fraction digits left once trailing zeros go: after a rounding up, the raised digit
// is the last that is not zero; otherwise the raw digits decide.
[[gnu::always_inline]] inline int32_t TrimmedFraction(const Layout& layout) {
    if (layout.raisedAt != kNotRaised) return std::max(0, layout.raisedAt + 1 - layout.integerDigits);
    int32_t fractionDigits = layout.fractionKept;
    while (fractionDigits > 0 && FractionDigit(layout, fractionDigits - 1) == '0') --fractionDigits;
    return fractionDigits;
}

// The characters of an integer part of `digits` digits, thousands characters included.
int64_t GroupedWidth(int64_t digits, const NumberFormat& format) {
    return digits + (format.groupThousands ? (digits - 1) / 3 : 0);
}

[[gnu::always_inline]] inline Layout LayOut(const RawResult& raw, const NumberFormat& format) {
    Layout layout;
    layout.raw = raw.digits;
    layout.fractionBegin = raw.length - raw.scale;
    layout.integerEnd = std::max(0, layout.fractionBegin);
    // Leading zeros go: a quotient has many.
    layout.integerBegin = swar::LeadingZeros(layout.raw, layout.integerEnd);
    layout.integerDigits = std::max(1, layout.integerEnd - layout.integerBegin);
    const FractionRule rule = FractionRuleOf(raw, format);
    layout.fractionKept = rule.kept;
    layout.fractionPadding = rule.padding;
    layout.raisedAt = RoundHalfUp(layout, rule.roundAt);
    layout.fractionDigits = rule.trimZeros ? TrimmedFraction(layout) : rule.kept;
    layout.integerWidth = static_cast<int32_t>(GroupedWidth(layout.integerDigits + (layout.raisedAt < 0 ? 1 : 0), format));
    const int64_t fractionWidth = int64_t{layout.fractionDigits} + layout.fractionPadding;
    layout.length = (raw.negative ? 1 : 0) + layout.integerWidth + (fractionWidth > 0 ? fractionWidth + 1 : 0);
    return layout;
}

// to[0, n) := from[0, n), without a call for the runs of up to 64 most results have: vectors
// of sixteen bytes, the last of which ends at n and may overlap the one before, cover any n
// from 16; the first and the last eight (or four) bytes, which overlap, any n from 4 to 16.
// Nothing outside either range is read or written.
[[gnu::always_inline]] inline void CopyRun(char* to, const char* from, int32_t n) {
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

// The `count` characters at the right end of text[0, width) spread over all of it in groups
// of three from the right, `separator` between them; width = count + (count - 1) / 3. Each
// group moves left, or stays, and the groups move from the left, so none is overwritten
// before it has moved.
void SpreadIntoGroups(char* text, int32_t count, int32_t width, char separator) {
    const char* from = text + width - count;
    for (int32_t group = (count - 1) % 3 + 1;; group = 3) {
        for (int32_t i = 0; i < group; ++i) text[i] = from[i];
        text += group;
        from += group;
        if (text == from) return;
        *text++ = separator;
    }
}

// Lays the rounding's raise over the digits written at positions [0, end): the digit at
// raisedAt grows by one and every later one, a nine, becomes "0"; raisedAt -1 puts a "1"
// before them all. Position p is at digits[p] for p < integerDigits, else at
// fraction[p - integerDigits].
void LayRaiseOver(int32_t raisedAt, int32_t end, int32_t integerDigits, char* digits, char* fraction) {
    auto at = [&](int32_t position) -> char& {
        return position < integerDigits ? digits[position] : fraction[position - integerDigits];
    };
    for (int32_t position = end - 1; position > raisedAt; --position) at(position) = '0';
    if (raisedAt >= 0) {
        ++at(raisedAt);
    } else {
        digits[-1] = '1';
    }
}

// out[0, layout.length] := the finished text of the layout, terminated: the sign, the
// integer digits at the right end of their part, the decimal character, the fraction digits
// and their padding; then the rounding's raise is laid over the digits, and the integer
// digits spread into groups.
[[gnu::always_inline]] inline void WriteFinished(const Layout& layout, const NumberFormat& format, bool negative, char* out) {
    // Read before the writes to out, which as writes of char could change them.
    const bool groupThousands = format.groupThousands;
    const char decimalChar = format.decimalChar;
    const char thousandsChar = format.thousandsChar;
    if (negative) out[0] = '-';
    char* const integerPart = out + (negative ? 1 : 0);
    // Position 0; a carry's "1" goes before it.
    char* const digits = integerPart + layout.integerWidth - layout.integerDigits;
    if (layout.integerBegin == layout.integerEnd) {
        digits[0] = '0';
    } else {
        CopyRun(digits, layout.raw + layout.integerBegin, layout.integerDigits);
    }
    char* const fraction = integerPart + layout.integerWidth + 1;
    if (layout.fractionDigits + layout.fractionPadding > 0) {
        fraction[-1] = decimalChar;
        char* to = fraction;
        int32_t count = layout.fractionDigits;
        if (layout.fractionBegin < 0) {  // implied zeros, then the raw digits from raw[0]
            const int32_t zeros = std::min(-layout.fractionBegin, count);
            std::memset(to, '0', static_cast<size_t>(zeros));
            to += zeros;
            count -= zeros;
        }
        CopyRun(to, layout.raw + std::max(0, layout.fractionBegin), count);
        if (layout.fractionPadding > 0) {
            std::memset(fraction + layout.fractionDigits, '0', static_cast<size_t>(layout.fractionPadding));
        }
    }
    out[layout.length] = '\0';
    if (layout.raisedAt != kNotRaised) {
        LayRaiseOver(layout.raisedAt, layout.integerDigits + layout.fractionDigits, layout.integerDigits, digits, fraction);
    }
    if (groupThousands) {
        const int32_t count = layout.integerDigits + (layout.raisedAt < 0 ? 1 : 0);
        SpreadIntoGroups(integerPart, count, layout.integerWidth, thousandsChar);
    }
}

// FinishResult's one road, compiled twice: inline in FinishResult for the results that are
// neither grouped nor shorter than their scale, most of them, so that the compiler drops
// the steps those skip; and in LayOutAndWriteAny for every result.
[[gnu::always_inline]] inline Condition LayOutAndWrite(const RawResult& raw, const NumberFormat& format, char* out) {
    const Layout layout = LayOut(raw, format);
    if (layout.length > kTextLimit) return Condition::ResultTooLong;
    WriteFinished(layout, format, raw.negative, out);
    return Condition::None;
}

[[gnu::noinline]] Condition LayOutAndWriteAny(const RawResult& raw, const NumberFormat& format, char* out) {
    return LayOutAndWrite(raw, format, out);
}

}  // namespace

int64_t FewestFinishedCharacters(int64_t integerDigits, bool negative, const NumberFormat& format) {
    int64_t fraction = format.LeastPlaces() > 0 ? int64_t{format.LeastPlaces()} + 1 : 0;
    return (negative ? 1 : 0) + GroupedWidth(std::max<int64_t>(integerDigits, 1), format) + fraction;
}

Condition FinishResult(const RawResult& raw, const NumberFormat& format, char* out) {
    assert(out != raw.digits);
    if (!format.groupThousands && raw.length >= raw.scale) return LayOutAndWrite(raw, format, out);
    return LayOutAndWriteAny(raw, format, out);
}

}  // namespace grox
