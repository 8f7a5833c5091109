// The finisher held to the rules of a finished number, written out here step by step on
// strings as the rules are stated (leading zeros, the decimal character, rounding half up
// on the magnitude from the text's end, padding or trimming, grouping, the sign), with no
// length limit: on random raw results of every kind and format, and on the edges by name.
#include <algorithm>
#include <random>
#include <string>

#include "engine/capacities.h"
#include "engine/finish.h"
#include "engine_support.h"

namespace grox::test {
namespace {

// Removes the text's leading "0"s, never its last character.
void DropLeadingZeros(std::string& text) {
    size_t zeros = 0;
    while (zeros + 1 < text.size() && text[zeros] == '0') ++zeros;
    text.erase(0, zeros);
}

// Rounds half up at the text's last character, a digit, and removes it: a carry of 5 runs
// from the end to the front, past the decimal character, and may add a leading "1"; a
// decimal character left at the end goes too.
void RoundLastDigit(std::string& text, char decimalChar) {
    int carry = 5;
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == decimalChar) continue;
        const int value = text[i] - '0' + carry;
        text[i] = static_cast<char>('0' + value % 10);
        carry = value >= 10 ? 1 : 0;
    }
    if (carry == 1) text.insert(text.begin(), '1');
    text.pop_back();
    if (!text.empty() && text.back() == decimalChar) text.pop_back();
}

// Inserts the thousands character into the integer part, every character of which counts
// as a digit place.
void GroupThousands(std::string& text, const NumberFormat& format) {
    const size_t integerEnd = std::min(text.find(format.decimalChar), text.size());
    std::string reversed;  // the grouped integer part, from its end
    for (size_t i = integerEnd, placed = 0; i-- > 0;) {
        reversed.push_back(text[i]);
        if (++placed % 3 == 0 && i > 0) reversed.push_back(format.thousandsChar);
    }
    text = std::string(reversed.rbegin(), reversed.rend()) + text.substr(integerEnd);
}

struct Raw {
    std::string digits;
    int32_t scale;
    bool negative, quotient, inexact;
};

// The finished text by the rules, step by step; "TOO LONG" past kTextLimit characters.
std::string ByTheRules(const Raw& raw, const NumberFormat& format) {
    std::string text = raw.digits;
    if (!raw.quotient) {
        DropLeadingZeros(text);
        if (text.empty()) text = "0";
    }
    if (text.size() < static_cast<size_t>(raw.scale)) text.insert(0, static_cast<size_t>(raw.scale) - text.size(), '0');
    const size_t integerEnd = text.size() - static_cast<size_t>(raw.scale);
    text = text.substr(0, integerEnd) + format.decimalChar + text.substr(integerEnd);
    if (raw.quotient) DropLeadingZeros(text);
    if (text.front() == format.decimalChar) text.insert(text.begin(), '0');
    if (format.Fixed()) {
        if (format.fixedPlaces > raw.scale) text.append(static_cast<size_t>(format.fixedPlaces - raw.scale), '0');
        if (format.fixedPlaces < raw.scale) {
            text.resize(text.size() - static_cast<size_t>(raw.scale - format.fixedPlaces - 1));
            RoundLastDigit(text, format.decimalChar);
        }
    } else {
        if (raw.quotient) RoundLastDigit(text, format.decimalChar);
        if (raw.scale > 1 && !(raw.quotient && raw.inexact)) {
            while (!text.empty() && text.back() == '0') text.pop_back();
        }
    }
    if (!text.empty() && text.back() == format.decimalChar) text.pop_back();
    if (format.groupThousands) GroupThousands(text, format);
    if (text.empty()) text = "0";
    if (raw.negative) text.insert(text.begin(), '-');
    return text.size() > static_cast<size_t>(kTextLimit) ? "TOO LONG" : text;
}

std::string Finished(const Raw& raw, const NumberFormat& format) {
    char out[kRegisterBytes];
    const RawResult result{raw.digits.c_str(), static_cast<int32_t>(raw.digits.size()), raw.scale,
                           raw.negative,       raw.quotient,                            raw.inexact};
    return FinishResult(result, format, out) == Condition::None ? out : "TOO LONG";
}

NumberFormat Format(int32_t fixedPlaces, bool groupThousands = false) {
    NumberFormat format = FloatingFormat();
    format.fixedPlaces = fixedPlaces;
    format.groupThousands = groupThousands;
    return format;
}

TEST(Finish, FollowsTheRulesOnRandomRawResults) {
    // Digits drawn mostly from those that decide: nines carry, fives and fours are the
    // ties and their neighbours, zeros lead and trail.
    std::mt19937 random(31);
    const std::string biased = "0009995540123456789";
    const std::string separators[] = {".,", ",.", ". ", ",'"};
    for (int trial = 0; trial < 200000; ++trial) {
        const int32_t length = trial % 100 == 0 ? 2030 + static_cast<int32_t>(random() % 30)
                                                : static_cast<int32_t>(random() % 40);
        Raw raw{std::string(static_cast<size_t>(length), '0'), 0, random() % 2 == 0, random() % 3 == 0, false};
        const char run = biased[random() % biased.size()];
        for (char& digit : raw.digits) digit = random() % 3 == 0 ? run : biased[random() % biased.size()];
        raw.scale = static_cast<int32_t>(random() % (static_cast<uint32_t>(length) + 4));
        if (raw.quotient) raw.scale = std::max(raw.scale, 1);
        raw.inexact = raw.quotient && random() % 2 == 0;
        NumberFormat format = Format(random() % 2 == 0 ? kFloating : static_cast<int32_t>(random() % 9),
                                     random() % 3 == 0);
        const std::string& pair = separators[random() % 4];
        format.decimalChar = pair[0];
        format.thousandsChar = pair[1];
        ASSERT_EQ(Finished(raw, format), ByTheRules(raw, format))
            << raw.digits << " scale " << raw.scale << (raw.negative ? " negative" : "")
            << (raw.quotient ? " quotient" : "") << (raw.inexact ? " inexact" : "") << " places " << format.fixedPlaces
            << (format.groupThousands ? " grouped" : "");
    }
}

struct Row {
    const char* name;
    Raw raw;
    NumberFormat format;
    const char* text;
};

TEST(Finish, Edges) {
    const Row rows[] = {
        // Ties round half up on the magnitude: away from zero for either sign.
        {"tie up", {"1005", 3, false, false, false}, Format(2), "1.01"},
        {"negative tie away from zero", {"1005", 3, true, false, false}, Format(2), "-1.01"},
        {"below the tie", {"1004", 3, true, false, false}, Format(2), "-1.00"},
        {"quotient tie", {"0125", 3, false, true, true}, Format(kFloating), "0.13"},
        {"negative quotient tie", {"0125", 3, true, true, true}, Format(kFloating), "-0.13"},
        {"negative zero", {"0001", 3, true, false, false}, Format(2), "-0.00"},
        {"negative zero, no places", {"0001", 3, true, false, false}, Format(0), "-0"},
        // The carry runs across the point and can add a leading digit.
        {"9.995 to 10.00", {"9995", 3, false, false, false}, Format(2), "10.00"},
        {"9.995 to 10", {"9995", 3, false, false, false}, Format(0), "10"},
        {"carry adds a digit", {"9999995", 1, true, false, false}, Format(0), "-1000000"},
        {"carry from the guard digit", {"09995", 1, false, true, false}, Format(kFloating), "1000"},
        {"carry into the point's zero", {"0095", 2, false, true, false}, Format(kFloating), "1"},
        {"carry kept by an inexact quotient", {"01995", 3, false, true, true}, Format(kFloating), "2.00"},
        {"raise without a carry", {"012345", 3, false, true, true}, Format(kFloating), "12.35"},
        // Grouping over the digits a carry leaves.
        {"grouping with a carry", {"999999995", 3, false, false, false}, Format(2, true), "1,000,000.00"},
        {"grouping gains a group", {"9995", 1, true, false, false}, Format(0, true), "-1,000"},
        {"grouping without a carry", {"1234567891", 3, true, false, false}, Format(kFloating, true), "-1,234,567.891"},
        {"three digits, no separator", {"123", 0, false, false, false}, Format(kFloating, true), "123"},
        // Fixed places padded, and a raw result shorter than its scale.
        {"padding", {"15", 1, false, false, false}, Format(4), "1.5000"},
        {"padding a short raw result", {"5", 3, true, false, false}, Format(5), "-0.00500"},
        {"implied zeros", {"5", 3, false, false, false}, Format(kFloating), "0.005"},
        {"implied zeros rounded", {"5", 3, false, false, false}, Format(2), "0.01"},
        {"implied zeros trimmed", {"50", 4, false, false, false}, Format(kFloating), "0.005"},
        {"empty", {"", 0, false, false, false}, Format(kFloating), "0"},
        {"empty, fixed", {"", 2, false, false, false}, Format(3), "0.000"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Finished(row.raw, row.format), row.text) << row.name;
        EXPECT_EQ(ByTheRules(row.raw, row.format), row.text) << row.name << " (the rules as written here)";
    }
}

TEST(Finish, RefusesWhatACarryMakesTooLong) {
    // kTextLimit - 1 nines and a rounding five: the carry's "1" makes kTextLimit digits,
    // which fit; one nine more, or a sign, does not.
    const std::string nines(static_cast<size_t>(kTextLimit - 1), '9');
    EXPECT_EQ(Finished({nines + "5", 1, false, false, false}, Format(0)), "1" + std::string(nines.size(), '0'));
    EXPECT_EQ(Finished({nines + "5", 1, true, false, false}, Format(0)), "TOO LONG");
    EXPECT_EQ(Finished({nines + "95", 1, false, false, false}, Format(0)), "TOO LONG");
    // Grouped: 1535 digits and their 511 separators are kTextLimit characters, and a carry
    // out of 1534 nines makes 1535 digits.
    const std::string groupedNines(1534, '9');
    EXPECT_EQ(Finished({groupedNines + "5", 1, false, true, false}, Format(kFloating, true)).size(),
              static_cast<size_t>(kTextLimit));
    EXPECT_EQ(Finished({groupedNines + "95", 1, false, true, false}, Format(kFloating, true)), "TOO LONG");
}

}  // namespace
}  // namespace grox::test
