/*
 * Reads a number text by the same rules as the operand reader, but writes no register: it walks
 * the text once, keeping the sign, digits and decimal character and skipping every other byte. It
 * reports the first byte that made it refuse, along with the digit counts kept on either side of
 * the decimal character.
 */
#include "engine/operand_notes.h"

#include <cstring>

namespace grox {

OperandNote NoteOperand(const char* text, char decimal) {
    OperandNote note{OperandFault::None, 0, 0, 0, 0, false};
    // The reader measures a text before it reads past its first characters.
    if (!FitsRegister(strnlen(text, kRegisterBytes))) {
        note.fault = OperandFault::TooLong;
        note.at = kRegisterCapacity;
        return note;
    }
    KeptCharacters kept{0, 0, -1};
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char ch = text[i];
        OperandFault fault = OperandFault::None;
        if (IsDigit(ch)) {
            ++kept.digits;
        } else if (ch == kMinusSign || ch == decimal) {
            fault = KeepSignOrPoint(ch, &kept);
        } else {
            // Skipped bytes such as the "," in "1,234.50" add nothing to the count.
            continue;
        }
        // The limit is tested after each kept character, so refusal falls on the first byte that
        // pushes the count past kTextLimit.
        if (fault == OperandFault::None && !WithinTextLimit(kept.Count())) fault = OperandFault::TooManyCharacters;
        if (fault != OperandFault::None) {
            note.fault = fault;
            note.at = i;
            break;
        }
    }
    note.kept = kept.Count();
    note.fractionDigits = kept.Fraction();
    note.integerDigits = kept.digits - note.fractionDigits;
    note.negative = kept.negative != 0;
    return note;
}

}  // namespace grox
