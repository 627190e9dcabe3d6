#include "ng/calculus/local_rational.h"

#include <cstdint>
#include <numeric>

#include "ng/store/int32.h"

namespace ng {

namespace {

using wide = __int128;

std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

std::int64_t gcd(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(std::gcd(magnitude(a), magnitude(b)));
}

// The value when it fits 64 bits (the most negative value excluded, so
// that every value can be negated).
bool narrow(wide v, std::int64_t& out) {
  if (v > INT64_MAX || v < -INT64_MAX) return false;
  out = static_cast<std::int64_t>(v);
  return true;
}

// a b when it fits 64 bits, the most negative value excluded as in narrow.
bool product(std::int64_t a, std::int64_t b, std::int64_t& out) {
  std::int64_t p;
  if (__builtin_mul_overflow(a, b, &p) || p == INT64_MIN) return false;
  out = p;
  return true;
}

}  // namespace

std::optional<localRational> localRational::ofQuotient(const Memory& m, Expr x) {
  if (x.Type != ExprType::Div) return std::nullopt;
  const auto [n, d] = m.Take2(x);
  if (n.Type != ExprType::Integer || d.Type != ExprType::Integer || d.Value == 0) {
    return std::nullopt;
  }
  std::int64_t p = n.Value, q = d.Value;
  if (q < 0) {
    p = -p;
    q = -q;
  }
  // A numerator of magnitude 1 (most series terms) shares no factor.
  const std::int64_t g = p == 1 || p == -1 ? 1 : gcd(p, q);
  if (g > 1) {
    p /= g;
    q /= g;
  }
  return localRational(p, p == 0 ? 1 : q);
}

bool localRational::addFraction(const localRational& b) {
  // a/c + b/d over the least common denominator.
  const std::int64_t g = gcd(den_, b.den_);
  const std::int64_t cg = den_ / g, dg = b.den_ / g;
  std::int64_t n, d;
  if (!narrow(wide{num_} * dg + wide{b.num_} * cg, n) || !narrow(wide{den_} * dg, d)) return false;
  const std::int64_t h = gcd(n, d);
  num_ = h > 1 ? n / h : n;
  den_ = n == 0 ? 1 : h > 1 ? d / h : d;
  return true;
}

bool localRational::mulFraction(const localRational& b) {
  // Cross-cancelled first, so no intermediate exceeds the result; a
  // denominator 1 or a numerator of magnitude 1 cancels nothing, and needs
  // no gcd.
  const std::int64_t g1 = b.den_ == 1 || magnitude(num_) == 1 ? 1 : gcd(num_, b.den_);
  const std::int64_t g2 = den_ == 1 || magnitude(b.num_) == 1 ? 1 : gcd(b.num_, den_);
  if (g1 == 1 && g2 == 1) return product(num_, b.num_, num_) && product(den_, b.den_, den_);
  return product(num_ / g1, b.num_ / g2, num_) && product(den_ / g2, b.den_ / g1, den_);
}

std::optional<Expr> localRational::ToExpr(MemoryContext& ctx) const {
  if (!FitsExpr()) return std::nullopt;
  const Expr n = Expr::Integer(static_cast<std::int32_t>(num_));
  if (den_ == 1) return n.WithFlags(kFlagSimplified);
  // A reduced fraction with a positive denominator is the simplifier's own
  // form of the number.
  return ctx.Div(n, Expr::Integer(static_cast<std::int32_t>(den_))).WithFlags(kFlagSimplified);
}

}  // namespace ng
