/*
 * Arithmetic on powers held as vectors of exponents over a basis: exponents are added and
 * simplified, and vectors are turned back into power expressions. A separate check tells whether a
 * single power x^y simplifies to something else.
 */
#include "ng/power_combine.h"

#include "ng/builtin_symbols.h"
#include "ng/structural_order.h"

namespace ng {

Expr power_detail::sumOfExponents(MemoryContext& ctx, std::span<const Expr> exponents) {
  if (exponents.size() == 1) return Simplify(ctx, exponents[0]);
  return Simplify(ctx, ctx.AddL(exponents));
}

ExprVector combinePower(MemoryContext& ctx, const ExprVector& a, const ExprVector& b) {
  return combine(a, b, Expr::Integer(0), power_detail::isZeroExponent, [&ctx](Expr x, Expr y) {
    const Expr pair[] = {x, y};
    return Simplify(ctx, ctx.AddL(pair));
  });
}

std::vector<Expr> powersOf(MemoryContext& ctx, const ExprVector& v, const ExprBasis& b) {
  return devectorize(v, b, nullptr,
                     [&ctx](Expr y, Expr x) { return unshiftPower(ctx.Mem(), y, x); });
}

std::pair<Expr, bool> powerComponentCheckReducible(MemoryContext& ctx, Expr y, Expr x) {
  // An integer power of a plain symbol is answered without running the simplifier; i is left out
  // because its powers reduce, as i^2 = -1.
  if (y.Type == ExprType::Integer && x.Type == ExprType::Symbol && x.Value != kSymI) {
    return {Expr::Integer(0), false};
  }
  if (IsOne(y)) {
    switch (x.Type) {
      // With exponent 1 these bases are themselves the result, so x is returned without being
      // simplified.
      case ExprType::Integer:
      case ExprType::Pow:
      case ExprType::Mul:
      case ExprType::Div:
        return {x, true};
      default:
        return {Expr::Integer(0), false};
    }
  }
  const Expr plain = ctx->Pow(x, y);
  const Expr simplified = Simplify(ctx, plain);
  // The comparison is by structure, as an equal result may be another instance.
  if (NotEqual(ctx.Mem(), simplified, plain)) return {simplified, true};
  return {Expr::Integer(0), false};
}

}  // namespace ng
