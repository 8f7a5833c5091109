// A script's lines as grox runs them, from a file, standard input or the text of -e, read a
// block at a time so that what a line costs is bounded by the line: a read error, a line
// past kLineLimit and invalid UTF-16 stop the reading and are told apart from the end.
//
// An input that starts with a UTF-8 byte-order mark is read without it; one that starts with
// a UTF-16 byte-order mark (FF FE or FE FF) is read as UTF-16 of that byte order and given
// as the same text in UTF-8. A line ends at "\n", and a "\r" before it is dropped; the last
// line needs no line end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "system.h"

namespace grox::command_line {

// The longest line grox reads: 4 MiB of UTF-8, its line end not counted. A number text the
// module takes is at most 2046 characters, so a statement of a thousand of them fits, and so
// do long string literals and comments; a longer line is taken for what it almost always is,
// a file that is no script (binary data, /dev/zero), and refused before it is read whole, so
// that reading it costs bounded memory and time.
constexpr size_t kLineLimit = size_t{4} << 20;

class ScriptLines {
public:
    enum class Stop {
        None,          // more lines may follow
        End,           // the input has ended
        ReadFailed,    // the system could not read the input
        TooLong,       // line Number() is longer than kLineLimit
        InvalidUtf16,  // line Number() holds invalid UTF-16
    };

    // The lines of `file`, or of `text`, named `source` in messages and numbered from
    // linesBefore + 1, so that several inputs can number their lines as one (-e options).
    ScriptLines(std::string source, InputFile& file, std::int64_t linesBefore = 0);
    ScriptLines(std::string source, std::string_view text, std::int64_t linesBefore = 0);

    // The next line, without its line end, into *line; false when there is none, and
    // Stopped() says why.
    bool Next(std::string* line);

    const std::string& Source() const { return source_; }
    // The number of the line last given, or of the line being read when reading stopped.
    std::int64_t Number() const { return number_; }
    Stop Stopped() const { return stop_; }
    // What grox says of a stop other than End: "grox: cannot read SOURCE: REASON", or
    // "SOURCE:LINE: error: ..." for a line it refuses.
    std::string StopMessage() const;

private:
    // Reads and decodes more of the input into text_; false once nothing more will come,
    // with stop_ set.
    bool Fill();
    // Decodes raw_ into text_ in the input's encoding, keeping what needs more bytes.
    void Decode();
    void DecodeUtf16();

    enum class Encoding { Unknown, Utf8, Utf16LittleEndian, Utf16BigEndian };

    std::string source_;
    InputFile* file_ = nullptr;  // null: the input is text_ from the start
    std::string_view unread_;     // the text given instead of a file, until read
    std::int64_t number_;
    Stop stop_ = Stop::None;
    std::string reason_;          // the system's reason, or what is invalid
    Encoding encoding_ = Encoding::Unknown;
    bool inputEnded_ = false;     // the last byte has been read
    bool invalidAhead_ = false;   // text_ ends where the input's UTF-16 is invalid
    std::string raw_;             // bytes read but not yet decoded
    std::string text_;            // decoded text, from position_ not yet given as lines
    size_t position_ = 0;
};

}  // namespace grox::command_line
