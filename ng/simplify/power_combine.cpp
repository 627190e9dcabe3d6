/*
 * Integer exponents of like bases are added or subtracted directly in 64 bits, and Simplify takes
 * over for symbolic exponents and for results that leave 32 bits.
 */
#include "ng/simplify/power_combine.h"

#include <cstdint>

#include "ng/store/builtin_symbols.h"
#include "ng/store/int32.h"
#include "ng/store/structural_order.h"

namespace ng {

Expr power_detail::differenceOfExponents(MemoryContext& ctx, Expr x, Expr y) {
  if (x.Type == ExprType::Integer && y.Type == ExprType::Integer) {
    // Widened before subtracting: 2147483647 - (-1) gives 2147483648 without wrapping, fails
    // IsInt32 and goes to Simplify as a difference node.
    const std::int64_t d = std::int64_t{x.Value} - y.Value;
    if (IsInt32(d)) return Expr::Integer(static_cast<std::int32_t>(d)).WithFlags(kFlagSimplified);
  }
  return Simplify(ctx, ctx->Sub(x, y));
}

Expr power_detail::sumOfExponents(MemoryContext& ctx, std::span<const Expr> exponents) {
  if (exponents.size() == 1) return Simplify(ctx, exponents[0]);
  // Integer exponents, the most common ones, added at once: what the sum
  // rule would give, unless the sum leaves 32 bits (then it fails there).
  std::int64_t sum = 0;
  bool integers = true;
  for (const Expr e : exponents) {
    // Once false this stays false, so for 2, y, 3 the sum stops at 2 and is discarded.
    integers = integers && e.Type == ExprType::Integer;
    if (integers) sum += e.Value;
  }
  if (integers && IsInt32(sum)) {
    return Expr::Integer(static_cast<std::int32_t>(sum)).WithFlags(kFlagSimplified);
  }
  return Simplify(ctx, ctx.AddL(exponents));
}

ExprVector combinePower(MemoryContext& ctx, const ExprVector& a, const ExprVector& b) {
  // Exponents 2 and -2 of a shared base sum to 0, which isZeroExponent then recognises.
  return combine(a, b, Expr::Integer(0), power_detail::isZeroExponent, [&ctx](Expr x, Expr y) {
    const Expr pair[] = {x, y};
    return power_detail::sumOfExponents(ctx, pair);
  });
}

FewExprs powersOf(MemoryContext& ctx, const ExprVector& v, const ExprBasis& b) {
  vs_detail::assertDistinct(v.numbers());
  FewExprs out;
  out.reserve(v.bases.size());
  for (int i = 0; i < v.dim(); ++i) {
    // One power is pushed per entry, so out[i] belongs to v.bases[i]; b must be the basis those
    // numbers index.
    out.push_back(unshiftPower(ctx.Mem(), v.coefficients[i], b.get(v.bases[i])));
  }
  return out;
}

std::pair<Expr, bool> powerComponentCheckReducible(MemoryContext& ctx, Expr y, Expr x) {
  // kSymI is excluded because its integer powers reduce: i^2 must reach Simplify below.
  if (y.Type == ExprType::Integer && x.Type == ExprType::Symbol && x.Value != kSymI) {
    return {Expr{}, false};
  }
  if (IsOne(y)) {
    switch (x.Type) {
      case ExprType::Integer:
      case ExprType::Pow:
      case ExprType::Mul:
      case ExprType::Div:
        return {x, true};
      default:
        return {Expr{}, false};
    }
  }
  const Expr plain = ctx->Pow(x, y);
  const Expr simplified = Simplify(ctx, plain);
  // The comparison needs the node as built, before simplification, hence both handles are kept.
  return {simplified, NotEqual(ctx.Mem(), simplified, plain)};
}

}  // namespace ng
