// The work area: nine registers of zero-terminated text with their lengths and the state
// fields that carry signs and decimal-point positions through one operation, and the
// register primitives through which the rest of the engine changes a register's text.
//
// Every primitive takes register numbers 0 to 8. A primitive that would pass its limit is
// refused: it changes nothing and returns 0. No primitive writes outside its register,
// whatever its counts; negative counts are refused.
#pragma once
#include <cstdint>

namespace grox {

constexpr int32_t kRegisterCount = 9;
constexpr int32_t kRegisterBytes = 2048;
// Characters a register holds at most, before its terminator.
constexpr int32_t kRegisterCapacity = kRegisterBytes - 1;
// The longest text a growing primitive builds, and so the longest operand and result text.
constexpr int32_t kTextLimit = kRegisterCapacity - 1;
// The longest text RegConcat builds.
constexpr int32_t kJoinLimit = kTextLimit - 1;

// Register roles.
constexpr int32_t kOperandA = 0;  // operand A, prepared in place; the dividend
constexpr int32_t kOperandB = 1;  // operand B, prepared in place; the divisor
constexpr int32_t kResult = 2;    // the raw result, then the finished text
constexpr int32_t kScratch = 4;   // where result finishing writes the finished text

struct WorkArea {
    char registers[kRegisterCount][kRegisterBytes];
    int32_t lengths[kRegisterCount];
    int32_t fracA;           // fraction digits of register 0 (operand A, the dividend)
    int32_t fracB;           // fraction digits of register 1 (operand B)
    int32_t resultScale;     // fraction digits of the raw result in register 2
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

char RegLast(int32_t r);                         // last character, NUL for the empty text
int32_t RegSet(int32_t r, const char* text);     // new length; -1 (refused) past the capacity
void RegCopy(int32_t dst, int32_t src);          // dst := src
int32_t RegConcat(int32_t dst, int32_t src);     // dst := dst src, up to kJoinLimit
int32_t RegAppend(int32_t r, char ch);           // up to kTextLimit
int32_t RegDropLast(int32_t r);
int32_t RegDropLastN(int32_t r, int32_t n);
int32_t RegPrepend(int32_t r, char ch);          // up to kTextLimit
int32_t RegPrependN(int32_t r, char ch, int32_t n);
int32_t RegAppendN(int32_t r, char ch, int32_t n);
int32_t RegDropFirst(int32_t r);
int32_t RegDropFirstN(int32_t r, int32_t n);
int32_t RegTakeSign(int32_t r);                  // 1 when a leading "-" was removed
// dst := the characters of src that IsNumberChar keeps, at most kTextLimit of them; dst
// may be src. Returns how many src holds, so a caller can tell that some did not fit.
int32_t RegClean(int32_t src, int32_t dst);
void RegPadLeft(int32_t a, int32_t b);           // leading "0"s on the shorter text
int32_t IsNumberChar(char ch);                   // a digit, "-" or the decimal character

// Whether ch can belong to a number whose decimal character is `decimal`.
inline bool IsNumberCharWith(char ch, char decimal) {
    return static_cast<unsigned char>(ch - '0') < 10 || ch == '-' || ch == decimal;
}

}  // namespace grox
