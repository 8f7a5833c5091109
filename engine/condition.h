// How an engine routine ended. Engine routines return it; only the dispatcher turns a
// failure into what the host receives.
#pragma once

namespace grox {

enum class Condition {
    None,            // success
    NotInitialized,  // no work area
    InvalidSettings, // separators that cannot make a readable number, negative fixed places
    InvalidOperand,  // not a well-formed number, or too long for a register once prepared
    ResultTooLong,   // the finished text would pass kTextLimit characters
    DivisionByZero,
};

}  // namespace grox
