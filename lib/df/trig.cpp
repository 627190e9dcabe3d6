// sin, cos and tan within a unit of the 34th digit, for every finite
// argument: the argument is reduced by π/2 exactly, from its decimal digits
// times enough bits of 2/π (Payne and Hanek's method), and the functions of
// the remainder are computed in 192 bits and rounded once.

#include <array>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include "df/elementary.h"
#include "df/library.h"
#include "df/wide.h"
#include "df/wide_tables.h"

namespace df {

namespace {

using detail::u128;
using detail::Wide;
using u64 = std::uint64_t;

// A multi-limb unsigned integer, low limb first.
using Limbs = std::vector<u64>;

Limbs multiply(const Limbs& a, const Limbs& b) {
  Limbs c(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    u64 carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const u128 t = static_cast<u128>(a[i]) * b[j] + c[i + j] + carry;
      c[i + j] = static_cast<u64>(t);
      carry = static_cast<u64>(t >> 64);
    }
    c[i + b.size()] = carry;
  }
  return c;
}

void multiplySmall(Limbs& a, u64 f) {
  u64 carry = 0;
  for (u64& x : a) {
    const u128 t = static_cast<u128>(x) * f + carry;
    x = static_cast<u64>(t);
    carry = static_cast<u64>(t >> 64);
  }
  if (carry) a.push_back(carry);
}

Limbs limbsOf(u128 c) {
  return Limbs{static_cast<u64>(c), static_cast<u64>(c >> 64)};
}

// 64 bits of 2/π after the point from bit index i on (0 the first bit after
// the point, which becomes the top bit); bits before the point and past the
// table read as 0.
u64 twoOverPiChunk(std::int64_t i) {
  constexpr std::int64_t kWords = std::size(detail::kTwoOverPiBits);
  if (i < 0) return i > -64 ? twoOverPiChunk(0) >> -i : 0;
  const std::int64_t w = i / 64, b = i % 64;
  const u64 high = w < kWords ? detail::kTwoOverPiBits[w] : 0;
  const u64 low = w + 1 < kWords ? detail::kTwoOverPiBits[w + 1] : 0;
  return b == 0 ? high : (high << b) | (low >> (64 - b));
}

// The integer of the bits t_first ... t_(first+count-1) of 2/π after the
// point (t_1 the first), t_first its top bit.
Limbs twoOverPiBits(std::int64_t first, int count) {
  Limbs out((count + 63) / 64, 0);
  const std::int64_t start = first - 1;
  for (std::size_t k = 0; k < out.size(); ++k) {
    out[k] = twoOverPiChunk(start + count - 64 * static_cast<std::int64_t>(k + 1));
  }
  if (count % 64) out.back() &= (u64{1} << (count % 64)) - 1;
  return out;
}

struct Reduced {
  int quadrant = 0;  // x = (quadrant + f) π/2 modulo 2π
  Wide r;            // f π/2, |f| ≤ 1/2
};

// y = x · 2/π as an integer of limbs with `point` bits below the point (a
// multiple of 64): the quadrant from its last two integer bits, f from the
// bits below, rounded to the nearest quadrant. The fraction's limbs are
// changed in place.
Reduced fromProduct(std::span<u64> y, int point) {
  const int limbs = point / 64;
  const u64 whole = y[limbs];
  Reduced out;
  out.quadrant = static_cast<int>(whole & 3);
  const std::span<u64> f = y.first(limbs);
  // A fraction of a half or more: f - 1, its magnitude 2^point - f.
  const bool upper = f.back() >> 63;
  if (upper) {
    u64 borrow = 0;
    for (u64& w : f) {
      const u64 v = 0 - w - borrow;
      borrow = w != 0 || borrow ? 1 : 0;
      w = v;
    }
    out.quadrant = (out.quadrant + 1) & 3;
  }
  const Wide fraction = detail::FromLimbs(f.data(), limbs, -point, upper);
  out.r = detail::Mul(fraction, detail::kHalfPi);
  return out;
}

// |x| reduced, x = c · 10^q with c > 0.
Reduced reduce(u128 c, int q) {
  const int lead = q + detail::DigitCount(c) - 1;
  if (lead < 0) {
    const Wide x = detail::FromDecimal(c, q, false);
    if (detail::ToDouble(x) < 0.78) return Reduced{0, x};
  }
  if (q < 0) {
    // c · (2/π) 10^-q with 384 bits below the point; c ≥ 10^(-q-1) so
    // -q ≤ 34.
    const u64* t = detail::kTwoOverPiTenths[-q];
    const u64 x[2] = {static_cast<u64>(c), static_cast<u64>(c >> 64)};
    std::array<u64, 8> y{};
    for (int i = 0; i < 2; ++i) {
      u64 carry = 0;
      for (int j = 0; j < 6; ++j) {
        const u128 v = static_cast<u128>(x[i]) * t[j] + y[i + j] + carry;
        y[i + j] = static_cast<u64>(v);
        carry = static_cast<u64>(v >> 64);
      }
      y[i + 6] = carry;
    }
    return fromProduct(y, 384);
  }
  // x = n 2^q with n = c 5^q; of 2^q · 2/π only the bits from t_(q-1) on
  // matter modulo 4, to 256 bits past those of n.
  Limbs n = limbsOf(c);
  for (int k = q; k > 0; k -= 27)
    multiplySmall(
        n, k >= 27 ? 7450580596923828125ULL : [k] {
          u64 p = 1;
          for (int i = 0; i < k; ++i) p *= 5;
          return p;
        }());
  while (n.size() > 1 && n.back() == 0) n.pop_back();
  const int point = 64 * static_cast<int>(n.size()) + 320;
  Limbs y = multiply(n, twoOverPiBits(q - 1, point + 2));
  return fromProduct(y, point);
}

// sin r / r and cos r for |r| ≤ π/4 + a little as polynomials in x = r²,
// in fixed point with 126 bits after the point: the results are near 1, so
// an absolute error of a few 2^-126 is a relative one. Horner's rule with
// alternating signs subtracts x times a positive remainder from each
// positive coefficient, so every step stays positive. 18 terms reach
// 2^-140.
constexpr int kSeriesTerms = 18;
constexpr int kFixedPoint = 126;

// a as a fixed-point number, 0 ≤ a < 2.
u128 toFixed(const Wide& a) {
  if (a.Zero()) return 0;
  const int shift = 191 - kFixedPoint - a.e;  // 65 or more
  std::array<u64, 3> m = {a.m[0], a.m[1], a.m[2]};
  const int limbs = shift / 64, bits = shift % 64;
  const auto at = [&](int i) { return i < 3 ? m[i] : u64{0}; };
  const auto word = [&](int i) {
    return bits == 0 ? at(i + limbs) : (at(i + limbs) >> bits) | (at(i + limbs + 1) << (64 - bits));
  };
  return (static_cast<u128>(word(1)) << 64) | word(0);
}

// (a · b) >> 126 for a, b < 2^127, the lowest partial product left out.
u128 mulFixed(u128 a, u128 b) {
  const u64 a0 = static_cast<u64>(a), a1 = static_cast<u64>(a >> 64);
  const u64 b0 = static_cast<u64>(b), b1 = static_cast<u64>(b >> 64);
  const u128 middle = static_cast<u128>(a1) * b0 + static_cast<u128>(a0) * b1;
  return (static_cast<u128>(a1) * b1 << 2) + (middle >> 62);
}

struct FixedSeries {
  u128 sin[kSeriesTerms];  // 1/(2k + 1)!
  u128 cos[kSeriesTerms];  // 1/(2k)!
};
const FixedSeries& fixedSeries() {
  static const FixedSeries s = [] {
    FixedSeries f{};
    for (int k = 0; k < kSeriesTerms; ++k) {
      f.sin[k] = toFixed(detail::kInverseFactorials[2 * k + 1]);
      f.cos[k] = toFixed(detail::kInverseFactorials[2 * k]);
    }
    return f;
  }();
  return s;
}

Wide alternatingSeries(const u128 (&c)[kSeriesTerms], u128 x) {
  u128 p = c[kSeriesTerms - 1];
  for (int k = kSeriesTerms - 2; k >= 0; --k) p = c[k] - mulFixed(x, p);
  return detail::Scaled(detail::FromU128(p), -kFixedPoint);
}

Wide sinSeries(const Wide& r, u128 x) {
  return detail::Mul(r, alternatingSeries(fixedSeries().sin, x));
}
Wide cosSeries(u128 x) {
  return alternatingSeries(fixedSeries().cos, x);
}

enum class Function { Sin, Cos, Tan };

Real trig(Function f, Real x, bool* flag) {
  const auto library = [&] {
    switch (f) {
      case Function::Sin:
        return detail::librarySin(x, flag);
      case Function::Cos:
        return detail::libraryCos(x, flag);
      default:
        return detail::libraryTan(x, flag);
    }
  };
  if (x.Bad() || x.ExactlyZero()) return library();
  const detail::Decimal d = detail::Decode(x);
  if (d.C == 0) return library();
  // Below 10^-20 the cubic term is far below the 34th digit.
  if (d.Lead() < -20) return f == Function::Cos ? One() : x;
  const Reduced red = reduce(d.C, d.Q);
  const u128 r2 = toFixed(detail::Magnitude(detail::Mul(red.r, red.r)));
  const bool odd = red.quadrant & 1;
  Wide v;
  bool negative = false;
  switch (f) {
    case Function::Sin:
      v = odd ? cosSeries(r2) : sinSeries(red.r, r2);
      negative = (red.quadrant >= 2) != d.Neg;
      break;
    case Function::Cos:
      v = odd ? sinSeries(red.r, r2) : cosSeries(r2);
      negative = red.quadrant == 1 || red.quadrant == 2;
      break;
    case Function::Tan: {
      const Wide s = sinSeries(red.r, r2), c = cosSeries(r2);
      if (odd && s.Zero()) return library();
      v = odd ? detail::Negated(detail::Div(c, s)) : detail::Div(s, c);
      negative = d.Neg;
      break;
    }
  }
  if (negative) v = detail::Negated(v);
  return detail::ToReal(v);
}

}  // namespace

Real Sin(Real x, bool* flag) {
  return trig(Function::Sin, x, flag);
}
Real Cos(Real x, bool* flag) {
  return trig(Function::Cos, x, flag);
}
Real Tan(Real x, bool* flag) {
  return trig(Function::Tan, x, flag);
}

}  // namespace df
