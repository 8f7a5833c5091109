// Operand notes: what the operand reader makes of a text, told in full for a caller that
// explains a verdict. ReadOperand answers only whether it accepts a text; NoteOperand reads
// the same text by the same rules, without a register, and says which byte made it refuse
// and how many digits it kept on either side of the decimal character.
//
// NoteOperand(text, decimal).fault is OperandFault::None exactly when ReadOperand accepts
// the text with that decimal character: both apply the rules of number_characters.h.
#pragma once
#include <cstdint>

#include "engine/number_characters.h"

namespace grox {

struct OperandNote {
    OperandFault fault;
    int32_t at;              // the byte that made the reader refuse; 0 when it accepts
    int32_t kept;            // characters kept: sign, digits and decimal character
    int32_t integerDigits;   // kept digits before the decimal character
    int32_t fractionDigits;  // kept digits after it
    bool negative;           // a leading "-" was kept
};

// The note on the zero-terminated `text` read with `decimal`, which is none of NUL, "-" and
// the digits (as ResolveSettings ensures). Examples with ".": "1,234.50" keeps 7 with 4
// integer and 2 fraction digits; "1-2" refuses at byte 1; "1.2.3" at byte 3.
OperandNote NoteOperand(const char* text, char decimal);

}  // namespace grox
