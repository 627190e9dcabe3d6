// Derivatives of nodes that bind or differentiate a variable of their own:
// a derivative of a derivative, and the Leibniz rule for integrals.

#include <optional>
#include <vector>

#include "ng/calculus/diff_presets.h"
#include "ng/calculus/diff_rules.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/substitution.h"

namespace ng {

Expr diffNested(const diffStep& s, Expr e, bool* out) {
  MemoryContext& ctx = s.ctx;
  const DiffAParts d = ctx->TakeDiffA(e);
  // d/dx d^k/dy^k f = d^k/dy^k (df/dx) where the two may be swapped; an
  // atom partial comes back as a partial derivative.
  if (d.Partial == s.partial && diffExchangable(ctx, s.variable(), d.Variable, s.partial)) {
    const auto [r, ok] = diff2(ctx, d.Function, s.x, s.partial);
    if (ok) return ctx->Diff(d.Variable, d.Partial, d.Order, r);
  }
  return s.formal(e, out);
}

Expr diffIntegral(const diffStep& s, Expr e, bool* out) {
  MemoryContext& ctx = s.ctx;
  const IntParts in = ctx->TakeInt(e);
  if (in.Variable.Type != ExprType::Symbol) return s.formal(e, out);
  const std::int32_t y = in.Variable.Value;
  std::vector<Expr> terms;

  const bool inner = y != s.x && dependent(ctx, in.Integrand, s.x);
  if (inner) {
    const bool allowed = ctx.opt().DiffIntoIntegral &&
                         (s.partial ? !dependent(ctx, s.variable(), y)
                                    : diffExchangable(ctx, s.variable(), in.Variable, false));
    if (!allowed) return s.formal(e, out);
    terms.push_back(ctx->Int(in.Variable, in.Lower, in.Upper, s.of(in.Integrand)));
  }
  // f(b) b' for a bound b that depends on x, with the sign of its end.
  const auto boundTerm = [&](const std::optional<Expr>& b, bool lower) {
    if (!b || !dependent(ctx, *b, s.x)) return true;
    const Substituted fb = subst(ctx, in.Integrand, y, *b, 0);
    if (!fb.Exact) return false;
    const Expr t = chainRule1(ctx, *b, fb.Result, s.x, s.partial);
    terms.push_back(lower ? ctx->Minus(t) : t);
    return true;
  };
  if (!boundTerm(in.Lower, true) || !boundTerm(in.Upper, false)) return s.formal(e, out);
  return ctx.AddL(terms);
}

}  // namespace ng
