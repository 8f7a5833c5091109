// The grox script language's grammar, one statement a line:
//   statement := name "=" sum | "print" sum ("," sum)* | "quit" | "exit" | sum | (nothing)
//   sum       := product (("+" | "-") product)*       a flat chain, from the left
//   product   := unary (("*" | "/") unary)*            a flat chain, from the left
//   unary     := "-" unary | power                    a minus before a number literal is
//                                                      part of the literal
//   power     := primary ("^" unary)?                 so 2 ^ 3 ^ 2 is 2 ^ 9, -x ^ 2 is -(x ^ 2)
//   primary   := number | string | name | name "(" (sum ("," sum)*)? ")" | "(" sum ")"
#pragma once
#include <string_view>

#include "syntax.h"

namespace grox::command_line {

// The statement on `line`; throws ScriptError for one that does not parse.
Statement ParseStatement(std::string_view line);

// A number literal as written ("42", "1.50", "-.5"): a Number in the notation of the
// script's literals, which also fits an integer parameter when it is a whole int32.
Value NumberLiteral(const std::string& text);

}  // namespace grox::command_line
