// The rules of sine, cosine and tangent and of their inverse functions:
// parity, exact values at special angles, the addition theorem for a special
// angle plus a rest, whole multiples of pi, and the compositions with the
// inverse functions. A tangent becomes sine over cosine unless the run keeps
// tangents independent.

#include <utility>

#include "ng/run/error.h"
#include "ng/simplify/coefficients.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/special_values/special_angle.h"
#include "ng/special_values/special_angle_intpi.h"
#include "ng/special_values/special_angle_inverse.h"
#include "ng/store/constant_exprs.h"
#include "ng/store/matchers.h"
#include "ng/store/structural_order.h"

namespace ng {

namespace {

// sqrt(1 - z^2), raw.
Expr sqrtOneMinusSquare(MemoryContext& ctx, Expr z) {
  Memory& m = ctx.Mem();
  const Expr square = m.Pow(z, Expr::Integer(2));
  return m.Sqrt(m.Sub(kOne, square));
}

// numerator / sqrt(1 + z^2): the sine (numerator z) and cosine (numerator 1)
// of atan z.
Expr overSqrtOnePlusSquare(MemoryContext& ctx, Expr numerator, Expr z) {
  const Expr square = ctx->Pow(z, Expr::Integer(2));
  return ctx.Div(numerator, ctx->Sqrt(ctx.Add({kOne, square})));
}

Expr sinRule(MemoryContext& ctx, Expr e) {
  const Expr x = ctx->Take1(e);
  if (const auto [negated, ok] = checkNegativeCoeff(ctx, x); ok) {
    return Simplify(ctx, ctx->Minus(ctx->Sin(negated)));
  }
  if (const auto a = specialAngleXY(ctx, x)) return Simplify(ctx, a->Sin);
  if (const auto s = separateSpecialAngleXY(ctx, x)) {
    // sin(t + r) = sin t cos r + cos t sin r
    const Expr first = ctx.Mul({s->XY.Sin, ctx->Cos(s->Rest)});
    const Expr second = ctx.Mul({s->XY.Cos, ctx->Sin(s->Rest)});
    return Simplify(ctx, ctx.Add({first, second}));
  }
  if (checkIntPI(ctx, x)) return Expr::Integer(0);
  if (const auto t = checkTermIntPI(ctx, x); t && t->Even) {
    return Simplify(ctx, ctx->Sin(t->Rest));
  }
  switch (x.Type) {
    case ExprType::Asin:
      return ctx->Take1(x);
    case ExprType::Acos:
      return Simplify(ctx, sqrtOneMinusSquare(ctx, ctx->Take1(x)));
    case ExprType::Atan: {
      const Expr z = ctx->Take1(x);
      return Simplify(ctx, overSqrtOnePlusSquare(ctx, z, z));
    }
    default:
      return e;
  }
}

Expr cosRule(MemoryContext& ctx, Expr e) {
  const Expr x = ctx->Take1(e);
  if (const auto [negated, ok] = checkNegativeCoeff(ctx, x); ok) {
    return Simplify(ctx, ctx->Cos(negated));
  }
  if (const auto a = specialAngleXY(ctx, x)) return Simplify(ctx, a->Cos);
  if (const auto s = separateSpecialAngleXY(ctx, x)) {
    // cos(t + r) = cos t cos r - sin t sin r
    const Expr first = ctx.Mul({s->XY.Cos, ctx->Cos(s->Rest)});
    const Expr second = ctx.Mul({s->XY.Sin, ctx->Sin(s->Rest)});
    return Simplify(ctx, ctx->Sub(first, second));
  }
  // An odd or unknown multiple of pi is left to the rules below.
  if (checkIntPI(ctx, x).value_or(false)) return kOne;
  if (const auto t = checkTermIntPI(ctx, x); t && t->Even) {
    return Simplify(ctx, ctx->Cos(t->Rest));
  }
  switch (x.Type) {
    case ExprType::Asin:
      return Simplify(ctx, sqrtOneMinusSquare(ctx, ctx->Take1(x)));
    case ExprType::Acos:
      return ctx->Take1(x);
    case ExprType::Atan:
      return Simplify(ctx, overSqrtOnePlusSquare(ctx, kOne, ctx->Take1(x)));
    default:
      return e;
  }
}

// The tangent kept as a tangent, with the integer coefficients of its sine
// and cosine.
Expr independentTangent(MemoryContext& ctx, Expr e, Expr sinX, Expr cosX, Expr s, Expr c) {
  if (Equal(ctx.Mem(), s, sinX) && Equal(ctx.Mem(), c, cosX)) return e;
  const auto [k1, s1] = shiftCoeff(ctx.Mem(), s);
  const auto [k2, c1] = shiftCoeff(ctx.Mem(), c);
  if (const auto [angle, ok] = MatchTanFrac(ctx.Mem(), s1, c1); ok) {
    const Expr numerator = unshiftCoeff(ctx, k1, ctx->Tan(angle));
    return Simplify(ctx, ctx.Div(numerator, Expr::Integer(k2.V)));
  }
  if (const auto [angle, ok] = MatchCotFrac(ctx.Mem(), s1, c1); ok) {
    const Expr denominator = unshiftCoeff(ctx, k2, ctx->Tan(angle));
    return Simplify(ctx, ctx.Div(Expr::Integer(k1.V), denominator));
  }
  return Simplify(ctx, ctx.Div(s, c));
}

Expr tanRule(MemoryContext& ctx, Expr e) {
  const Expr x = ctx->Take1(e);
  if (checkIntPI(ctx, x)) return Expr::Integer(0);
  if (const auto t = checkTermIntPI(ctx, x)) return Simplify(ctx, ctx->Tan(t->Rest));
  const Expr sinX = ctx->Sin(x);
  const Expr cosX = ctx->Cos(x);
  const Expr s = Simplify(ctx, sinX);
  const Expr c = Simplify(ctx, cosX);
  if (IsZero(c)) ctx.Error1(ErrorType::TangentUndefined, e);
  if (ctx.opt().IndependentTangent) return independentTangent(ctx, e, sinX, cosX, s, c);
  return Simplify(ctx, ctx.Div(s, c));
}

Expr asinRule(MemoryContext& ctx, Expr e) {
  const Expr x = ctx->Take1(e);
  if (const auto [negated, ok] = checkNegativeCoeff(ctx, x); ok) {
    return Simplify(ctx, ctx->Minus(ctx->Asin(negated)));
  }
  if (const auto angle = arcsinSpeicalAngle(ctx, x)) return Simplify(ctx, *angle);
  if (ctx.opt().CancelArcTrig && x.Type == ExprType::Sin) return ctx->Take1(x);
  return e;
}

Expr acosRule(MemoryContext& ctx, Expr e) {
  const Expr x = ctx->Take1(e);
  if (const auto angle = arccosSpecialAngle(ctx, x)) return Simplify(ctx, *angle);
  if (ctx.opt().CancelArcTrig && x.Type == ExprType::Cos) return ctx->Take1(x);
  return e;
}

Expr atanRule(MemoryContext& ctx, Expr e) {
  const Expr x = ctx->Take1(e);
  if (const auto [negated, ok] = checkNegativeCoeff(ctx, x); ok) {
    return Simplify(ctx, ctx->Minus(ctx->Atan(negated)));
  }
  if (const auto angle = arctanSpecialAngle(ctx, x)) return Simplify(ctx, *angle);
  if (ctx.opt().CancelArcTrig) {
    if (x.Type == ExprType::Tan) return ctx->Take1(x);
    if (x.Type == ExprType::Div) {
      const auto [n, d] = ctx->Take2(x);
      if (const auto [angle, ok] = MatchTanFrac(ctx.Mem(), n, d); ok) return angle;
    }
  }
  return e;
}

}  // namespace

void AddTrigRules(SimplifyRules& rules) {
  rules.Set(ExprType::Sin, sinRule);
  rules.Set(ExprType::Cos, cosRule);
  rules.Set(ExprType::Tan, tanRule);
  rules.Set(ExprType::Asin, asinRule);
  rules.Set(ExprType::Acos, acosRule);
  rules.Set(ExprType::Atan, atanRule);
}

}  // namespace ng
