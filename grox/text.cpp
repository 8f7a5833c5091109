/*
 * Decodes UTF-8 one character at a time with DecodeAt, treating each byte that starts no valid
 * sequence as a one-byte invalid character, and builds the message helpers on it. TextColumns,
 * Wrapped and ShowWithCaret walk text through DecodeAt and Columns, so terminal columns decide
 * both where lines break and where the caret sits. ShowWithCaret writes control and invalid bytes
 * as \xNN and pads the caret line to match. Printable, ExcerptWithCaret and Quoted reuse it, and
 * CharacterStart keeps their cuts off the middle of a character.
 */
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace grox::command_line {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

bool IsControl(char32_t value) { return value < 0x20 || value == 0x7F; }

// Columns on a terminal: East Asian wide and full-width forms take two, combining marks none.
int Columns(char32_t value) {
    if ((value >= 0x0300 && value <= 0x036F) || (value >= 0x200B && value <= 0x200F)) return 0;
    if ((value >= 0x1100 && value <= 0x115F) || (value >= 0x2E80 && value <= 0xA4CF) ||
        (value >= 0xAC00 && value <= 0xD7A3) || (value >= 0xF900 && value <= 0xFAFF) ||
        (value >= 0xFE30 && value <= 0xFE4F) || (value >= 0xFF00 && value <= 0xFF60) ||
        (value >= 0xFFE0 && value <= 0xFFE6) || (value >= 0x20000 && value <= 0x3FFFD)) {
        return 2;
    }
    return 1;
}

std::string Escaped(unsigned char byte) {
    char escape[8];
    // Example: byte 0x1B gives "\x1B", four characters wide.
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    return escape;
}

}  // namespace

CodePoint DecodeAt(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    CodePoint point{lead, 1, lead < 0x80};
    // C0 and C1 could only start overlong two-byte forms, so they, the continuation bytes 80 to BF
    // and F5 to FF are each taken alone.
    size_t length = lead >= 0xF5 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    // A sequence that would run past the end is its lead byte alone, valid only if ASCII.
    if (length == 1 || at + length > text.size()) return point;
    // Keeps the lead's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four; 0xC3
    // gives 0x03.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return point;
        // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    // Two-byte overlongs were already excluded by the C2 lower bound on the lead.
    bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    // Surrogate halves and values above U+10FFFF fall back to the lone lead byte.
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return point;
    return {value, length, true};
}

void AppendUtf8(char32_t value, std::string* text) {
    auto byte = [&](char32_t bits) { text->push_back(static_cast<char>(bits)); };
    if (value < 0x80) {
        byte(value);
    } else if (value < 0x800) {
        byte(0xC0 | (value >> 6));
        byte(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        byte(0xE0 | (value >> 12));
        byte(0x80 | ((value >> 6) & 0x3F));
        byte(0x80 | (value & 0x3F));
    } else {
        // Four bytes carry 21 bits: three in the lead, six in each continuation byte.
        byte(0xF0 | (value >> 18));
        byte(0x80 | ((value >> 12) & 0x3F));
        byte(0x80 | ((value >> 6) & 0x3F));
        byte(0x80 | (value & 0x3F));
    }
}

size_t AppendUtf8FromUtf16(std::u16string_view units, std::string* text) {
    auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    size_t i = 0;
    while (i < units.size()) {
        char16_t unit = units[i];
        // A low surrogate with no high one before it stops the conversion at its index.
        if (isLow(unit)) break;
        if (!isHigh(unit)) {
            AppendUtf8(unit, text);
            ++i;
            continue;
        }
        // An unpaired high surrogate, including one as the last unit, also stops here, leaving i
        // at it.
        if (i + 1 == units.size() || !isLow(units[i + 1])) break;
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00), text);
        i += 2;
    }
    return i;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // The cast keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string CodePointName(char32_t value) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(value));
    return name;
}

// npos lies past every byte, so only the shown line matters here.
std::string Printable(std::string_view text) { return ShowWithCaret(text, std::string_view::npos).shown; }

namespace {

// The columns `text` takes on a terminal.
size_t TextColumns(std::string_view text) {
    size_t columns = 0;
    for (size_t i = 0; i < text.size();) {
        CodePoint point = DecodeAt(text, i);
        // An invalid byte counts as one column.
        columns += static_cast<size_t>(point.valid ? Columns(point.value) : 1);
        i += point.bytes;
    }
    return columns;
}

}  // namespace

std::string Wrapped(std::string_view line, size_t width, size_t indent) {
    // Leading spaces stay as the first line's indent; an all-space line skips the loop.
    size_t start = std::min(line.find_first_not_of(' '), line.size());
    std::string wrapped;
    std::string current(line.substr(0, start));
    bool hasWord = false;
    auto endLine = [&] {
        // On an all-space line find_last_not_of gives npos, and npos + 1 wraps to 0, emptying it.
        current.erase(current.find_last_not_of(' ') + 1);
        wrapped += current + "\n";
    };
    while (start < line.size()) {
        size_t end = std::min(line.find(' ', start), line.size());
        size_t next = std::min(line.find_first_not_of(' ', end), line.size());
        std::string_view word = line.substr(start, end - start);
        // The first word on a line is placed whatever its width, so an overlong word stays whole.
        if (hasWord && TextColumns(current) + TextColumns(word) > width) {
            endLine();
            current.assign(indent, ' ');
        }
        // The spaces after a word go with it. Example, width 10: "alpha " (6) plus "beta" makes 10
        // and fits; "alpha beta " (11) plus "gamma" makes 16 and breaks.
        current.append(word).append(line.substr(end, next - end));
        hasWord = true;
        start = next;
    }
    endLine();
    return wrapped;
}

CaretLines ShowWithCaret(std::string_view text, size_t at) {
    CaretLines lines;
    bool placed = false;
    for (size_t i = 0; i < text.size();) {
        CodePoint point = DecodeAt(text, i);
        // An `at` inside a multibyte character puts the caret under the next one.
        if (i >= at && !placed) {
            lines.caret += '^';
            placed = true;
        }
        if (point.value == '\t') {
            lines.shown += '\t';
            if (!placed) lines.caret += '\t';
        } else if (!point.valid || IsControl(point.value)) {
            lines.shown += Escaped(static_cast<unsigned char>(text[i]));
            // Four spaces match the four characters of \xNN.
            if (!placed) lines.caret += "    ";
        } else {
            lines.shown.append(text.substr(i, point.bytes));
            if (!placed) lines.caret.append(static_cast<size_t>(Columns(point.value)), ' ');
        }
        i += point.bytes;
    }
    // An `at` at or past the end puts the caret one column past the text.
    if (!placed) lines.caret += '^';
    return lines;
}

std::string DescribeCharacter(char c) {
    if (c == '\0') return "the zero byte";
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || static_cast<unsigned char>(c) >= 0x80) {
        char code[16];
        std::snprintf(code, sizeof code, "byte 0x%02X", static_cast<unsigned char>(c));
        return code;
    }
    return "\"" + std::string(1, c) + "\"";
}

namespace {

// The start of the character that byte `at` belongs to: `at` itself unless it continues
// a valid UTF-8 sequence; the text's length past its end.
size_t CharacterStart(std::string_view text, size_t at) {
    if (at >= text.size()) return text.size();
    // At most three steps back, the most continuation bytes one character has.
    size_t start = at;
    while (start > 0 && at - start < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    CodePoint point = DecodeAt(text, start);
    // Example: for C3 A9 with `at` on A9, the walk reaches C3, which decodes two bytes covering
    // `at`, so C3's index is returned.
    return start != at && point.valid && start + point.bytes > at ? start : at;
}

}  // namespace

CaretLines ExcerptWithCaret(std::string_view text, size_t at) {
    if (text.size() <= kExcerptWhole) return ShowWithCaret(text, at);
    // Example: 200 bytes, at 100: from starts near 40 and to near 120.
    size_t from = at > kExcerptBefore ? CharacterStart(text, at - kExcerptBefore) : 0;
    size_t to = at < text.size() && text.size() - at > kExcerptAfter ? CharacterStart(text, at + kExcerptAfter) : text.size();
    if (from == 0 && to == text.size()) return ShowWithCaret(text, at);
    std::string_view excerpt = text.substr(from, to - from);
    CaretLines lines = ShowWithCaret(excerpt, at < from ? 0 : at - from);
    if (from > 0) {
        lines.shown = "..." + lines.shown;
        // Three spaces keep the caret under its character after the "..." prefix.
        lines.caret = "   " + lines.caret;
    }
    if (to < text.size()) lines.shown += "...";
    return lines;
}

std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 60;
    if (text.size() <= kShown) return "\"" + Printable(text) + "\"";
    // Backing up to a character start keeps the quoted part from ending inside a UTF-8 sequence.
    size_t cut = CharacterStart(text, kShown);
    return "\"" + Printable(text.substr(0, cut)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace grox::command_line
