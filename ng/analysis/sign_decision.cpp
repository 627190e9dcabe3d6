#include "ng/analysis/sign_decision.h"

#include <optional>

#include "df/complex.h"
#include "ng/analysis/inspect.h"
#include "ng/eval/memory_context.h"
#include "ng/numeric/number_value.h"
#include "ng/store/frac64.h"
#include "ng/store/num_quotient.h"
#include "ng/symbols/symbol_code.h"

namespace ng {

namespace {

KnownSign ofSign(int s) {
  return s > 0 ? KnownSign::Positive : s < 0 ? KnownSign::Negative : KnownSign::Zero;
}

// A bound of a value: the value of the bound and whether the value
// certainly differs from it.
struct bound {
  Frac64 At;
  bool Strict = false;
};

// The upper (upper = true) or lower bound of one term that its form or its
// range gives: a literal is its own bound; an integer of known sign is at
// least 1 away from 0; a real of known sign is strictly beyond 0.
std::optional<bound> termBound(MemoryContext& ctx, Expr t, bool upper) {
  if (t.Type == ExprType::Integer) return bound{IntF(t.Value)};
  if (const NumQuotient q = unDivNum(ctx.Mem(), t); q.Ok) return bound{ReduceF(q.P, q.Q)};
  const Range r = inferRange(ctx, t);
  if (!r.Scalar() || !r.Real()) return std::nullopt;
  if (r.Zero()) return bound{ZeroF()};
  if (upper ? !r.Minus() : !r.Plus()) return std::nullopt;
  if (r.Integer()) return bound{IntF(upper ? -1 : 1)};
  return bound{ZeroF(), true};
}

// The sign that the bounds of the terms of a sum prove.
KnownSign sumSign(MemoryContext& ctx, Expr sum) {
  for (const bool upper : {true, false}) {
    Frac64 total = ZeroF();
    bool strict = false, overflow = false, bounded = true;
    for (const Expr t : ctx.Mem().List(sum)) {
      const std::optional<bound> b = termBound(ctx, t, upper);
      if (!b) {
        bounded = false;
        break;
      }
      total = AddF(total, b->At, &overflow);
      strict = strict || b->Strict;
    }
    if (!bounded || overflow) continue;
    const std::int32_t s = SgnF(total);
    if (upper && (s < 0 || (s == 0 && strict))) return KnownSign::Negative;
    if (upper && s == 0) return KnownSign::NotPositive;
    if (!upper && (s > 0 || (s == 0 && strict))) return KnownSign::Positive;
    if (!upper && s == 0) return KnownSign::NotNegative;
  }
  return KnownSign::Unknown;
}

}  // namespace

KnownSign decideSign(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) return ofSign(x.Value);
  if (x.Type == ExprType::Symbol && IsQuantitySymbol(x.Value)) {
    // Its range does not tell 0.0 from a positive value.
    const auto& values = ctx.symbolContext().numericContext().quantitySymbolValue;
    const auto it = values.find(x.Value);
    if (it == values.end()) return KnownSign::Unknown;
    const std::optional<df::Real> v = it->second.Value.ExactlyReal();
    return v && v->Good() ? ofSign(v->Sign()) : KnownSign::Unknown;
  }
  const Range r = inferRange(ctx, x);
  if (!r.Scalar() || !r.Real()) return KnownSign::Unknown;
  if (r.Zero()) return KnownSign::Zero;
  if (r.Plus()) return KnownSign::Positive;
  if (r.Minus()) return KnownSign::Negative;
  if (x.Type == ExprType::Add) {
    if (const KnownSign s = sumSign(ctx, x); s != KnownSign::Unknown) return s;
  }
  const int s = SignOfNumber(ctx, x);
  return s != 0 ? ofSign(s) : KnownSign::Unknown;
}

}  // namespace ng
