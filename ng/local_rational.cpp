/*
 * Exact rational arithmetic on 128-bit numerators and denominators, for sums and products of
 * literal numbers. Of() reads an expression, Add() and Mul() update the value in place, and
 * ToExpr() turns it back into an expression. Between calls the fraction stays in lowest terms with
 * a positive denominator; the 32-bit range is checked only on the way out.
 */
#include "ng/local_rational.h"

#include "ng/int32.h"
#include "ng/simplify.h"

namespace ng {

namespace {

using wide = __int128;

wide gcd(wide a, wide b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const wide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Symmetric range, so the negative of an accepted value is accepted too.
bool engineInteger(wide v) {
  return v >= -kMaxInt32 && v <= kMaxInt32;
}

}  // namespace

std::optional<localRational> localRational::Of(const Memory& m, Expr x) {
  if (x.Type == ExprType::Integer) return Integer(x.Value);
  if (x.Type != ExprType::Div) return std::nullopt;
  const auto [n, d] = m.Take2(x);
  if (n.Type != ExprType::Integer || d.Type != ExprType::Integer || d.Value == 0) {
    return std::nullopt;
  }
  localRational r(n.Value, d.Value);
  r.reduce();
  return r;
}

// The sign moves to the numerator first: 4/-6 becomes -4/6, then -2/3.
void localRational::reduce() {
  if (den_ < 0) {
    num_ = -num_;
    den_ = -den_;
  }
  const wide g = gcd(num_, den_);
  if (g > 1) {
    num_ /= g;
    den_ /= g;
  }
  if (num_ == 0) den_ = 1;
}

bool localRational::Add(const localRational& b) {
  // a/c + b/d over the least common denominator.
  const wide g = gcd(den_, b.den_);
  // For 1/6 + 1/4, g = 2, cg = 3 and dg = 2, giving (2 + 3) / 12.
  const wide cg = den_ / g, dg = b.den_ / g;
  wide l, r, den;
  // On overflow num_ may already be overwritten, so the value is unusable after false.
  if (__builtin_mul_overflow(num_, dg, &l) || __builtin_mul_overflow(b.num_, cg, &r) ||
      __builtin_add_overflow(l, r, &num_) || __builtin_mul_overflow(den_, dg, &den)) {
    return false;
  }
  den_ = den;
  reduce();
  return true;
}

bool localRational::Mul(const localRational& b) {
  // Cross-cancelled first, so no intermediate exceeds the result.
  const wide g1 = gcd(num_, b.den_), g2 = gcd(b.num_, den_);
  const wide n1 = g1 > 1 ? num_ / g1 : num_, d2 = g1 > 1 ? b.den_ / g1 : b.den_;
  const wide n2 = g2 > 1 ? b.num_ / g2 : b.num_, d1 = g2 > 1 ? den_ / g2 : den_;
  // Needs no reduce(): 2/3 · 9/4 has g1 = 2 and g2 = 3, giving 3/2 directly.
  if (__builtin_mul_overflow(n1, n2, &num_) || __builtin_mul_overflow(d1, d2, &den_)) return false;
  if (num_ == 0) den_ = 1;
  return true;
}

std::optional<Expr> localRational::ToExpr(MemoryContext& ctx) const {
  if (!engineInteger(num_) || !engineInteger(den_)) return std::nullopt;
  const Expr n = Expr::Integer(static_cast<std::int32_t>(num_));
  if (den_ == 1) return n.WithFlags(kFlagSimplified);
  return Simplify(ctx, ctx.Div(n, Expr::Integer(static_cast<std::int32_t>(den_))));
}

}  // namespace ng
