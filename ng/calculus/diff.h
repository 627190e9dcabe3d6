#pragma once
// Symbolic differentiation: one first-order derivative of an expression by
// one symbol, total or partial (every other symbol then counts as constant,
// whatever the dependency presets say). Results are built with canonical and
// raw constructors and are not simplified: every caller simplifies them.
//
// Where no rule applies the result is the formal derivative, the derivative
// node (x, partial, 1, e) of the simplified input; a node kind that has no
// derivative at all (a tangent node, an absolute value, a limit, a del
// operator, ...) fails with ErrorType::NotDifferentiable quoting it.

#include <cstdint>
#include <utility>

#include "ng/calculus/diff_request.h"
#include "ng/run/memory_context.h"
#include "ng/simplify/inspect.h"
#include "ng/store/expr.h"

namespace ng {

// d e / d x. When the result is the formal derivative of e as a whole, *out
// (when given) is set; it is never cleared.
Expr diff(MemoryContext& ctx, Expr e, std::int32_t x, bool partial, bool* out = nullptr);

// The derivative, and whether it was computed rather than left formal.
std::pair<Expr, bool> diff2(MemoryContext& ctx, Expr e, std::int32_t x, bool partial);

// k · u', the canonical product of k and the derivative of u.
Expr chainRule1(MemoryContext& ctx, Expr u, Expr k, std::int32_t x, bool partial);

// outer() · u' when u depends on x (outer builds the outer function's
// derivative at u); the integer 0 without calling outer otherwise.
template <class Outer>
Expr chainRule(MemoryContext& ctx, Expr u, std::int32_t x, bool partial, Outer&& outer);

// h · g^(h-1) · g', when the exponent h is an integer, a quotient of two
// integers, or the run allows calculus on unknown powers; not ok otherwise.
std::pair<Expr, bool> powerRuleD(MemoryContext& ctx, Expr g, Expr h, std::int32_t x, bool partial);

template <class Outer>
Expr chainRule(MemoryContext& ctx, Expr u, std::int32_t x, bool partial, Outer&& outer) {
  if (!DiffRequest::Depends(ctx, u, x)) return Expr::Integer(0);
  return chainRule1(ctx, u, outer(), x, partial);
}

}  // namespace ng
