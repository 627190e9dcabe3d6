// The entries of real limits: the variable replaced by point + ε or 1/ε, the
// body split into its real and imaginary parts, each part's limit as ε tends
// to 0.

#include <optional>

#include "ng/calculus/limit.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/substitution.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/structural_order.h"
#include "ng/store/symbol_code.h"
#include "ng/symbols/range.h"
#include "util/panic.h"

namespace ng {

namespace {

// The limit of body with x replaced by phi, which holds ε of the direction.
limitResult limitThrough(MemoryContext& ctx, Expr phi, std::int32_t eps, int d, std::int32_t x,
                         Expr body) {
  const Substituted s = subst(ctx, body, x, phi, 0);
  // The flag is false only when the substitution is not exact; a failed split into parts or an
  // undecided limit leaves it true with no value.
  if (!s.Exact) return limitResult{std::nullopt, false};
  const RealImag parts = separateRealImag(ctx, s.Result);
  if (!parts.Ok) return limitResult{std::nullopt, true};
  return limitResult{limitEps2(ctx, parts.Real, parts.Imag, eps, d), true};
}

// Throws when the range inferred for x is integer, so both entries call it before doing any other
// work.
void refuseDiscrete(MemoryContext& ctx, std::int32_t x) {
  if (inferRange(ctx, Expr::Symbol(x)).Integer()) throw DiscreteLimitVariable(Expr::Symbol(x));
}

}  // namespace

// Changes d in place: with d == 0 and x known positive, d becomes 1. An x of unknown sign leaves d
// alone, and a d opposite to the known sign is reported as an error.
void alignLimitSign(MemoryContext& ctx, int& d, std::int32_t x) {
  const int s = inferSign(ctx, Expr::Symbol(x));
  if (s == 0) return;
  if (d == 0) {
    d = s;
    return;
  }
  if (d != s) ctx.Error1(ErrorType::LimitDirectionContradicts, Expr::Symbol(x));
}

limitResult getLimitToValue(MemoryContext& ctx, Expr point, int d, std::int32_t x, Expr body) {
  refuseDiscrete(ctx, x);
  // The sign of x fixes the side only at 0; a positive x can approach 3 from either side.
  if (point.Type == ExprType::Integer && IsZero(point)) alignLimitSign(ctx, d, x);
  // Taken after the alignment, which may have changed d.
  const std::int32_t eps = realEpsilon(d);
  return limitThrough(ctx, ctx.Add({point, Expr::Symbol(eps)}), eps, d, x, body);
}

limitResult getLimitToInfinity(MemoryContext& ctx, int d, std::int32_t x, Expr body) {
  refuseDiscrete(ctx, x);
  // 1/ε has the sign of ε, so here d is also the sign of the infinity: d = 1 means x tends to +∞.
  alignLimitSign(ctx, d, x);
  const std::int32_t eps = realEpsilon(d);
  return limitThrough(ctx, ctx.Div(Expr::Integer(1), Expr::Symbol(eps)), eps, d, x, body);
}

std::optional<limit> limitEps2(MemoryContext& ctx, Expr re, Expr im, std::int32_t eps, int d) {
  re = Simplify(ctx, re);
  im = Simplify(ctx, im);
  if (d < -1 || d > 1) util::Panic("invalid argument");
  if (IsZero(im)) return limitEps1(ctx, re, eps, d);
  const std::optional<limit> r = limitEps1(ctx, re, eps, d);
  if (!r) return std::nullopt;
  const std::optional<limit> i = limitEps1(ctx, im, eps, d);
  if (!i) return std::nullopt;
  using L = limitKind;
  // The order of these tests matters: an infinite part outweighs a bounded one, and past both
  // tests each part is zero or finite. The sign is 0 because a complex result has no side.
  if (r->kind == L::Infinite || i->kind == L::Infinite) return limitInf(0, Expr{});
  if (r->kind == L::Bounded || i->kind == L::Bounded) return limitBounded(0, Expr{});
  if (r->kind == L::Zero && i->kind == L::Zero) return limitZero(0, Expr{});
  const Expr unit = Expr::Symbol(kSymI);
  if (r->kind == L::Zero) return limit{L::Finite, 0, ctx.Mul({i->val, unit}), Expr{}};
  if (i->kind == L::Zero) return limit{L::Finite, 0, r->val, Expr{}};
  return limit{L::Finite, 0, ctx->Complex(r->val, i->val), Expr{}};
}

std::optional<limit> limitEps1(MemoryContext& ctx, Expr e, std::int32_t eps, int d) {
  std::optional<limit> l = limitEps(ctx, e, eps, d, false);
  if (d != 0 || l) return l;
  // The two-sided attempt found nothing, so each side is tried alone. Only finite limits with
  // equal values count: -1 from below and 1 from above give none, as do infinities on both sides.
  const std::optional<limit> below = limitEps(ctx, e, eps, -1, false);
  if (!below) return std::nullopt;
  const std::optional<limit> above = limitEps(ctx, e, eps, 1, false);
  if (!above) return std::nullopt;
  if (below->kind != limitKind::Finite || above->kind != limitKind::Finite) return std::nullopt;
  if (!Equal(ctx.Mem(), below->val, above->val)) return std::nullopt;
  return below;
}

}  // namespace ng
