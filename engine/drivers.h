// The four arithmetic drivers behind grox_Add, grox_Subtract, grox_Multiply and
// grox_Divide. Each prepares its operand texts (short plain numbers as 128-bit integers,
// others in registers 0 and 1), runs its operation into register 2 and finishes the text
// into `output` (2048 bytes).
// Each returns 1 with the result text in output, or 0 on failure, with the reason raised
// in `condition` for the dispatcher.
#pragma once
#include <cstdint>

namespace grox {

enum class Condition {
    None,
    NotInitialized,  // no work area
    InvalidSettings, // separators that cannot make a readable number, negative fixed places
    InvalidOperand,  // not a well-formed number, or too long for a register once prepared
    ResultTooLong,   // the finished text would pass kTextLimit characters
    DivisionByZero,
};

// What the last driver raised; Condition::None after a success.
extern Condition condition;

int32_t DoAdd(const char* textA, const char* textB, char* output);       // A + B
int32_t DoSubtract(const char* textA, const char* textB, char* output);  // A - B
int32_t DoMultiply(const char* textA, const char* textB, char* output);  // A * B
int32_t DoDivide(const char* textA, const char* textB, char* output);    // A / B, rounded

}  // namespace grox
