/*
 * Carries out substitution, limit, sum and product nodes under a persistent map of definitions.
 * The parts outside the binding, such as a limit point or summation bounds, are evaluated first
 * under the full map, because the bound variable means nothing there. The variable is then
 * resolved, which may already settle the node; otherwise the body is evaluated under the map
 * without the variable's code. What the calculus or the substitution yields no longer holds the
 * binding, so it goes through eval1 again under the full map. The rebuild rules capture the
 * evaluated outer parts, so a node that is kept carries them.
 */
#include "ng/eval/eval_binders.h"

#include <cstdint>
#include <optional>

#include "ng/calculus/limit.h"
#include "ng/eval/bound_variable.h"
#include "ng/run/error.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/substitution.h"
#include "ng/store/operand_buffer.h"
#include "util/panic.h"

namespace ng {

namespace {

// The most terms a sum or product node may be expanded into.
constexpr std::int64_t kMaxTerms = 32767;

}  // namespace

Expr evalSubstitution(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const auto [variable, value, body0] = ctx->Take3(x);
  const Expr v = eval1(ctx, value, defs);
  const RebuildRule rebuild = [&ctx, v](Expr var, Expr body) { return ctx->Subst(var, v, body); };
  const ConstantBodyRule constant = [](Expr body) { return body; };
  Expr body = body0;
  const BoundVariable bound = resolveBoundVariable(ctx, variable, body, defs, constant, rebuild);
  if (!bound.Resolved) return bound.Result;

  // Without the deletion, a worksheet definition of the same symbol would replace the bound
  // variable before the substitution could reach it.
  const Expr b = eval1(ctx, body, defs.Deleted(bound.Code));
  const Substituted s = subst(ctx, b, bound.Code, v, kSubstAtomToPartial);
  // Inexact: a part depends on the variable through presets that the
  // substitution cannot reach; the node stays unless the run allows it.
  if (s.Exact || ctx.opt().CasualSubst) return eval1(ctx, s.Result, defs);
  return boundFallback(ctx, bound.Code, b, constant, rebuild);
}

Expr evalLimit(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const LimParts parts = ctx->TakeLim(x);
  // The sign gives the side of approach, 0 for none; a missing point means a limit at infinity.
  const int d = parts.Sign;
  std::optional<Expr> point;
  if (parts.Point) point = eval1(ctx, *parts.Point, defs);
  const RebuildRule rebuild = [&ctx, d, point](Expr var, Expr body) {
    return ctx->Lim(var, d, point, body);
  };
  const ConstantBodyRule constant = [](Expr body) { return body; };
  Expr body = parts.Body;
  const BoundVariable bound =
      resolveBoundVariable(ctx, parts.Variable, body, defs, constant, rebuild);
  if (!bound.Resolved) return bound.Result;
  const std::int32_t c = bound.Code;
  const Expr b = eval1(ctx, body, defs.Deleted(c));

  if (inferRange(ctx, Expr::Symbol(c)) == kRangeComplex) {
    // A complex variable has no sides to approach from: like a direction
    // against a variable's sign, a one-sided limit of one fails (code 15).
    if (d != 0) ctx.Error1(ErrorType::LimitDirectionContradicts, Expr::Symbol(c));
    const std::optional<limitZ> z =
        point ? getLimitToValueZ(ctx, *point, c, b) : getLimitToInfinityZ(ctx, c, b);
    if (!z) ctx.Error1(ErrorType::LimitNotFound, x);
    if (z->kind == limitKindZ::Divergent) ctx.Error1(ErrorType::LimitDiverges, x);
    util::Assert(z->kind == limitKindZ::Finite, "");
    return eval1(ctx, z->val, defs);
  }

  const limitResult r =
      point ? getLimitToValue(ctx, *point, d, c, b) : getLimitToInfinity(ctx, d, c, b);
  // This test comes before the one for a missing limit: an unreachable variable keeps the node,
  // whereas a limit that was tried and not found is a failure.
  if (!r.Substituted) return boundFallback(ctx, c, b, constant, rebuild);
  if (!r.Limit) ctx.Error1(ErrorType::LimitNotFound, x);
  switch (r.Limit->kind) {
    case limitKind::Zero:
      return Expr::Integer(0);
    case limitKind::Finite:
      return eval1(ctx, r.Limit->val, defs);
    case limitKind::Bounded:
      ctx.Error1(ErrorType::LimitDiverges, x);
    case limitKind::Infinite:
      ctx.Error1(r.Limit->sign > 0   ? ErrorType::LimitDivergesPlus
                 : r.Limit->sign < 0 ? ErrorType::LimitDivergesMinus
                                     : ErrorType::LimitDiverges,
                 x);
  }
  util::Panic("");
}

Expr evalSumProduct(MemoryContext& ctx, Expr x, const Definitions& defs) {
  const bool isSum = x.Type == ExprType::Sum;
  const auto [index, first, last, body0] = ctx->Take4(x);
  const Expr a = eval1(ctx, first, defs);
  const Expr b = eval1(ctx, last, defs);
  const RebuildRule rebuild = [&ctx, isSum, a, b](Expr var, Expr body) {
    return isSum ? ctx->Sum(var, a, b, body) : ctx->Prod(var, a, b, body);
  };
  Expr body = body0;
  // A factor independent of the index comes out of a sum as it is, but out
  // of a product only raised to the count: the product keeps its body whole.
  const IndependentFactors factors = isSum ? IndependentFactors::MoveOut : IndependentFactors::Keep;
  const BoundVariable bound =
      resolveBoundVariable(ctx, index, body, defs, nullptr, rebuild, factors);
  if (!bound.Resolved) return bound.Result;

  const Definitions inner = defs.Deleted(bound.Code);
  const Expr f = eval1(ctx, body, inner);
  const auto kept = [&] { return boundFallback(ctx, bound.Code, f, nullptr, rebuild, factors); };
  if (a.Type != ExprType::Integer || b.Type != ExprType::Integer) return kept();
  // An empty range gives the neutral element: from 3 to 2 a sum is 0 and a product 1. The body has
  // been evaluated by now, so its failures surface even here.
  if (b.Value < a.Value) return Expr::Integer(isSum ? 0 : 1);
  // Widened before subtracting, since bounds of opposite sign can span more than 32 bits hold;
  // from -2 to 3 the count is 3 + 2 + 1 = 6.
  const std::int64_t count = std::int64_t{b.Value} - a.Value + 1;
  if (count > kMaxTerms) ctx.Error(ErrorType::TooManyOperands);
  const Expr n = Expr::Integer(static_cast<std::int32_t>(count));

  // A body free of the index needs no expansion: from 1 to 5 a sum becomes 5 · f and a product
  // f^5. The term limit above still applies to it.
  if (!dependent(ctx, f, bound.Code)) {
    return eval1(ctx, isSum ? ctx.Mul({n, f}) : ctx->Pow(f, n), defs);
  }
  OperandBuffer<4> terms(static_cast<int>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const Substituted s = subst(ctx, f, bound.Code, Expr::Integer(a.Value + i), 0);
    // One inexact term abandons the whole expansion, since a partly expanded sum or product would
    // have lost its index.
    if (!s.Exact) return kept();
    terms[i] = eval1(ctx, s.Result, inner);
  }
  return eval1(ctx, isSum ? ctx.AddL(terms.Span()) : ctx.MulL(terms.Span()), defs);
}

}  // namespace ng
