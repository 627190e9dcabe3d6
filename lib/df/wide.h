#pragma once
// Internal to the package: a binary floating-point number of 192 bits, the
// working precision of the decimal elementary functions. Their results must
// be within a unit of the 34th digit; computed to about 180 bits and rounded
// to 34 digits once, they are.
//
// A Wide is sign · m · 2^(e − 191) with m normalised (its top bit set), or
// zero (m all zero). The operations truncate to 192 bits; each is exact to a
// few units of 2^-191 of its result, which the functions' error budgets take
// into account. Exponents never come near the range of a 32-bit integer.

#include <array>
#include <bit>
#include <cstdint>

#include "df/real.h"

namespace df::detail {

using u128 = unsigned __int128;

struct Wide {
  std::uint64_t m[3] = {0, 0, 0};  // low limb first
  std::int32_t e = 0;
  bool neg = false;

  constexpr Wide() = default;
  constexpr Wide(std::uint64_t m0, std::uint64_t m1, std::uint64_t m2, std::int32_t exponent,
                 bool negative)
      : m{m0, m1, m2}, e(exponent), neg(negative) {}
  constexpr Wide(const Wide&) = default;
  // Member by member: a copy in two 16-byte halves right after the fields
  // were stored one by one would stall on every step of a series.
  Wide& operator=(const Wide& o) {
    m[0] = o.m[0], m[1] = o.m[1], m[2] = o.m[2];
    e = o.e;
    neg = o.neg;
    return *this;
  }

  bool Zero() const { return m[2] == 0; }
};

inline Wide Negated(Wide a) {
  a.neg = !a.neg;
  return a;
}
inline Wide Magnitude(Wide a) {
  a.neg = false;
  return a;
}
// a · 2^n.
inline Wide Scaled(Wide a, int n) {
  if (!a.Zero()) a.e += n;
  return a;
}

inline Wide Mul(const Wide& a, const Wide& b) {
  if (a.Zero() || b.Zero()) return Wide{};
  // The product's limbs 2 to 5, column by column; limb 1 and below are left
  // out, which moves limb 2 by at most 2 units, 2^-254 of the product.
  const auto mul = [](std::uint64_t x, std::uint64_t y) { return static_cast<u128>(x) * y; };
  const auto lo = [](u128 v) { return static_cast<std::uint64_t>(v); };
  const auto hi = [](u128 v) { return static_cast<std::uint64_t>(v >> 64); };
  const u128 p01 = mul(a.m[0], b.m[1]), p10 = mul(a.m[1], b.m[0]);
  const u128 p02 = mul(a.m[0], b.m[2]), p11 = mul(a.m[1], b.m[1]), p20 = mul(a.m[2], b.m[0]);
  const u128 p12 = mul(a.m[1], b.m[2]), p21 = mul(a.m[2], b.m[1]), p22 = mul(a.m[2], b.m[2]);
  u128 c = static_cast<u128>(hi(p01)) + hi(p10) + lo(p02) + lo(p11) + lo(p20);
  const std::uint64_t l2 = lo(c);
  c = (c >> 64) + hi(p02) + hi(p11) + hi(p20) + lo(p12) + lo(p21);
  const std::uint64_t l3 = lo(c);
  c = (c >> 64) + hi(p12) + hi(p21) + lo(p22);
  const std::uint64_t l4 = lo(c);
  const std::uint64_t l5 = lo((c >> 64) + hi(p22));
  Wide r;
  r.neg = a.neg != b.neg;
  if (l5 >> 63) {
    r.m[0] = l3, r.m[1] = l4, r.m[2] = l5;
    r.e = a.e + b.e + 1;
  } else {
    r.m[0] = (l3 << 1) | (l2 >> 63);
    r.m[1] = (l4 << 1) | (l3 >> 63);
    r.m[2] = (l5 << 1) | (l4 >> 63);
    r.e = a.e + b.e;
  }
  return r;
}

// Sums align the smaller operand below the larger in four limbs, one below
// the mantissas, so that its bits shifted out of them still count. Scalars
// throughout: limbs in arrays indexed at run time would go through memory.
inline Wide Add(const Wide& a, const Wide& b) {
  using u64 = std::uint64_t;
  if (a.Zero()) return b;
  if (b.Zero()) return a;
  bool swap = a.e < b.e;
  if (a.e == b.e) {
    swap = a.m[2] != b.m[2]   ? a.m[2] < b.m[2]
           : a.m[1] != b.m[1] ? a.m[1] < b.m[1]
                              : a.m[0] < b.m[0];
  }
  // The larger x and the smaller y as scalars: a reference to either
  // operand would keep both in memory.
  const int xe = swap ? b.e : a.e, ye = swap ? a.e : b.e;
  const bool xneg = swap ? b.neg : a.neg, yneg = swap ? a.neg : b.neg;
  const u64 x0 = swap ? b.m[0] : a.m[0], x1 = swap ? b.m[1] : a.m[1], x2 = swap ? b.m[2] : a.m[2];
  const int d = xe - ye;
  if (d > 255) return swap ? b : a;
  // y's mantissa one limb up (t3 t2 t1 t0), shifted right by d.
  u64 t3 = swap ? a.m[2] : b.m[2], t2 = swap ? a.m[1] : b.m[1], t1 = swap ? a.m[0] : b.m[0];
  u64 t0 = 0;
  switch (d >> 6) {
    case 3:
      t0 = t3, t1 = t2 = t3 = 0;
      break;
    case 2:
      t0 = t2, t1 = t3, t2 = t3 = 0;
      break;
    case 1:
      t0 = t1, t1 = t2, t2 = t3, t3 = 0;
      break;
    default:
      break;
  }
  if (const int k = d & 63; k > 0) {
    t0 = (t0 >> k) | (t1 << (64 - k));
    t1 = (t1 >> k) | (t2 << (64 - k));
    t2 = (t2 >> k) | (t3 << (64 - k));
    t3 >>= k;
  }
  u64 s0 = 0, s1 = x0, s2 = x1, s3 = x2;
  Wide r;
  r.neg = xneg;
  r.e = xe;
  if (xneg == yneg) {
    u128 v = static_cast<u128>(s0) + t0;
    s0 = static_cast<u64>(v);
    v = static_cast<u128>(s1) + t1 + (v >> 64);
    s1 = static_cast<u64>(v);
    v = static_cast<u128>(s2) + t2 + (v >> 64);
    s2 = static_cast<u64>(v);
    v = static_cast<u128>(s3) + t3 + (v >> 64);
    s3 = static_cast<u64>(v);
    if (v >> 64) {
      s1 = (s1 >> 1) | (s2 << 63);
      s2 = (s2 >> 1) | (s3 << 63);
      s3 = (s3 >> 1) | (u64{1} << 63);
      ++r.e;
    }
  } else {
    const auto sub = [](u64& s, u64 t, u64& borrow) {
      const u128 v = static_cast<u128>(s) - t - borrow;
      s = static_cast<u64>(v);
      borrow = static_cast<u64>(v >> 64) & 1;
    };
    u64 borrow = 0;
    sub(s0, t0, borrow);
    sub(s1, t1, borrow);
    sub(s2, t2, borrow);
    sub(s3, t3, borrow);
    // Normalise: whole limbs first, then bits.
    int shift = 0;
    while (s3 == 0) {
      if ((s0 | s1 | s2) == 0) return Wide{};
      s3 = s2, s2 = s1, s1 = s0, s0 = 0;
      shift += 64;
    }
    if (const int k = std::countl_zero(s3); k > 0) {
      s3 = (s3 << k) | (s2 >> (64 - k));
      s2 = (s2 << k) | (s1 >> (64 - k));
      s1 = (s1 << k) | (s0 >> (64 - k));
      shift += k;
    }
    r.e -= shift;
  }
  r.m[0] = s1, r.m[1] = s2, r.m[2] = s3;
  return r;
}

inline Wide Sub(const Wide& a, const Wide& b) {
  return Add(a, Negated(b));
}
Wide Div(const Wide& a, const Wide& b);  // b not zero

// Σ c_k x^k over the table coefficients c_k = c[k · stride] for k below n,
// times (−1)^k when alternating, by Horner's rule, plus x^n times a tail
// Σ c_k x^(k−n) (k from n on) that the caller has summed in binary64: terms
// that small need no more than its 53 bits.
Wide Horner(const Wide* c, int stride, int n, bool alternating, const Wide& x, double tail);

// 1/k! in binary64, for the tails of series.
inline constexpr auto kInverseFactorialDoubles = [] {
  std::array<double, 41> c{};
  double f = 1;
  for (int k = 0; k < 41; ++k) {
    if (k > 0) f *= k;
    c[k] = 1 / f;
  }
  return c;
}();
Wide Sqrt(const Wide& a);  // a > 0

// Exact conversions.
Wide FromU128(u128 v, bool neg = false);
Wide FromInt(std::int64_t v);
Wide FromDouble(double v);
// The magnitude of a little-endian multi-limb integer times 2^shift, the
// limbs below the top 192 bits truncated.
Wide FromLimbs(const std::uint64_t* limbs, int count, std::int64_t shift, bool neg);
// Rounded to binary64; 0 for zero.
double ToDouble(const Wide& a);

// --- Decimals ------------------------------------------------------------------

// A finite decimal128 datum as sign · C · 10^Q, C < 10^34 (a non-canonical
// coefficient reads as 0, as the library reads it).
struct Decimal {
  bool Neg = false;
  u128 C = 0;
  std::int32_t Q = 0;
  // The decimal exponent of the leading digit: C · 10^Q is in
  // [10^Lead, 10^(Lead+1)); C must not be 0.
  int Lead() const;
};
Decimal Decode(Real x);  // x finite
// ±C · 10^q for C < 10^34 and q in the encoding's range.
Real Encode(bool neg, u128 c, std::int32_t q);

// 10^k, exact for 0 ≤ k ≤ 38.
u128 PowerOfTen(int k);
// The number of decimal digits of c > 0.
int DigitCount(u128 c);

// The range of k for which 10^k is a table constant.
inline constexpr int kPowerOfTenRange = 160;
// ±C · 10^q; |q| within kPowerOfTenRange.
Wide FromDecimal(u128 c, int q, bool neg);
// a · 10^k, a table constant for every 160 powers.
Wide TimesPowerOfTen(Wide a, int k);
// v · 10^shift rounded to 34 digits, halves away from zero; an exponent past
// the largest gives ±infinity, one below the smallest a subnormal or zero.
Real ToReal(const Wide& v, int shift = 0);

}  // namespace df::detail
