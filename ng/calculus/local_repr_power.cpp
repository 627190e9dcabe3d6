// A number power of a series of numbers with the constant term 1,
// (1 + u)^y = exp(v) with v = y ln(1 + u), from the recurrences of ln and
// exp (i L_i = i u_i - sum_{k<i} k L_k u_(i-k) and b_0 = 1,
// i b_i = sum_{k<=i} k v_k b_(i-k)) instead of through two compositions of
// power series.
//
// Both ways give the same exact numbers; they differ only in how they can
// fail. exp(y ln(1 + u)) writes ln(1 + u) and y ln(1 + u) as 32-bit
// literals and sums the terms of both compositions in 64-bit fractions,
// and whatever leaves those ranges goes to the simplifier, which reports
// the overflow. So the shortcut is taken only where that way is sure to
// stay in range: the literals are checked exactly, the sums against a
// bound on every partial sum and denominator they can reach. Elsewhere the
// caller goes the general way and fails as it always did.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>

#include "ng/calculus/local_rational.h"
#include "ng/calculus/local_repr.h"
#include "ng/calculus/local_repr_numeric.h"
#include "ng/simplify/simplify.h"
#include "ng/store/int32.h"

namespace ng {

namespace {

constexpr std::int32_t kMaxPowerOrder = kLocalMaxPowerOrder;

// Every partial sum and factor of a composition below this stays clear of
// 64 bits, with room for the rounding of the bound itself.
constexpr double kSafeMagnitude = 0x1p60;

using rationals = localPowerTerms;

// The coefficients of a series at the powers 1 .. n, as fractions; none
// when one is not a number.
bool numbersThrough(const Memory& m, const localRepr& r, std::int32_t n, rationals& out) {
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::optional<localRational> v = localRational::Of(m, r.get(i));
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

// lcm(1, ..., a) and a!: common denominators of the first a multipliers of
// ln(1 + u) and of exp u.
constexpr std::array<double, kMaxPowerOrder + 1> kLcmThrough = {
    1, 1, 2, 6, 12, 60, 60, 420, 840, 2520, 2520, 27720, 27720};
constexpr std::array<double, kMaxPowerOrder + 1> kFactorial = {
    1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600};

// Whether composing the series c (exponents 1 .. n, the first non-zero at
// s, every one on a multiple of g) into a power series whose first a
// multipliers are fractions with denominators dividing
// multiplierDenominators[a] stays inside the range of the fractions. Each
// partial sum's denominator divides multiplierDenominators[n/s] D^(n/s), D
// the least common denominator of c, and it is at most the sum of the
// magnitudes of the ordered products of the c_j whose exponents add up to
// its power: a coefficient of 1 / (1 - sum |c_j| x^j). Every product's
// numerator is at most a coefficient of the same series over the
// numerators' magnitudes.
bool compositionInRange(const rationals& c, std::int32_t n, std::int32_t s, std::int32_t g,
                        const std::array<double, kMaxPowerOrder + 1>& multiplierDenominators) {
  std::array<std::int32_t, kMaxPowerOrder> terms;
  std::array<double, kMaxPowerOrder> magnitudes, numerators;
  std::int32_t count = 0;
  std::int64_t d = 1;
  for (std::int32_t i = s; i <= n; i += g) {
    if (c[i].IsZero()) continue;
    // A denominator that d already holds (1 most often) leaves it.
    if (d % c[i].Denominator() != 0) d = std::lcm(d, c[i].Denominator());
    if (d > kMaxInt32) return false;
    numerators[count] = std::fabs(static_cast<double>(c[i].Numerator()));
    magnitudes[count] = numerators[count] / static_cast<double>(c[i].Denominator());
    terms[count++] = i;
  }
  const std::int32_t powers = n / s;
  double denominator = multiplierDenominators[powers];
  // A factor 1 (a series of integers) changes no product: not multiplied.
  if (d > 1) {
    for (std::int32_t a = 0; a < powers; ++a) denominator *= static_cast<double>(d);
  }
  if (denominator >= kSafeMagnitude) return false;
  // A quick bound first: the ordered products of a terms sum to at most S^a,
  // S the sum of the magnitudes, and only a <= n terms reach the power n, so
  // each coefficient of a majorant series through n is at most
  // (n + 1) max(1, S)^n. Inside the range by a factor 2 (room for the
  // rounding of both bounds), it settles the question without the series.
  double magnitudeSum = 0, numeratorSum = 0;
  for (std::int32_t t = 0; t < count; ++t) {
    magnitudeSum += magnitudes[t];
    numeratorSum += numerators[t];
  }
  double quickSums = n + 1, quickProducts = n + 1;
  if (magnitudeSum > 1) {
    for (std::int32_t i = 0; i < n; ++i) quickSums *= magnitudeSum;
  }
  if (numeratorSum > 1) {
    for (std::int32_t i = 0; i < n; ++i) quickProducts *= numeratorSum;
  }
  if (4 * quickSums * denominator < kSafeMagnitude && 2 * quickProducts < kSafeMagnitude) {
    return true;
  }
  // Coefficients of the two majorant series, from the power 0.
  std::array<double, kMaxPowerOrder + 1> sums, products;
  sums[0] = products[0] = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    sums[i] = products[i] = 0;
    for (std::int32_t t = 0; t < count && terms[t] <= i; ++t) {
      sums[i] += magnitudes[t] * sums[i - terms[t]];
      products[i] += numerators[t] * products[i - terms[t]];
    }
    if (2 * sums[i] * denominator >= kSafeMagnitude || products[i] >= kSafeMagnitude) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool localNumberPowerOf(const localPowerTerms& u, const localRational& y, std::int32_t n,
                        localPowerTerms& b) {
  if (n < 1 || n > kMaxPowerOrder || y.IsZero()) return false;
  std::int32_t s = 1;
  while (s <= n && u[s].IsZero()) ++s;
  // Nothing of u through n: exp(y ln b) is a constant node, left to it.
  if (s > n) return false;
  // The terms of u, and so of its logarithm and of the power, lie on the
  // multiples of g: every other power is 0 in both recurrences, whose
  // products there all have a factor 0 and are skipped. Only the multiples
  // are visited.
  std::int32_t g = s;
  for (std::int32_t i = s + 1; i <= n && g > 1; ++i) {
    if (!u[i].IsZero()) g = std::gcd(g, i);
  }

  // ln(1 + u) = sum L_i x^i by i L_i = i u_i - sum_{k<i} k L_k u_(i-k), and
  // y ln(1 + u) = sum v_i x^i: the literals that the general way writes.
  // w_i = i v_i serves the recurrence of the power below.
  rationals logWeighted, scaled, weighted;
  for (std::int32_t i = g; i <= n; i += g) {
    localRational sum;
    for (std::int32_t k = s; k < i; k += g) {
      if (u[i - k].IsZero() || logWeighted[k].IsZero()) continue;
      localRational p = logWeighted[k];
      if (!p.Mul(u[i - k]) || !sum.Add(p)) return false;
    }
    localRational ki = u[i];  // i L_i
    if (!ki.Mul(localRational::Integer(i)) || !sum.Mul(localRational::Integer(-1)) ||
        !ki.Add(sum)) {
      return false;
    }
    if (ki.IsZero()) continue;
    localRational li = ki, vi, wi = ki;
    if (!li.Mul(localRational::Inverse(i)) || !li.FitsExpr()) return false;
    vi = li;
    if (!vi.Mul(y) || !vi.FitsExpr() || !wi.Mul(y)) return false;
    logWeighted[i] = ki;
    scaled[i] = vi;
    weighted[i] = wi;
  }
  if (!compositionInRange(u, n, s, g, kLcmThrough) ||
      !compositionInRange(scaled, n, s, g, kFactorial)) {
    return false;
  }

  // The power, exp(v), by i b_i = sum_{k<=i} w_k b_(i-k) and b_0 = 1.
  b[0] = localRational::Integer(1);
  for (std::int32_t i = 1; i <= n; ++i) b[i] = localRational();
  for (std::int32_t i = g; i <= n; i += g) {
    localRational sum;
    for (std::int32_t k = s; k <= i; k += g) {
      if (scaled[k].IsZero() || b[i - k].IsZero()) continue;
      localRational p = weighted[k];
      if (!p.Mul(b[i - k]) || !sum.Add(p)) return false;
    }
    if (!sum.IsZero() && (!sum.Mul(localRational::Inverse(i)) || !sum.FitsExpr())) return false;
    b[i] = sum;
  }
  return true;
}

std::optional<localRepr> localNumberPower(MemoryContext& ctx, const localRepr& base, Expr exponent,
                                          std::int32_t n) {
  if (n < 1 || n > kMaxPowerOrder) return std::nullopt;
  if (base.start != 0 || base.coeff.size() < 2 || NotOne(base.coeff[0])) return std::nullopt;
  const std::optional<localRational> y = localRational::Of(ctx.Mem(), exponent);
  if (!y || y->IsZero()) return std::nullopt;
  rationals u;
  if (!numbersThrough(ctx.Mem(), base, n, u)) return std::nullopt;
  rationals b;
  if (!localNumberPowerOf(u, *y, n, b)) return std::nullopt;
  // The literal 1 as the simplifier marks it, as the general way writes it;
  // a power without a term (every other one of a series in x^2) is the
  // literal 0 that ToExpr would write.
  localCoefficients list{Expr::Integer(1).WithFlags(kFlagSimplified)};
  for (std::int32_t i = 1; i <= n; ++i) {
    list.push_back(b[i].IsZero() ? Expr::Integer(0).WithFlags(kFlagSimplified) : *b[i].ToExpr(ctx));
  }
  // The general way's list, trimmed of the zeros at its end. Every entry is
  // a simplified literal and the first is 1, so that is all createLocalRepr
  // would do to it.
  std::size_t size = list.size();
  while (IsZero(list[size - 1])) --size;
  list.erase(list.begin() + size, list.end());
  return localRepr{0, std::move(list)};
}

namespace {

// u^k for a series u without a pole through the order n, by squaring: no
// logarithm, and no bound on the order from the factorials of exp.
std::optional<localRepr> integerPowerOf(MemoryContext& ctx, const localRepr& u, std::int64_t k,
                                        std::int32_t n) {
  std::optional<localRepr> result, square = u;
  for (;;) {
    if (k & 1) {
      result = result ? localMulOf(ctx, n, *result, *square) : square;
      if (!result) return std::nullopt;
    }
    k >>= 1;
    if (k == 0) return result;
    square = localMulOf(ctx, n, *square, *square);
    if (!square) return std::nullopt;
  }
}

// (1 + v)^y through the order n, u = 1 + v given through n.
std::optional<localRepr> unitPower(MemoryContext& ctx, const localRepr& u, Expr exponent,
                                   const localRational& y, std::int32_t n) {
  if (n == 0 || u.coeff.size() == 1) return u;
  if (std::optional<localRepr> r = localNumberPower(ctx, u, exponent, n)) return r;
  if (y.Denominator() == 1) return integerPowerOf(ctx, u, y.Numerator(), n);
  return localExp(ctx, localScaled(ctx, exponent, localLogE(ctx, u, n)), n);
}

}  // namespace

std::optional<localRepr> localLeadingPower(MemoryContext& ctx, const localProducer& base,
                                           const localRepr& first, std::int32_t firstOrder,
                                           Expr exponent, std::int32_t n, int variableSign) {
  const std::optional<localRational> y = localRational::Of(ctx.Mem(), exponent);
  if (!y || y->Numerator() <= 0) return std::nullopt;
  const bool integer = y->Denominator() == 1;
  std::optional<localRepr> r = first;
  std::int64_t asked = firstOrder;
  // A series that is zero through its order, or whose first term lies above
  // it (where terms carry no promise), says only that b = O(x^(asked + 1)).
  if (r->isZero() || r->start > asked) {
    // An integer power of it may vanish through n.
    if (integer && y->Numerator() * (asked + 1) > n) {
      return localRepr{0, {Expr::Integer(0).WithFlags(kFlagSimplified)}};
    }
    // Otherwise the leading power of b is needed: asked once more through
    // the highest order at which a denominator may vanish.
    if (asked >= kLocalMaxShift) return std::nullopt;
    r = base(kLocalMaxShift);
    asked = kLocalMaxShift;
    if (!r || r->isZero() || r->start > asked) return std::nullopt;
  }
  const std::int64_t s = r->start;
  // x^(s p/q) is a power of the series only for an integer s p/q.
  if (s * y->Numerator() % y->Denominator() != 0) return std::nullopt;
  const std::int64_t sy = s * y->Numerator() / y->Denominator();
  // (x^s)^(1/q) for an even q is |x|^(s/q): an odd power of |x| needs the
  // variable's sign.
  const bool absolute = y->Denominator() % 2 == 0 && sy % 2 != 0;
  if (absolute && variableSign == 0) return std::nullopt;
  if (sy < -kLocalMaxShift) return std::nullopt;
  Expr factor = Simplify(ctx, ctx->Pow(r->coeff[0], exponent));
  if (absolute && variableSign < 0) factor = Simplify(ctx, ctx->Minus(factor));
  if (sy > n) return localRepr{0, {Expr::Integer(0).WithFlags(kFlagSimplified)}};
  // (1 + v)^y through n - s y needs b through n - s y + s.
  const std::int64_t through = n - sy;
  if (through + s > asked) {
    r = localMaxChecked(base, through + s);
    // Terms above the order first asked carry no promise, the leading one
    // included: a longer series that starts elsewhere is not this one's.
    if (!r || r->isZero() || r->start != s) return std::nullopt;
  }
  const Expr c = r->coeff[0];
  localCoefficients terms;
  terms.reserve(through + 1);
  for (std::int64_t i = 0; i <= through; ++i) terms.push_back(r->get(s + i));
  std::optional<localRepr> unit = createLocalRepr(ctx, 0, std::move(terms));
  if (NotOne(c)) unit = localScaled(ctx, ctx.Div(Expr::Integer(1), c), unit);
  std::optional<localRepr> power =
      unitPower(ctx, *unit, exponent, *y, static_cast<std::int32_t>(through));
  if (!power) return std::nullopt;
  if (NotOne(factor)) power = localScaled(ctx, factor, power);
  power->start += static_cast<std::int32_t>(sy);
  return power;
}

}  // namespace ng
