#include "ng/analysis/sign_decision.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "df/complex.h"
#include "ng/analysis/inspect.h"
#include "ng/eval/memory_context.h"
#include "ng/numeric/number_value.h"
#include "ng/simplify/coeff_split.h"
#include "ng/store/frac64.h"
#include "ng/store/num_quotient.h"
#include "ng/symbols/symbol_code.h"

namespace ng {

namespace {

KnownSign ofSign(int s) {
  return s > 0 ? KnownSign::Positive : s < 0 ? KnownSign::Negative : KnownSign::Zero;
}

// A sign as its direction (-1, 0, +1) and whether the value may be 0.
struct signParts {
  int Direction = 0;
  bool MaybeZero = false;
};

std::optional<signParts> partsOf(KnownSign s) {
  switch (s) {
    case KnownSign::Negative:
      return signParts{-1, false};
    case KnownSign::NotPositive:
      return signParts{-1, true};
    case KnownSign::Zero:
      return signParts{0, true};
    case KnownSign::NotNegative:
      return signParts{1, true};
    case KnownSign::Positive:
      return signParts{1, false};
    case KnownSign::Unknown:
      break;
  }
  return std::nullopt;
}

KnownSign fromParts(signParts p) {
  if (p.Direction == 0) return KnownSign::Zero;
  if (p.Direction > 0) return p.MaybeZero ? KnownSign::NotNegative : KnownSign::Positive;
  return p.MaybeZero ? KnownSign::NotPositive : KnownSign::Negative;
}

// The sign of a product, or of a quotient n/d with a d that is never 0, from
// the signs of its factors.
KnownSign productSign(MemoryContext& ctx, Expr x) {
  const Memory& m = ctx.Mem();
  signParts acc{1, false};
  const auto times = [&](Expr f, bool denominator) {
    const std::optional<signParts> p = partsOf(decideSign(ctx, f));
    if (!p || (denominator && p->MaybeZero)) return false;
    acc = {acc.Direction * p->Direction, acc.MaybeZero || p->MaybeZero};
    return true;
  };
  if (x.Type == ExprType::Div) {
    const auto [n, d] = m.Take2(x);
    if (!times(n, false) || !times(d, true)) return KnownSign::Unknown;
  } else {
    for (const Expr f : m.List(x)) {
      if (!times(f, false)) return KnownSign::Unknown;
    }
  }
  return fromParts(acc);
}

// A bound of a value: the value of the bound and whether the value
// certainly differs from it.
struct bound {
  Frac64 At;
  bool Strict = false;
};

// The finite real value of a quantity symbol (a decimal), or none.
std::optional<df::Real> quantityValue(MemoryContext& ctx, Expr x) {
  if (x.Type != ExprType::Symbol || !IsQuantitySymbol(x.Value)) return std::nullopt;
  const auto& values = ctx.symbolContext().numericContext().quantitySymbolValue;
  const auto it = values.find(x.Value);
  if (it == values.end()) return std::nullopt;
  const std::optional<df::Real> v = it->second.Value.ExactlyReal();
  if (!v || !v->Good()) return std::nullopt;
  return v;
}

// The exact value of a decimal, or of an integer times a decimal (−1.5, 2 ×
// 0.25), when it is a fraction of engine integers.
std::optional<Frac64> decimalValue(MemoryContext& ctx, Expr t) {
  const auto [c, rest] = shiftCoeff(ctx.Mem(), t);
  const std::optional<df::Real> v = quantityValue(ctx, rest);
  if (!v) return std::nullopt;
  // v × 10^k is an integer for the k of its digits after the point.
  std::int32_t scale = 1;
  for (std::int32_t k = 0;; ++k) {
    bool flag = false;
    const df::Real shifted = v->ScaleShift(k, &flag);
    if (flag || !shifted.Good()) return std::nullopt;
    if (const std::optional<std::int32_t> n = shifted.Number()) {
      bool overflow = false;
      const Frac64 value = MulF(IntF(c.V), ReduceF(*n, scale), &overflow);
      if (overflow) return std::nullopt;
      return value;
    }
    if (scale > INT32_MAX / 10) return std::nullopt;
    scale *= 10;
  }
}

// The upper (upper = true) or lower bound of one term: a literal or a
// decimal is its own bound; an integer of known sign is at least 1 away from
// 0; any other term of proven sign is bounded by 0.
std::optional<bound> termBound(MemoryContext& ctx, Expr t, bool upper) {
  if (t.Type == ExprType::Integer) return bound{IntF(t.Value)};
  if (const NumQuotient q = unDivNum(ctx.Mem(), t); q.Ok) return bound{ReduceF(q.P, q.Q)};
  if (const std::optional<Frac64> d = decimalValue(ctx, t)) return bound{*d};
  const Range r = inferRange(ctx, t);
  if (!r.Scalar() || !r.Real()) return std::nullopt;
  if (r.Integer() && (upper ? r.Minus() : r.Plus())) return bound{IntF(upper ? -1 : 1)};
  const std::optional<signParts> p = partsOf(decideSign(ctx, t));
  if (!p || p->Direction == (upper ? 1 : -1)) return std::nullopt;
  return bound{ZeroF(), !p->MaybeZero};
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
    const std::int32_t s = SgnF(total) * (upper ? 1 : -1);
    if (s < 0 || (s == 0 && strict)) return upper ? KnownSign::Negative : KnownSign::Positive;
    if (s == 0) return upper ? KnownSign::NotPositive : KnownSign::NotNegative;
  }
  return KnownSign::Unknown;
}

}  // namespace

KnownSign decideSign(MemoryContext& ctx, Expr x) {
  if (x.Type == ExprType::Integer) return ofSign(x.Value);
  if (x.Type == ExprType::Symbol && IsQuantitySymbol(x.Value)) {
    // Its range does not tell 0.0 from a positive value.
    const std::optional<df::Real> v = quantityValue(ctx, x);
    return v ? ofSign(v->Sign()) : KnownSign::Unknown;
  }
  const Range r = inferRange(ctx, x);
  if (!r.Scalar() || !r.Real()) return KnownSign::Unknown;
  if (r.Zero()) return KnownSign::Zero;
  if (r.Plus()) return KnownSign::Positive;
  if (r.Minus()) return KnownSign::Negative;
  KnownSign byParts = KnownSign::Unknown;
  if (x.Type == ExprType::Add) byParts = sumSign(ctx, x);
  if (x.Type == ExprType::Mul || x.Type == ExprType::Div) byParts = productSign(ctx, x);
  if (byParts != KnownSign::Unknown) return byParts;
  const int s = SignOfNumber(ctx, x);
  return s != 0 ? ofSign(s) : KnownSign::Unknown;
}

}  // namespace ng
