// Limits in a complex variable: the variable replaced by point + s or 1/s,
// s the auxiliary complex symbol, and the limit read off the series in s.

#include <optional>

#include "ng/calculus/limit.h"
#include "ng/calculus/local_repr.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/substitution.h"
#include "ng/store/builtin_symbols.h"

namespace ng {

namespace {

// The order of the series a complex limit is read from.
constexpr std::int32_t kComplexLimitOrder = 6;

std::optional<limitZ> limitThroughZ(MemoryContext& ctx, Expr phi, std::int32_t variable,
                                    Expr body) {
  if (!dependent(ctx, body, variable)) return std::nullopt;
  const Substituted s = subst(ctx, body, variable, phi, 0);
  if (!s.Exact) return std::nullopt;
  return limitEpsZ(ctx, s.Result, kSymAuxComplex);
}

}  // namespace

std::optional<limitZ> getLimitToValueZ(MemoryContext& ctx, Expr point, std::int32_t variable,
                                       Expr body) {
  const Expr phi = ctx.Add({point, Expr::Symbol(kSymAuxComplex)});
  return limitThroughZ(ctx, phi, variable, body);
}

std::optional<limitZ> getLimitToInfinityZ(MemoryContext& ctx, std::int32_t variable, Expr body) {
  const Expr phi = ctx->Div(Expr::Integer(1), Expr::Symbol(kSymAuxComplex));
  return limitThroughZ(ctx, phi, variable, body);
}

std::optional<limitZ> limitEpsZ(MemoryContext& ctx, Expr e, std::int32_t s) {
  const std::optional<localRepr> r = getLocalRepr(ctx, e, kComplexLimitOrder, s);
  if (!r) return std::nullopt;
  if (r->start > 0) return limitZ{limitKindZ::Finite, Expr::Integer(0)};
  if (r->start < 0) return limitZ{limitKindZ::Divergent, Expr{}};
  return limitZ{limitKindZ::Finite, r->coeff[0]};
}

}  // namespace ng
