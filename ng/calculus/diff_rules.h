#pragma once
// The per-kind derivative rules behind diff (ng/calculus/diff.h), by family: the
// scalar functions and the power and quotient rules in diff.cpp, the matrix
// kinds in diff_matrix.cpp, nested derivatives and integrals in
// diff_binders.cpp. Each rule sees a simplified node that depends on the
// variable.

#include <cstdint>

#include "ng/calculus/diff.h"
#include "ng/run/memory_context.h"
#include "ng/store/expr.h"

namespace ng {

// One differentiation: the run, the variable and the partial flag.
struct diffStep {
  MemoryContext& ctx;
  std::int32_t x;
  bool partial;

  // The derivative of an operand (no out-flag: only the whole input's
  // formal derivative reports itself).
  Expr of(Expr u) const { return diff(ctx, u, x, partial); }
  // An operand of the simplified node under differentiation, marked: the
  // parts of a simplified form are simplified, and the rules hand them on
  // into the derivative, whose simplification then skips them.
  static Expr part(Expr u) { return u.WithFlags(kFlagSimplified); }
  Expr variable() const { return Expr::Symbol(x); }
  // The formal derivative of e, reported through out.
  Expr formal(Expr e, bool* out) const {
    if (out) *out = true;
    return ctx->Diff3(variable(), partial, e);
  }
};

// Kinds 41 to 51: matrix literals, scalar multiples, matrix products, sums
// and powers, Hermitian transposes, norms, inner and cross products.
Expr diffMatrixKind(const diffStep& s, Expr e, bool* out);
// Kinds 27 to 29: a derivative of a derivative.
Expr diffNested(const diffStep& s, Expr e, bool* out);
// Kinds 30 to 33: the Leibniz rule.
Expr diffIntegral(const diffStep& s, Expr e, bool* out);

}  // namespace ng
