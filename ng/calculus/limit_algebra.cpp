// Limit records and their algebra: how the limits of operands combine into
// the limit of a product, sum, quotient, exponential or logarithm, and which
// combinations are handed on as indeterminate forms.

#include <optional>

#include "ng/analysis/inspect.h"
#include "ng/calculus/limit.h"
#include "ng/simplify/simplify.h"
#include "ng/symbols/builtin_symbols.h"

namespace ng {

namespace {

using L = limitKind;

std::optional<limit> none() {
  return std::nullopt;
}

}  // namespace

limit limitZero(int sign, Expr src) {
  return limit{L::Zero, sign, Expr{}, src};
}
limit limitBounded(int sign, Expr src) {
  return limit{L::Bounded, sign, Expr{}, src};
}
limit limitInf(int sign, Expr src) {
  return limit{L::Infinite, sign, Expr{}, src};
}
limit limitFrom(const limit& l, int sign, Expr src) {
  // The value is carried over only for a finite record; the other kinds get a default Expr, so val
  // must not be read unless kind is Finite.
  return limit{l.kind, sign, l.kind == L::Finite ? l.val : Expr{}, src};
}

limit limitFinite(MemoryContext& ctx, Expr v, Expr src) {
  const Expr s = Simplify(ctx, v);
  const int sign = inferSign(ctx, s);
  // The zero test runs on the simplified value, so a sum such as 2 + (-2) that cancels to the
  // literal 0 becomes a Zero record rather than a finite limit of 0. limitMul, limitAdd and
  // limitDiv1 choose their cases by kind and rely on this.
  if (IsZero(s)) return limit{L::Zero, sign, Expr{}, src};
  return limit{L::Finite, sign, s, src};
}

std::optional<limit> limitExp(MemoryContext& ctx, const std::optional<limit>& l) {
  if (!l) return none();
  const Expr src = ctx->Exp(l->src);
  switch (l->kind) {
    case L::Zero:
      // e^0 is 1 from whichever side the exponent tends to 0, so the sign of l does not matter
      // here.
      return limitFinite(ctx, Expr::Integer(1), src);
    case L::Finite:
      return limitFinite(ctx, ctx->Exp(l->val), src);
    case L::Bounded:
      return limitBounded(1, src);
    case L::Infinite:
      if (l->sign > 0) return limitInf(1, src);
      if (l->sign < 0) return limitZero(1, src);
      // With an infinity of unknown sign the exponential could grow without bound or vanish, so
      // there is no single answer.
      return none();
  }
  return none();
}

std::optional<limit> limitLogE(MemoryContext& ctx, const std::optional<limit>& l) {
  if (!l) return none();
  const Expr src = ctx->LogE(l->src);
  switch (l->kind) {
    case L::Zero:
      if (l->sign < 0) return none();
      return limitInf(-1, src);
    case L::Finite:
      return limitFinite(ctx, ctx->LogE(l->val), src);
    case L::Bounded:
      // Even a bounded expression known to be positive may come arbitrarily close to 0, where its
      // logarithm is unbounded.
      return none();
    case L::Infinite:
      if (l->sign < 0) return none();
      return limitInf(1, src);
  }
  return none();
}

std::optional<limit> limitMul(MemoryContext& ctx, const std::optional<limit>& p,
                              const std::optional<limit>& q, std::int32_t eps, int d, bool repeat) {
  if (!p || !q) return none();
  const Expr src = ctx.Mul({p->src, q->src});
  // An unknown sign, 0, makes the product's sign unknown too: -1 * -1 gives 1, but -1 * 0 gives 0.
  const int sign = p->sign * q->sign;
  // Relies on the order of limitKind: Zero < Finite < Bounded < Infinite. After sorting, each case
  // needs to look only at kinds up to its own; on a tie p is high and q is low.
  const limit& high = p->kind >= q->kind ? *p : *q;
  const limit& low = p->kind >= q->kind ? *q : *p;
  switch (high.kind) {
    case L::Zero:
      return limitZero(sign, src);
    case L::Finite:
      if (low.kind == L::Finite) return limitFinite(ctx, ctx.Mul({p->val, q->val}), src);
      return limitZero(sign, src);
    case L::Bounded:
      if (low.kind == L::Zero) return limitZero(sign, src);
      return limitBounded(sign, src);
    case L::Infinite:
      switch (low.kind) {
        case L::Zero:
          // The zero goes first, as limitIndetMulZeroInf expects, while src keeps the factors in
          // their original order.
          return limitIndetMulZeroInf(ctx, low, high, src, eps, d, repeat);
        case L::Finite:
        case L::Infinite:
          return limitInf(sign, src);
        case L::Bounded:
          // The oscillating factor may keep returning to 0, as in (1/ε)·sin(1/ε), so the product
          // need not tend to infinity.
          return none();
      }
  }
  return none();
}

std::optional<limit> limitAdd(MemoryContext& ctx, const std::optional<limit>& p,
                              const std::optional<limit>& q, std::int32_t eps, int d, bool repeat) {
  if (!p || !q) return none();
  const Expr src = ctx.Add({p->src, q->src});
  if (p->kind != q->kind) {
    // An infinity beats an oscillation, which beats a value, which beats a
    // zero.
    const limit& high = p->kind > q->kind ? *p : *q;
    // An oscillation keeps a side only where the sum is shown clear of 0:
    // e^(sin u) is positive, 1 - e^(sin u) crosses 0 and 3 - e^(sin u)
    // stays above it.
    if (high.kind == L::Bounded)
      return limitBounded(limitBoundedSide(ctx, src, eps, d, repeat), src);
    return limitFrom(high, high.sign, src);
  }
  // If either sign is 0, both flags are false, and two zeros or two infinities then go to the
  // local series instead of a rule that needs known signs.
  const bool sameSign = p->sign != 0 && p->sign == q->sign;
  const bool opposite = p->sign != 0 && p->sign == -q->sign;
  switch (p->kind) {
    case L::Zero:
      if (sameSign) return limitZero(p->sign, src);
      if (opposite) return limitIndetAddZero(ctx, *p, *q, src, eps, d, repeat);
      return limitIndetLocalRepr(ctx, src, eps, d);
    case L::Finite:
      return limitFinite(ctx, ctx.Add({p->val, q->val}), src);
    case L::Bounded:
      return limitBounded(sameSign ? p->sign : 0, src);
    case L::Infinite:
      if (sameSign) return limitInf(p->sign, src);
      if (opposite) return limitIndetAddInf(ctx, *p, *q, src, eps, d, repeat);
      return limitIndetLocalRepr(ctx, src, eps, d);
  }
  return none();
}

std::optional<limit> limitDiv(MemoryContext& ctx, const std::optional<limit>& p,
                              const std::optional<limit>& q, std::int32_t eps, int d, bool repeat) {
  if (!p || !q) return none();
  return limitDiv1(ctx, p, q, ctx.Div(p->src, q->src), eps, d, repeat);
}

std::optional<limit> limitDiv1(MemoryContext& ctx, const std::optional<limit>& p,
                               const std::optional<limit>& q, Expr src, std::int32_t eps, int d,
                               bool repeat) {
  if (!p || !q) return none();
  const int sign = p->sign * q->sign;
  switch (q->kind) {
    case L::Zero:
      switch (p->kind) {
        case L::Zero:
          return limitIndetDiv(ctx, *p, *q, src, eps, d, repeat);
        case L::Finite:
        case L::Infinite:
          // The side of the zero decides the sign: 3 over a zero from below gives 1 * -1, so -∞. A
          // zero of unknown side gives an infinity without sign.
          return limitInf(sign, src);
        case L::Bounded:
          return none();
      }
      break;
    case L::Finite:
      if (p->kind == L::Finite) return limitFinite(ctx, ctx.Div(p->val, q->val), src);
      // Dividing by a finite non-zero value keeps the kind of p and can only turn its sign: a zero
      // from above over -2 is a zero from below.
      return limitFrom(*p, sign, src);
    case L::Bounded: {
      // Over a denominator that oscillates clear of 0, a zero stays a zero
      // and an infinity an infinity, and a value oscillates; two
      // oscillations may cancel.
      if (p->kind == L::Bounded) return none();
      const int side = limitBoundedSide(ctx, q->src, eps, d, repeat);
      if (side == 0) return none();
      // The proven side replaces the sign stored in q: +∞ over -2 + sin(1/ε) has side -1 and gives
      // -∞.
      const int scaled = p->sign * side;
      if (p->kind == L::Finite) return limitBounded(scaled, src);
      return limitFrom(*p, scaled, src);
    }
    case L::Infinite:
      if (p->kind == L::Infinite) return limitIndetDiv(ctx, *p, *q, src, eps, d, repeat);
      // Here p is zero, finite or bounded, so the quotient vanishes; 3 over -∞ is a zero from
      // below.
      return limitZero(sign, src);
  }
  return none();
}

}  // namespace ng
