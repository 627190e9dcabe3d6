#pragma once
// Whether the quotient rule gives a quotient of two simplified sides back as
// it is, and the quotient built marked as its own simplification when it
// does. Rules that build such a quotient and would simplify it at once (a
// power of a quotient split into a quotient of powers) ask this instead of
// running the rule pass only to get their own node back.

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// True only when the first round of the rule on a/b, both simplified, keeps
// the quotient it was given (a fraction of two integers, which the rule
// builds anew, never counts); false whenever it may move anything.
bool quotientKeptAsIs(MemoryContext& ctx, Expr a, Expr b);

// n/d, marked as its own simplification when both sides are (an integer
// counts as simplified) and the rule keeps the quotient with products left
// unexpanded; otherwise built as it is, for the caller to simplify. The
// level its simplification would have nested still counts, and with
// shortcuts audited the result is that simplification.
Expr settledQuotient(MemoryContext& ctx, Expr n, Expr d);

// Simplify(n / d) for a simplified d and an n that a rule built of
// simplified parts: n is simplified first, at the level the quotient's
// simplification would reach it, and a quotient that the rule then keeps
// as it is goes without its pass (settledQuotient). With shortcuts audited
// the result is the quotient's full simplification.
Expr SimplifyQuotientOver(MemoryContext& ctx, Expr n, Expr d);

}  // namespace ng
