// The rules of the absolute value, argument, real and imaginary parts,
// conjugate, complex exponential and complex logarithm. Most of them read
// the operand as re + i im with real parts; the others push the operation
// through quotients, products, sums and powers. A power's modulus and
// conjugate go into the base only for a real exponent: |2^i| is 1, not
// |2|^i, and conj(2^i) is 2^(-i).

#include <optional>
#include <span>
#include <vector>

#include "ng/run/error.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/shape_matchers.h"
#include "ng/simplify/simplify.h"
#include "ng/simplify/simplify_rules.h"
#include "ng/special_values/special_angle_inverse.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/constant_exprs.h"

namespace ng {

namespace {

bool knownReal(MemoryContext& ctx, Expr x) {
  return inferRange(ctx, x).Real();
}

// sqrt(re^2 + im^2), raw over the canonical sum of the raw squares; a zero
// part adds no square.
Expr modulus(MemoryContext& ctx, Expr re, Expr im) {
  Expr squares[2];
  int n = 0;
  for (const Expr part : {re, im}) {
    if (!IsZero(part)) squares[n++] = ctx->Pow(part, kTwo);
  }
  return ctx->Sqrt(ctx.AddL(std::span<const Expr>(squares, n)));
}

// The angle of re + i im when its cosine and sine over the modulus are
// special values.
std::optional<Expr> specialArgument(MemoryContext& ctx, Expr re, Expr im) {
  const Expr r = Simplify(ctx, modulus(ctx, re, im));
  const Expr c = Simplify(ctx, ctx.Div(re, r));
  const Expr s = Simplify(ctx, ctx.Div(im, r));
  return argumentSpecialAngle(ctx, c, s);
}

Expr halfPi(MemoryContext& ctx, int sign) {
  return ctx->PlusMinus(ctx.Div(kPi, kTwo), sign);
}

Expr absRule(MemoryContext& ctx, Expr e) {
  const Expr z = ctx->Take1(e);
  if (IsZero(z)) return z;
  if (!ctx.opt().AlwaysMergePower) {
    if (const RealImag p = separateRealImag(ctx, z); p.Ok) {
      return Simplify(ctx, modulus(ctx, p.Real, p.Imag));
    }
  }
  switch (z.Type) {
    case ExprType::Div: {
      const auto [a, b] = ctx->Take2(z);
      const Expr na = ctx->Abs(a);
      return Simplify(ctx, ctx.Div(na, ctx->Abs(b)));
    }
    case ExprType::Mul: {
      // The real factors leave as the root of their square, the others one by
      // one.
      std::vector<Expr> real, factors;
      for (const Expr f : ctx->List(z)) (knownReal(ctx, f) ? real : factors).push_back(f);
      for (Expr& f : factors) f = ctx->Abs(f);
      if (!real.empty()) {
        const Expr product = ctx.MulL(real);
        factors.push_back(ctx->Sqrt(ctx->Pow(product, kTwo)));
      }
      return Simplify(ctx, ctx.MulL(factors));
    }
    case ExprType::Pow: {
      const auto [b, x] = ctx->Take2(z);
      if (!knownReal(ctx, x)) return e;
      return Simplify(ctx, ctx->Pow(ctx->Abs(b), x));
    }
    case ExprType::Cexp:
      return Simplify(ctx, ctx->Exp(ctx->Real(ctx->Take1(z))));
    default:
      return e;
  }
}

Expr argRule(MemoryContext& ctx, Expr e) {
  const Expr z = ctx->Take1(e);
  if (IsZero(z)) ctx.Error(ErrorType::ArgOfZero);
  const RealImag p = separateRealImag(ctx, z);
  if (!p.Ok) return e;
  if (IsZero(p.Imag)) {
    const int s = inferSign(ctx, p.Real);
    if (s > 0) return Expr::Integer(0);
    if (s < 0) return kPi;
  }
  if (IsZero(p.Real)) {
    if (const int s = inferSign(ctx, p.Imag)) return Simplify(ctx, halfPi(ctx, s));
  }
  if (const auto angle = specialArgument(ctx, p.Real, p.Imag)) return Simplify(ctx, *angle);
  return e;
}

Expr realRule(MemoryContext& ctx, Expr e) {
  const RealImag p = separateRealImag(ctx, ctx->Take1(e));
  return p.Ok ? Simplify(ctx, p.Real) : e;
}

Expr imagRule(MemoryContext& ctx, Expr e) {
  const RealImag p = separateRealImag(ctx, ctx->Take1(e));
  return p.Ok ? Simplify(ctx, p.Imag) : e;
}

// The conjugates of the operands of an n-ary node.
std::vector<Expr> conjugates(MemoryContext& ctx, Expr x) {
  std::vector<Expr> out;
  out.reserve(ctx->List(x).size());
  for (const Expr y : ctx->List(x)) out.push_back(ctx->Conj(y));
  return out;
}

Expr conjRule(MemoryContext& ctx, Expr e) {
  const Expr z = ctx->Take1(e);
  if (z.Type == ExprType::Conj) return ctx->Take1(z);
  if (const RealImag p = separateRealImag(ctx, z); p.Ok) {
    if (IsZero(p.Imag)) return Simplify(ctx, p.Real);
    return Simplify(ctx, ctx->Complex(p.Real, ctx->Minus(p.Imag)));
  }
  switch (z.Type) {
    case ExprType::Pow: {
      const auto [b, x] = ctx->Take2(z);
      if (!knownReal(ctx, x)) return e;
      return Simplify(ctx, ctx->Pow(ctx->Conj(b), x));
    }
    case ExprType::Mul:
      return Simplify(ctx, ctx.MulL(conjugates(ctx, z)));
    case ExprType::Add:
      return Simplify(ctx, ctx.AddL(conjugates(ctx, z)));
    case ExprType::Div: {
      const auto [a, b] = ctx->Take2(z);
      const Expr ca = ctx->Conj(a);
      return Simplify(ctx, ctx.Div(ca, ctx->Conj(b)));
    }
    default:
      return e;
  }
}

Expr cexpRule(MemoryContext& ctx, Expr e) {
  const Expr z = ctx->Take1(e);
  if (z.Type == ExprType::Clog) return ctx->Take1(z);
  if (const LogFactor f = extractOnly1Clog(ctx, z); f.Ok && inferRange(ctx, f.Rest).Integer()) {
    return Simplify(ctx, ctx->Pow(f.Argument, f.Rest));
  }
  const RealImag p = separateRealImag(ctx, z);
  if (!p.Ok) return e;
  if (IsZero(p.Real)) return Simplify(ctx, ctx->CIS(p.Imag));
  if (IsZero(p.Imag)) return Simplify(ctx, ctx->Exp(p.Real));
  const Expr exp = ctx->Exp(p.Real);
  return Simplify(ctx, ctx.Mul({exp, ctx->CIS(p.Imag)}));
}

// ln a + i t, raw logarithm over canonical sum and product.
Expr logPlusIAngle(MemoryContext& ctx, Expr a, Expr t) {
  const Expr log = ctx->LogE(a);
  return ctx.Add({log, ctx.Mul({kI, t})});
}

Expr clogRule(MemoryContext& ctx, Expr e) {
  const Expr z = ctx->Take1(e);
  if (IsZero(z)) ctx.Error(ErrorType::LogOfZero);
  const RealImag p = separateRealImag(ctx, z);
  if (!p.Ok) return e;
  if (IsZero(p.Imag)) {
    const int s = inferSign(ctx, p.Real);
    if (s > 0) return Simplify(ctx, ctx->LogE(p.Real));
    if (s < 0) return Simplify(ctx, logPlusIAngle(ctx, ctx->Minus(p.Real), kPi));
  }
  if (IsZero(p.Real)) {
    if (const int s = inferSign(ctx, p.Imag)) {
      const Expr a = ctx->PlusMinus(p.Imag, s);
      return Simplify(ctx, logPlusIAngle(ctx, a, halfPi(ctx, s)));
    }
  }
  if (const auto angle = specialArgument(ctx, p.Real, p.Imag)) {
    const Expr r = modulus(ctx, p.Real, p.Imag);
    return Simplify(ctx, logPlusIAngle(ctx, r, *angle));
  }
  return e;
}

}  // namespace

void AddComplexPartRules(SimplifyRules& rules) {
  rules.Set(ExprType::Abs, absRule);
  rules.Set(ExprType::Arg, argRule);
  rules.Set(ExprType::Real, realRule);
  rules.Set(ExprType::Imag, imagRule);
  rules.Set(ExprType::Conj, conjRule);
  rules.Set(ExprType::Cexp, cexpRule);
  rules.Set(ExprType::Clog, clogRule);
}

}  // namespace ng
