// Definite integrals from a primitive and its limits at the ends.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "df/complex.h"
#include "ng/analysis/inspect.h"
#include "ng/analysis/sign_decision.h"
#include "ng/calculus/integral.h"
#include "ng/calculus/limit.h"
#include "ng/eval/error.h"
#include "ng/numeric/number_value.h"
#include "ng/simplify/simplify.h"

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

// A bound or a singular point, with its decimal value when it is a real
// number.
struct point {
  Expr At;
  std::optional<df::Real> Value;
};

point pointOf(MemoryContext& ctx, Expr e) {
  return {e, RealValueOfNumber(ctx, e)};
}

Expr difference(MemoryContext& ctx, Expr a, Expr b) {
  return ctx.Add({a, ctx->Minus(b)});
}

// The sign of a − b: from the decimal values when both are numbers, else as
// the engine proves the sign of the simplified difference.
KnownSign differenceSign(MemoryContext& ctx, const point& a, const point& b) {
  if (a.Value && b.Value) {
    if (df::Less(*b.Value, *a.Value)) return KnownSign::Positive;
    if (df::Less(*a.Value, *b.Value)) return KnownSign::Negative;
    return df::ExactlyEqual(*a.Value, *b.Value) ? KnownSign::Zero : KnownSign::Unknown;
  }
  return decideSign(ctx, Simplify(ctx, difference(ctx, a.At, b.At)));
}

// The sign of (hi − z)/(z − lo), which no value of the symbols makes
// positive when the two differences are multiples of each other of opposite
// signs (2p − 4 and 2 − p).
KnownSign ratioSign(MemoryContext& ctx, const point& hi, const point& z, const point& lo) {
  const Expr ratio = ctx.Div(difference(ctx, hi.At, z.At), difference(ctx, z.At, lo.At));
  return decideSign(ctx, Simplify(ctx, ratio));
}

struct splitPoints {
  bool Decided = true;
  // +1 from lo up to hi, -1 down, 0 not known.
  int Direction = 0;
  // The singular points strictly inside, in the order met from lo to hi.
  std::vector<Expr> Inside;
  // A singular point at an end, and the direction not known: the answer
  // must be the same both ways.
  bool EitherWay = false;
};

// The singular points of the primitive strictly between the ends (an absent
// end is infinite), each placed by the signs of z − lo and hi − z; undecided
// when a point's place, or the order of two inside, is not proven.
splitPoints inside(MemoryContext& ctx, const singularPoints& zeros, const std::optional<point>& lo,
                   const std::optional<point>& hi) {
  splitPoints out;
  if (!lo || !hi) {
    out.Direction = 1;
  } else {
    const KnownSign s = differenceSign(ctx, *hi, *lo);
    out.Direction = s == KnownSign::Positive ? 1 : s == KnownSign::Negative ? -1 : 0;
  }
  const auto undecided = [&out] {
    out.Decided = false;
    out.Inside.clear();
    return out;
  };
  std::vector<point> found;  // ascending
  bool atEnd = false;
  for (const Expr z0 : zeros) {
    const point z = pointOf(ctx, Simplify(ctx, z0));
    if (!z.Value) {
      // A number off the real axis lies off the path; any other point must
      // be real to be placed.
      if (const std::optional<df::Complex> v = ValueOfNumber(ctx, z.At)) {
        if (!v->ExactlyReal()) continue;
      }
      if (!inferRange(ctx, z.At).Real()) return undecided();
    }
    const KnownSign below = lo ? differenceSign(ctx, z, *lo) : KnownSign::Positive;
    const KnownSign above = hi ? differenceSign(ctx, *hi, z) : KnownSign::Positive;
    const bool up = below == KnownSign::Positive && above == KnownSign::Positive;
    const bool down = below == KnownSign::Negative && above == KnownSign::Negative;
    if (!up && !down) {
      // At an end: its limit there must be taken from inside.
      if (below == KnownSign::Zero || above == KnownSign::Zero) {
        atEnd = true;
        continue;
      }
      // (z − lo)(hi − z) ≤ 0: not strictly between the ends.
      if ((AtLeastZero(below) && AtMostZero(above)) || (AtMostZero(below) && AtLeastZero(above)) ||
          (lo && hi && AtMostZero(ratioSign(ctx, *hi, z, *lo)))) {
        continue;
      }
      return undecided();
    }
    out.Direction = up ? 1 : -1;
    // Its place among the points found so far.
    std::size_t k = 0;
    bool same = false;
    for (; k < found.size(); ++k) {
      const KnownSign s = differenceSign(ctx, z, found[k]);
      if (s == KnownSign::Zero) same = true;
      if (s == KnownSign::Zero || s == KnownSign::Negative) break;
      if (s != KnownSign::Positive) return undecided();
    }
    if (same) continue;
    for (std::size_t j = k; j < found.size(); ++j) {
      if (differenceSign(ctx, found[j], z) != KnownSign::Positive) return undecided();
    }
    found.insert(found.begin() + static_cast<std::ptrdiff_t>(k), z);
  }
  out.EitherWay = atEnd && out.Direction == 0;
  for (const point& f : found) out.Inside.push_back(f.At);
  if (out.Direction < 0) std::reverse(out.Inside.begin(), out.Inside.end());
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

  std::optional<point> low, high;
  if (lo) low = pointOf(ctx, *lo);
  if (hi) high = pointOf(ctx, *hi);
  const splitPoints split = inside(ctx, zeros, low, high);
  // A primitive singular somewhere near the interval, where is unknown: no
  // answer rather than a wrong one.
  if (!split.Decided) return {};
  // Each end approached from inside the interval, whichever way it runs
  // (upwards when that is not known).
  const int up = split.Direction < 0 ? -1 : 1;
  if (split.Inside.empty()) {
    const integralResult r = piece(ctx, *F, x, lo, up, hi, -up);
    if (!split.EitherWay) return r;
    // Downwards as well: which side of the end is inside is not known.
    integralResult down;
    try {
      down = piece(ctx, *F, x, lo, -1, hi, 1);
    } catch (const Error& e) {
      // No real limit from that side (√(x − p) below p): not the same.
      if (e.Type == ErrorType::ArenaExhausted || e.Type == ErrorType::RecursionTooDeep) throw;
      return {};
    }
    if (r.code != down.code) return {};
    if (r.code == integralCode::Value &&
        !IsZero(Simplify(ctx, difference(ctx, r.value, down.value)))) {
      return {};
    }
    return r;
  }

  // Split at each singular point, every end approached from inside its
  // piece; the pieces' verdicts add up.
  std::vector<std::optional<Expr>> ends{lo};
  ends.insert(ends.end(), split.Inside.begin(), split.Inside.end());
  ends.push_back(hi);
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
