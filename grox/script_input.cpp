/*
 * Hands out a script's lines one at a time, from a file read in blocks or from a text given whole.
 * Fill brings in more input. Decode settles the encoding from a byte order mark at the start and
 * turns UTF-16 into UTF-8. Next cuts lines out of the decoded text at each newline. Problems are
 * kept in stop_ rather than thrown: once it is set, Next returns false and StopMessage words the
 * reason.
 */
#include "script_input.h"

#include <cstdio>

#include "text.h"

namespace grox::command_line {

namespace {

// How much one read asks for: small enough that the block and the lines taken from it stay
// in the processor's first-level cache.
constexpr size_t kBlockBytes = 16 * 1024;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

std::string Hexadecimal(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

}  // namespace

ScriptLines::ScriptLines(std::string source, InputFile& file, std::int64_t linesBefore)
    : source_(std::move(source)), file_(&file), number_(linesBefore) {}

ScriptLines::ScriptLines(std::string source, std::string_view text, std::int64_t linesBefore)
    : source_(std::move(source)), unread_(text), number_(linesBefore) {}

bool ScriptLines::Next(std::string* line) {
    line->clear();
    if (stop_ != Stop::None) return false;
    ++number_;
    for (;;) {
        size_t newline = text_.find('\n', position_);
        size_t end = newline == std::string::npos ? text_.size() : newline;
        // One byte more than the limit, for a "\r" before the line end.
        if (line->size() + (end - position_) > kLineLimit + 1) {
            stop_ = Stop::TooLong;
            return false;
        }
        line->append(text_, position_, end - position_);
        position_ = newline == std::string::npos ? text_.size() : newline + 1;
        // Fill is tried only when no newline was found. A last line without a newline is still
        // returned at the end of input, but an empty remainder is not a line.
        if (newline != std::string::npos || (!Fill() && stop_ == Stop::End && !line->empty())) {
            if (!line->empty() && line->back() == '\r') line->pop_back();
            // A line of kLineLimit + 1 bytes passes the check above only when it ended in "\r";
            // once that is removed, the limit holds.
            if (line->size() <= kLineLimit) return true;
            stop_ = Stop::TooLong;
            return false;
        }
        if (stop_ == Stop::End) --number_;  // no line was there
        if (stop_ != Stop::None) return false;
    }
}

bool ScriptLines::Fill() {
    text_.erase(0, position_);
    position_ = 0;
    // An invalid UTF-16 unit stops reading only here, after the text decoded before it has been
    // handed out.
    if (invalidAhead_) {
        stop_ = Stop::InvalidUtf16;
        return false;
    }
    if (inputEnded_) {
        stop_ = Stop::End;
        return false;
    }
    if (file_ == nullptr) {
        // A text source is taken whole in one Fill; the next Fill reports the end.
        raw_.append(unread_);
        inputEnded_ = true;
        Decode();
        return true;
    }
    // UTF-8 is read straight into the text, anything else decoded into it.
    std::string& block = encoding_ == Encoding::Utf8 ? text_ : raw_;
    size_t before = block.size();
    block.resize(before + kBlockBytes);
    std::ptrdiff_t count = file_->Read(block.data() + before, kBlockBytes, &reason_);
    // The block is cut back to what was read; a failed read keeps nothing, and Read has left its
    // reason in reason_.
    block.resize(before + static_cast<size_t>(count > 0 ? count : 0));
    if (count < 0) {
        stop_ = Stop::ReadFailed;
        return false;
    }
    // A read of zero bytes marks the end, which the next Fill reports.
    inputEnded_ = count == 0;
    if (encoding_ != Encoding::Utf8) Decode();
    return true;
}

void ScriptLines::Decode() {
    if (encoding_ == Encoding::Unknown) {
        if (raw_.size() < kUtf8ByteOrderMark.size() && !inputEnded_) return;  // the mark may be incomplete
        std::string_view start = raw_;
        if (start.starts_with(kUtf8ByteOrderMark)) {
            encoding_ = Encoding::Utf8;
            raw_.erase(0, kUtf8ByteOrderMark.size());
        } else if (start.starts_with(kUtf16LittleEndianMark) || start.starts_with(kUtf16BigEndianMark)) {
            encoding_ = start.starts_with(kUtf16LittleEndianMark) ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
            raw_.erase(0, kUtf16LittleEndianMark.size());
        } else {
            // Without a mark the input is taken as UTF-8, and no bytes are removed.
            encoding_ = Encoding::Utf8;
        }
    }
    if (encoding_ != Encoding::Utf8) return DecodeUtf16();
    text_.append(raw_);
    raw_.clear();
}

// Whole code units are decoded; an odd byte, or a high surrogate whose pair may be in the
// next block, waits for it.
void ScriptLines::DecodeUtf16() {
    const bool littleEndian = encoding_ == Encoding::Utf16LittleEndian;
    // Byte pairs become code units in the detected order: bytes 0x41 0x00 give 0x0041
    // little-endian and 0x4100 big-endian. An odd last byte stays in raw_.
    std::u16string units(raw_.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        auto first = static_cast<unsigned char>(raw_[2 * i]);
        auto second = static_cast<unsigned char>(raw_[2 * i + 1]);
        units[i] = static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
    }
    size_t whole = units.size();
    if (!inputEnded_ && whole > 0 && units[whole - 1] >= 0xD800 && units[whole - 1] <= 0xDBFF) --whole;
    size_t converted = AppendUtf8FromUtf16(std::u16string_view(units).substr(0, whole), &text_);
    // Fewer units converted than offered means an unpaired surrogate; the unit is named in
    // hexadecimal, and the stop waits for the next Fill.
    if (converted < whole) {
        invalidAhead_ = true;
        reason_ = "the surrogate " + Hexadecimal(units[converted]) + " is not half of a pair";
    } else if (inputEnded_ && raw_.size() % 2 != 0) {
        invalidAhead_ = true;
        reason_ = "the input ends in the middle of a character (its length is an odd number of bytes)";
    }
    raw_.erase(0, 2 * whole);
}

std::string ScriptLines::StopMessage() const {
    // number_ is the line where Next stopped; a failed read names only the source.
    std::string where = source_ + ":" + std::to_string(number_) + ": error: ";
    std::string rest = "; the rest of " + source_ + " is not read";
    switch (stop_) {
        case Stop::ReadFailed: return "grox: cannot read " + Printable(source_) + ": " + reason_;
        case Stop::TooLong:
            return where + "the line is longer than " + std::to_string(kLineLimit) + " bytes, the most grox reads" + rest;
        case Stop::InvalidUtf16: return where + "invalid UTF-16: " + reason_ + rest;
        case Stop::None:
        case Stop::End: break;
    }
    return "";
}

}  // namespace grox::command_line
