#pragma once
// Whether the quotient rule gives a quotient of two simplified sides back as
// it is. Rules that build such a quotient and would simplify it at once (a
// power of a quotient split into a quotient of powers) ask this instead of
// running the rule pass only to get their own node back.

#include "ng/eval/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// True only when the first round of the rule on a/b, both simplified, keeps
// the quotient it was given (a fraction of two integers, which the rule
// builds anew, never counts); false whenever it may move anything.
bool quotientKeptAsIs(MemoryContext& ctx, Expr a, Expr b);

}  // namespace ng
