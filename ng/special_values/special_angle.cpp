/*
 * Recognises rational multiples of pi and gives their exact cosine and sine. fracPi reads an
 * expression as a fraction of pi; specialAngleFracPiXY turns the fraction into a step within one
 * turn, takes the first-quadrant values and rotates them by whole quadrants.
 * separateSpecialAngleXY sends the terms of a sum down the same path to split off the one special
 * angle.
 */
#include "ng/special_values/special_angle.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "ng/simplify/expand.h"
#include "ng/simplify/few_exprs.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/coeff_split.h"
#include "util/list.h"

namespace ng {

std::optional<Frac64> fracPi(MemoryContext& ctx, Expr x) {
  const auto [c, r] = shiftCoeff(ctx.Mem(), x);
  // The sign is taken off and the rest read again, so -1 times pi/4 gives 1/4 and then -1/4.
  if (c.V == -1) {
    const std::optional<Frac64> f = fracPi(ctx, r);
    if (!f) return std::nullopt;
    return NegateF(*f);
  }
  Expr numerator = x;
  std::int32_t denominator = 1;
  if (x.Type == ExprType::Div) {
    const auto [n, d] = ctx->Take2(x);
    // Quotients by 0 fail elsewhere; here they are no angle.
    if (d.Type != ExprType::Integer || d.Value == 0 || d.Value == INT32_MIN) return std::nullopt;
    numerator = n;
    denominator = d.Value;
  }
  const auto [c2, r2] = shiftCoeff(ctx.Mem(), numerator);
  // Tested before the check for pi, which a zero numerator would fail.
  if (c2.V == 0) return ZeroF();
  if (r2.Type != ExprType::Symbol || r2.Value != kSymPi) return std::nullopt;
  // For 6 pi / 4 this reduces 6/4 to 3/2.
  return ReduceF(c2.V, denominator);
}

namespace {

// The pair of r * pi / 12 for r in 0 to 5 (the first quadrant).
AngleXY firstQuadrant(MemoryContext& ctx, std::int64_t r) {
  Memory& m = ctx.Mem();
  const Expr one = Expr::Integer(1);
  const Expr two = Expr::Integer(2);
  const Expr four = Expr::Integer(4);
  switch (r) {
    case 0:
      return {one, Expr::Integer(0)};
    // These two angles add up to pi/2, so they share the same two values with cosine and sine
    // swapped.
    case 1:
    case 5: {
      const Expr sqrt6 = m.Sqrt(Expr::Integer(6));
      const Expr sqrt2 = m.Sqrt(two);
      const Expr sum = m.Div(ctx.Add({sqrt6, sqrt2}), four);
      const Expr difference = m.Div(m.Sub(sqrt6, sqrt2), four);
      return r == 1 ? AngleXY{sum, difference} : AngleXY{difference, sum};
    }
    case 2: {
      const Expr c = m.Div(m.Sqrt(Expr::Integer(3)), two);
      return {c, m.Div(one, two)};
    }
    case 3: {
      const Expr c = m.Div(m.Sqrt(two), two);
      return {c, m.Div(m.Sqrt(two), two)};
    }
    // Only r = 4, the angle pi/3, is left for this case.
    default: {
      const Expr c = m.Div(one, two);
      return {c, m.Div(m.Sqrt(Expr::Integer(3)), two)};
    }
  }
}

}  // namespace

std::optional<AngleXY> specialAngleFracPiXY(MemoryContext& ctx, std::int32_t p, std::int32_t q) {
  // Testing q <= 0 first also keeps the remainder from dividing by zero.
  if (q <= 0 || 12 % q != 0) return std::nullopt;
  // The angle in steps of pi/12 within one turn.
  std::int64_t s = std::int64_t{p} * (12 / q) % 24;
  // The remainder keeps the sign of p: -3/4 gives -9, which becomes 15, that is two whole
  // quadrants and r = 3.
  if (s < 0) s += 24;
  const AngleXY a = firstQuadrant(ctx, s % 6);
  Memory& m = ctx.Mem();
  // Each quadrant adds pi/2, which turns (cos, sin) into (-sin, cos). For 2/3, s is 8, so the pair
  // of pi/6 is turned once, giving -1/2 and sqrt(3)/2.
  switch (s / 6) {
    case 1:
      return AngleXY{m.Minus(a.Sin), a.Cos};
    case 2:
      return AngleXY{m.Minus(a.Cos), m.Minus(a.Sin)};
    case 3:
      return AngleXY{a.Sin, m.Minus(a.Cos)};
    default:
      return a;
  }
}

std::optional<AngleXY> specialAngleXY(MemoryContext& ctx, Expr x) {
  const std::optional<Frac64> f = fracPi(ctx, x);
  if (!f) return std::nullopt;
  return specialAngleFracPiXY(ctx, f->Num.V, f->Den.V);
}

std::optional<SeparatedAngle> separateSpecialAngleXY(MemoryContext& ctx, Expr x) {
  FewExprs few;
  dispatchDenominatorInto(ctx, x, few);
  if (few.size() < 2) return std::nullopt;
  const std::vector<Expr> terms(few.begin(), few.end());
  auto special = util::MapExactlyOne(terms, [&ctx](Expr t) {
    // The flag tells whether the term counts as special; the default pair only fills the place for
    // one that does not.
    const std::optional<AngleXY> a = specialAngleXY(ctx, t);
    return std::pair<AngleXY, bool>(a.value_or(AngleXY{}), a.has_value());
  });
  if (!special.ok) return std::nullopt;
  return SeparatedAngle{special.image, ctx.AddL(special.others)};
}

}  // namespace ng
