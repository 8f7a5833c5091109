#include "engine/operand_notes.h"

#include <cstring>

#include "engine/number_characters.h"
#include "engine/work_area.h"

namespace grox {

OperandNote NoteOperand(const char* text, char decimal) {
    OperandNote note{OperandFault::None, 0, 0, 0, 0, false};
    // The reader measures a text before it reads past its first characters.
    if (strnlen(text, kRegisterBytes) > static_cast<size_t>(kRegisterCapacity)) {
        note.fault = OperandFault::TooLong;
        note.at = kRegisterCapacity;
        return note;
    }
    bool point = false;
    for (int32_t i = 0; text[i] != '\0'; ++i) {
        const char ch = text[i];
        if (!IsKept(ch, decimal)) continue;
        OperandFault fault = OperandFault::None;
        if (ch == kMinusSign) {
            if (note.kept > 0) fault = OperandFault::MisplacedMinus;  // a sign only comes first
            note.negative = true;
        } else if (ch == decimal) {
            if (point) fault = OperandFault::SecondDecimal;
            point = true;
        } else {
            ++(point ? note.fractionDigits : note.integerDigits);
        }
        ++note.kept;
        if (fault == OperandFault::None && note.kept > kTextLimit) fault = OperandFault::TooManyCharacters;
        if (fault != OperandFault::None) {
            note.fault = fault;
            note.at = i;
            return note;
        }
    }
    return note;
}

}  // namespace grox
