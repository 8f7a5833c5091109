#include "engine/operand_notes.h"

#include "engine/number_characters.h"
#include "engine/work_area.h"

namespace grox {

OperandNote NoteOperand(const char* text, char decimal) {
    OperandNote note{OperandFault::None, 0, 0, 0, 0, false};
    bool point = false;
    int32_t i = 0;
    for (; text[i] != '\0'; ++i) {
        if (i == kRegisterCapacity) return {OperandFault::TooLong, i, note.kept, note.integerDigits, note.fractionDigits, note.negative};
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
