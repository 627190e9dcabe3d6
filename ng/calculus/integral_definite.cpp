// Definite integrals from a primitive and its limits at the ends.

#include <optional>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "ng/calculus/integral.h"
#include "ng/calculus/limit.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/simplify.h"
#include "util/sort.h"

namespace ng {

namespace {

// The verdict of one interval from the limit of −F at its lower end (p) and
// of F at its upper end (q).
integralResult combine(MemoryContext& ctx, const std::optional<limit>& p,
                       const std::optional<limit>& q) {
  if (!p || !q) return {integralCode::EndLimitFailed, {}};
  if (p->kind == limitKind::Bounded || q->kind == limitKind::Bounded) {
    return {integralCode::Diverges, {}};
  }
  const auto infinity = [](int sign) {
    return integralResult{sign > 0   ? integralCode::PlusInfinity
                          : sign < 0 ? integralCode::MinusInfinity
                                     : integralCode::Diverges,
                          {}};
  };
  if (p->kind == q->kind) {
    switch (p->kind) {
      case limitKind::Finite:
        return {integralCode::Value, ctx.Add({p->val, q->val})};
      case limitKind::Zero:
        return {integralCode::Value, Expr::Integer(0)};
      default: {
        const bool signed_ = p->sign != 0 && q->sign != 0;
        return infinity(signed_ ? p->sign + q->sign : 0);
      }
    }
  }
  const limit& larger = p->kind > q->kind ? *p : *q;
  if (larger.kind == limitKind::Finite) return {integralCode::Value, larger.val};
  return infinity(larger.sign);
}

// A finite end: the limit at the point from the side d; an infinite one:
// the limit at the infinity of sign d.
std::optional<limit> endLimit(MemoryContext& ctx, const std::optional<Expr>& point, int d,
                              std::int32_t x, Expr body) {
  const limitResult r =
      point ? getLimitToValue(ctx, *point, d, x, body) : getLimitToInfinity(ctx, d, x, body);
  return r.Limit;
}

// The integral of the primitive F from a to b, each end approached from the
// side given.
integralResult piece(MemoryContext& ctx, Expr F, std::int32_t x, const std::optional<Expr>& a,
                     int fromA, const std::optional<Expr>& b, int fromB) {
  const Expr minusF = ctx->Minus(F);
  const std::optional<limit> p = endLimit(ctx, a, a ? fromA : -1, x, minusF);
  const std::optional<limit> q = endLimit(ctx, b, b ? fromB : 1, x, F);
  return combine(ctx, p, q);
}

// The real value of a number (an expression without free symbols), or none.
std::optional<df::Real> realNumber(MemoryContext& ctx, Expr e) {
  const Numeric v = EvalN2(ctx, e, NumericBindings(), 1);
  if (v.Exception.Any() || !v.Value || v.Value.size() != 1) return std::nullopt;
  const df::Complex z = v.Value[0];
  if (!z.Good()) return std::nullopt;
  return z.ExactlyReal();
}

struct splitPoints {
  bool Decided = true;
  // The zeros strictly inside, in the order met from lo to hi.
  std::vector<Expr> Inside;
};

// The singular points of the primitive that lie strictly between numeric
// bounds; undecided when a zero is not a number while the bounds are.
splitPoints inside(MemoryContext& ctx, const singularPoints& zeros, Expr lo, Expr hi) {
  splitPoints out;
  if (zeros.empty()) return out;
  const std::optional<df::Real> a = realNumber(ctx, lo);
  const std::optional<df::Real> b = realNumber(ctx, hi);
  if (!a || !b) return out;  // symbolic bounds: the ends alone decide
  const bool ascending = df::Less(*a, *b);
  const df::Real low = ascending ? *a : *b, high = ascending ? *b : *a;
  std::vector<std::pair<df::Real, Expr>> found;
  for (const Expr z0 : zeros) {
    const Expr z = Simplify(ctx, z0);
    const Numeric v = EvalN2(ctx, z, NumericBindings(), 1);
    if (v.Exception.Any() || !v.Value || !v.Value[0].Good()) {
      out.Decided = false;
      return out;
    }
    const std::optional<df::Real> r = v.Value[0].ExactlyReal();
    if (!r || !df::Less(low, *r) || !df::Less(*r, high)) continue;  // off the path
    bool seen = false;
    for (const auto& f : found) seen = seen || df::ExactlyEqual(f.first, *r);
    if (!seen) found.emplace_back(*r, z);
  }
  util::SortStable(found, [ascending](const auto& p, const auto& q) {
    return ascending ? df::Less(p.first, q.first) : df::Less(q.first, p.first);
  });
  for (const auto& f : found) out.Inside.push_back(f.second);
  return out;
}

}  // namespace

integralResult integral(MemoryContext& ctx, Expr f, std::int32_t x, std::optional<Expr> lo,
                        std::optional<Expr> hi) {
  f = Simplify(ctx, f);
  if (lo) lo = Simplify(ctx, *lo);
  if (hi) hi = Simplify(ctx, *hi);
  if (IsZero(f) || (lo && hi && ctx.Compare(*lo, *hi) == 0)) {
    return {integralCode::Value, Expr::Integer(0)};
  }
  // The end limits are real limits: a bound off the real axis has no path
  // they could follow. The kept integral is left to numeric integration,
  // which takes the straight segment.
  for (const std::optional<Expr>& bound : {lo, hi}) {
    if (bound && !inferRange(ctx, *bound).Real()) return {};
  }
  const RealImag parts = separateRealImag(ctx, f);
  if (!parts.Ok) return {};
  singularPoints zeros;
  const std::optional<Expr> F = primitiveFunction2(ctx, parts.Real, parts.Imag, x, &zeros);
  if (!F) return {};

  if (!lo || !hi) return piece(ctx, *F, x, lo, 1, hi, -1);
  const splitPoints split = inside(ctx, zeros, *lo, *hi);
  // A primitive singular somewhere between numeric bounds, where is unknown:
  // no answer rather than a wrong one.
  if (!split.Decided) return {};
  if (split.Inside.empty()) return piece(ctx, *F, x, lo, 1, hi, -1);

  // Split at each singular point, every end approached from inside its
  // piece; the pieces' verdicts add up.
  const bool ascending = df::Less(*realNumber(ctx, *lo), *realNumber(ctx, *hi));
  const int up = ascending ? 1 : -1;
  std::vector<Expr> ends{*lo};
  ends.insert(ends.end(), split.Inside.begin(), split.Inside.end());
  ends.push_back(*hi);
  std::vector<Expr> values;
  bool plus = false, minus = false;
  for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
    const integralResult r = piece(ctx, *F, x, ends[k], up, ends[k + 1], -up);
    switch (r.code) {
      case integralCode::Value:
        values.push_back(r.value);
        break;
      case integralCode::PlusInfinity:
        plus = true;
        break;
      case integralCode::MinusInfinity:
        minus = true;
        break;
      default:
        return r;
    }
  }
  if (plus && minus) return {integralCode::Diverges, {}};
  if (plus) return {integralCode::PlusInfinity, {}};
  if (minus) return {integralCode::MinusInfinity, {}};
  return {integralCode::Value, ctx.AddL(values)};
}

}  // namespace ng
