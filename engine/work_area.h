// The work area: nine registers of zero-terminated text with their lengths, and the state
// fields that carry signs and decimal-point positions through one operation.
//
// Operand reading writes registers 0 and 1 directly; the register kernels (column addition
// and subtraction, long multiplication and division) read them; addition, subtraction and
// division write register 2, multiplication a buffer of the driver's (kProductCapacity),
// which holds every product. The primitives below (work_area.cpp) are the few edits those
// steps make to a whole text: a primitive that would pass its limit is refused, changes
// nothing and returns 0, and no primitive writes outside its register, whatever its counts;
// negative counts are refused.
#pragma once
#include <cstdint>

#include "engine/capacities.h"

namespace grox {

constexpr int32_t kRegisterCount = 9;

// Register roles.
constexpr int32_t kOperandA = 0;  // operand A's digits, lined up in place; the dividend
constexpr int32_t kOperandB = 1;  // operand B's digits, lined up in place; the divisor
constexpr int32_t kResult = 2;    // the raw result

struct WorkArea {
    char registers[kRegisterCount][kRegisterBytes];
    int32_t lengths[kRegisterCount];
    int32_t fracA;           // fraction digits of register 0 (operand A, the dividend)
    int32_t fracB;           // fraction digits of register 1 (operand B)
    int32_t resultScale;     // fraction digits of the raw result
    int32_t negA;            // 1 when operand A carried a leading minus sign
    int32_t negB;            // the same for operand B
    int32_t resultNegative;  // 1 when the finished result gets a leading minus sign
    int32_t inexact;         // 1 when the last division left a nonzero remainder
};
static_assert(sizeof(WorkArea) == kRegisterCount * kRegisterBytes + (kRegisterCount + 7) * 4,
              "one block: registers, then lengths, then the seven state fields");

// The open work area, or null while it is closed. Set by the host when it opens the area.
extern WorkArea* workArea;

inline char* RegText(int32_t r) { return workArea->registers[r]; }
inline int32_t RegLength(int32_t r) { return workArea->lengths[r]; }
// Sets register r's length to n and writes the terminator; n is at most kRegisterCapacity.
inline void RegSetLength(int32_t r, int32_t n) {
    workArea->lengths[r] = n;
    workArea->registers[r][n] = '\0';
}

int32_t RegPrependN(int32_t r, char ch, int32_t n);  // n copies of ch in front, up to kTextLimit
int32_t RegAppendN(int32_t r, char ch, int32_t n);   // n copies of ch at the end, up to kTextLimit
void RegPadLeft(int32_t a, int32_t b);               // leading "0"s on the shorter text

}  // namespace grox
