// The grox script language's grammar, one statement a line:
//   statement := name "=" sum | "print" sum ("," sum)* | "quit" | "exit" | sum | (nothing)
//   sum       := product (("+" | "-") product)*       a flat chain, from the left
//   product   := unary (("*" | "/") unary)*            a flat chain, from the left
//   unary     := "-" unary | power                    a minus before a number literal is
//                                                      part of the literal
//   power     := primary ("^" unary)?                 so 2 ^ 3 ^ 2 is 2 ^ 9, -x ^ 2 is -(x ^ 2)
//   primary   := number | string | name | name "(" (sum ("," sum)*)? ")" | "(" sum ")"
// "print", "quit" and "exit" are matched without regard to case, as names are.
//
// What the parser holds of a line at once is bounded whatever the line's length: it reads
// tokens as it goes; it refuses nesting past kNestingLimit when it gets there; a chain of
// + - * / is evaluated kChainBatch operands at a time while it is read, each batch's value
// standing in for it; and a statement may hold at most kHeldLimit expressions at once. A
// line whose chain is long enough to be evaluated in batches is first parsed through once
// without evaluating, so that a syntax error anywhere in it still comes before any call.
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>

#include "syntax.h"

namespace grox::command_line {

// The operands of a chain held before the chain so far is evaluated.
constexpr size_t kChainBatch = 64;
// The most expressions a statement may hold unevaluated at once: in call arguments, print
// lists and nesting (a chain of any length holds at most kChainBatch operands).
constexpr size_t kHeldLimit = 10000;

// Evaluates a chain, the first part of a longer one; its value stands in for that part.
using ChainEvaluator = std::function<Value(const Expression& chain)>;

// The statement on `line`; throws ScriptError for one that does not parse, and passes on
// what `evaluate` throws.
Statement ParseStatement(std::string_view line, const ChainEvaluator& evaluate);

// A number literal as written ("42", "1.50", "-.5"): a Number in the notation of the
// script's literals, which also fits an integer parameter when it is a whole int32.
Value NumberLiteral(const std::string& text);

}  // namespace grox::command_line
