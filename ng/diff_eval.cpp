/*
 * Carries out derivative nodes whose parts are already resolved. evalDiffOrders alternates one
 * differentiation with one evaluation per order; evalPatomChain checks the atom's preset
 * dependencies, nests its partials and hands them to evaluation or to the simplifier. In
 * evalDiffOrders an unfinished total derivative survives as a node, while an unfinished partial
 * one is an error.
 */
#include "ng/diff_eval.h"

#include "ng/diff.h"
#include "ng/diff_presets.h"
#include "ng/matchers.h"
#include "ng/simplify.h"
#include "util/panic.h"

namespace ng {

Expr diffConstantBody(Expr) {
  return Expr::Integer(0);
}

Expr diffRebuild(MemoryContext& ctx, bool partial, Expr order, Expr variable, Expr body) {
  if (partial) ctx.Error2(ErrorType::PartialNotConcrete, variable, body);
  return ctx->Diff(variable, false, order, body);
}

Expr evalDiffOrders(MemoryContext& ctx, bool partial, std::int32_t c, Expr order, Expr f,
                    const EvalFunction& evalFull, const std::function<Expr()>& fallback) {
  const Expr variable = Expr::Symbol(c);
  if (order.Type != ExprType::Integer) {
    if (partial) ctx.Error2(ErrorType::PartialNotConcrete, variable, f);
    return fallback();
  }
  std::int32_t k = order.Value;
  Expr g = f;
  while (k > 0) {
    const auto [d, ok] = diff2(ctx, g, c, partial);
    if (!ok) break;
    g = evalFull(d);
    // Further derivatives of zero are zero, so the remaining orders are skipped.
    if (IsZero(g)) return g;
    --k;
  }
  // k is positive here when diff2 gave up, and negative when the order was, as the loop then never
  // ran. Order 3 stopped after one step leaves the second derivative of g.
  if (k != 0) {
    if (partial) ctx.Error2(ErrorType::PartialNotConcrete, variable, f);
    return Simplify(ctx, ctx->Diff(variable, false, Expr::Integer(k), g));
  }
  if (partial && hasPartial(ctx.Mem(), g)) ctx.Error2(ErrorType::PartialNotConcrete, variable, f);
  return g;
}

Expr evalPatomChain(MemoryContext& ctx, Expr node, const PatomAtom& atom,
                    std::span<const std::pair<Expr, Expr>> pairs, Expr variable, Expr order,
                    const EvalFunction& evalOuter) {
  util::Assert(atom.Atom.Type == ExprType::Symbol || IsSymN(atom.Atom), "invalid p-atom");
  const auto& nodes = ctx.symbolContext().keyDepNodeMap();
  const auto found = nodes.find(getKey(ctx, atom.Atom));
  // An empty preset counts as none. As found may be end() here, the code below relies on Error1
  // not returning.
  if (found == nodes.end() || found->second.dependsOn.empty()) {
    ctx.Error1(ErrorType::PartialWithoutDependencies, node);
  }
  const auto& deps = found->second.dependsOn;
  const auto dependsOn = [&](Expr v) { return deps.contains(getKey(ctx, v)); };

  Expr f = atom.Value;
  // Walked backwards to wrap the innermost partial first: pairs (x, 1), (y, 2) put y inside x, and
  // variable later goes around both.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    const auto [v, n] = *it;
    if (!dependsOn(v)) return Expr::Integer(0);
    f = atom.Defined ? ctx->Diff(v, true, n, f) : ctx->DiffA(v, true, true, n, f);
  }
  if (!dependsOn(variable)) return Expr::Integer(0);
  if (atom.Defined) return evalOuter(ctx->Diff(variable, true, order, f));
  return Simplify(ctx, ctx->DiffA(variable, true, true, order, f));
}

}  // namespace ng
