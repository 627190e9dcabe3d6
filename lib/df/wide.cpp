/*
 * Does floating-point arithmetic on 192-bit binary mantissas and converts between that form,
 * integers, doubles and decimal128. A nonzero value keeps the top bit of m[2] set, and e is the
 * exponent of that bit. A decimal enters through Decode and FromDecimal, which multiplies by a
 * tabulated power of ten, and leaves through ToReal, which rounds to 34 digits and packs them with
 * Encode. Div and Sqrt start from a rough estimate and refine it with Mul, Add and Sub.
 */
#include "df/wide.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "df/wide_tables.h"
#include "util/panic.h"

namespace df::detail {

namespace {

using u64 = std::uint64_t;

// x >> d over n limbs, the bits shifted out dropped.
template <std::size_t N>
void shiftRight(std::array<u64, N>& x, int d) {
  const int limbs = d / 64, bits = d % 64;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t from = i + limbs;
    u64 v = from < N ? x[from] >> bits : 0;
    // Shifting a 64-bit limb by 64 is undefined, hence the test of bits.
    if (bits != 0 && from + 1 < N) v |= x[from + 1] << (64 - bits);
    x[i] = v;
  }
}

template <std::size_t N>
void shiftLeft(std::array<u64, N>& x, int d) {
  const int limbs = d / 64, bits = d % 64;
  // From the top limb down, since each limb reads only itself and lower ones; this keeps the shift
  // correct in place.
  for (std::size_t i = N; i-- > 0;) {
    const std::ptrdiff_t from = static_cast<std::ptrdiff_t>(i) - limbs;
    u64 v = from >= 0 ? x[from] << bits : 0;
    if (bits != 0 && from >= 1) v |= x[from - 1] >> (64 - bits);
    x[i] = v;
  }
}

template <std::size_t N>
int leadingZeros(const std::array<u64, N>& x) {
  for (std::size_t i = N; i-- > 0;) {
    if (x[i] != 0) return static_cast<int>(64 * (N - 1 - i)) + std::countl_zero(x[i]);
  }
  return static_cast<int>(64 * N);
}

// 10^38 is the largest power of ten that fits in 128 bits.
constexpr std::array<u128, 39> kTens = [] {
  std::array<u128, 39> t{};
  t[0] = 1;
  for (int k = 1; k < 39; ++k) t[k] = t[k - 1] * 10;
  return t;
}();

// The integer part of a v ≥ 1 below 2^127 and whether its fraction is at
// least a half.
u128 integerPart(const Wide& v, bool* half) {
  const int s = 191 - v.e;  // bits below the point, 65 ... 191
  std::array<u64, 3> m = {v.m[0], v.m[1], v.m[2]};
  const int h = s - 1;
  *half = (m[h / 64] >> (h % 64)) & 1;
  shiftRight(m, s);
  return (static_cast<u128>(m[1]) << 64) | m[0];
}

}  // namespace

// Sums c[k * stride] x^k for k < n, plus tail x^n, where a double is precise enough for the last
// coefficient. With alternating set the odd powers are subtracted: n = 3 gives c0 - c1 x + c2 x² -
// tail x³.
Wide Horner(const Wide* c, int stride, int n, bool alternating, const Wide& x, double tail) {
  Wide p = FromDouble(alternating && n % 2 ? -tail : tail);
  for (int k = n - 1; k >= 0; --k) {
    const Wide t = Mul(p, x);
    const Wide& ck = c[k * stride];
    p = alternating && k % 2 ? Sub(t, ck) : Add(t, ck);
  }
  return p;
}

Wide Div(const Wide& a, const Wide& b) {
  util::Assert(!b.Zero(), "invalid argument");
  if (a.Zero()) return Wide{};
  Wide d = Magnitude(b);
  d.e = 0;  // in [1, 2)
  // 2^127 / (d's top 64 bits): 1/d to 63 bits; one Newton step doubles them.
  const u128 r0 = (~u128{0} >> 1) / d.m[2];
  // d is about m[2] / 2^63, so r0 is about 2^64 / d and the scaling leaves 1/d. For d = 1, r0 is
  // 2^64 - 1, just under 1 once scaled.
  Wide r = Scaled(FromU128(r0), -64);
  r = Mul(r, Sub(FromInt(2), Mul(d, r)));
  Wide n = Magnitude(a);
  // d lost its exponent above, so the numerator takes it over.
  n.e -= b.e;
  Wide q = Mul(n, r);
  // One correction with the residual: q + (n - d q) r.
  q = Add(q, Mul(Sub(n, Mul(d, q)), r));
  q.neg = a.neg != b.neg;
  return q;
}

Wide Sqrt(const Wide& a) {
  util::Assert(!a.Zero() && !a.neg, "invalid argument");
  // a = f · 2^k with f in [1, 4) and k even.
  Wide f = a;
  // Clearing the low bit rounds down for negative exponents too: a.e = -3 gives k = -4 and f.e =
  // 1. An even k halves exactly at the end.
  const int k = a.e - (a.e & 1);
  f.e -= k;
  const Wide three = FromInt(3);
  // The double seed has about 50 good bits, and each Newton step roughly doubles them, so two
  // steps reach the 192-bit mantissa.
  Wide y = FromDouble(1 / std::sqrt(ToDouble(f)));
  // y → 1/√f: y (3 − f y²) / 2.
  for (int i = 0; i < 2; ++i) y = Scaled(Mul(y, Sub(three, Mul(f, Mul(y, y)))), -1);
  Wide s = Mul(f, y);
  // s + (f − s²) y / 2.
  s = Add(s, Scaled(Mul(Sub(f, Mul(s, s)), y), -1));
  s.e += k / 2;
  return s;
}

// Exact for every v. A zero returns early because it has no leading bit to normalize, and it drops
// neg. For v = 1, lz is 127 and e is 0.
Wide FromU128(u128 v, bool neg) {
  if (v == 0) return Wide{};
  const u64 high = static_cast<u64>(v >> 64);
  const int lz = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<u64>(v));
  v <<= lz;
  Wide r;
  r.m[2] = static_cast<u64>(v >> 64);
  r.m[1] = static_cast<u64>(v);
  r.e = 127 - lz;
  r.neg = neg;
  return r;
}

Wide FromInt(std::int64_t v) {
  // Negating in 128 bits keeps the most negative 64-bit integer from overflowing.
  const u128 magnitude =
      v < 0 ? u128{0} - static_cast<u128>(static_cast<__int128>(v)) : static_cast<u128>(v);
  return FromU128(magnitude, v < 0);
}

Wide FromDouble(double v) {
  if (v == 0) return Wide{};
  int exponent = 0;
  const double f = std::frexp(std::fabs(v), &exponent);  // in [0.5, 1)
  // A double has at most 53 significant bits, so this is an exact integer; v must be finite.
  const auto mantissa = static_cast<std::int64_t>(std::ldexp(f, 53));
  Wide r = Scaled(FromInt(mantissa), exponent - 53);
  r.neg = v < 0;
  return r;
}

// The value is the limbs as an integer, low limb first, times 2^shift, cut toward zero to 192
// bits. A single limb of 1 with shift -64 gives e = -64.
Wide FromLimbs(const std::uint64_t* limbs, int count, std::int64_t shift, bool neg) {
  int top = count - 1;
  while (top >= 0 && limbs[top] == 0) --top;
  if (top < 0) return Wide{};
  // The top four limbs, shifted so that the leading bit is bit 255.
  std::array<u64, 4> w{};
  for (int i = 0; i < 4; ++i) {
    const int from = top - 3 + i;
    w[i] = from >= 0 ? limbs[from] : 0;
  }
  const int lz = std::countl_zero(limbs[top]);
  shiftLeft(w, lz);
  Wide r;
  r.m[0] = w[1], r.m[1] = w[2], r.m[2] = w[3];
  r.e = static_cast<std::int32_t>(64 * top + 63 - lz + shift);
  r.neg = neg;
  return r;
}

double ToDouble(const Wide& a) {
  if (a.Zero()) return 0;
  // Only the top limb counts; its 64 bits already exceed a double's precision.
  const double v = std::ldexp(static_cast<double>(a.m[2]), a.e - 63);
  return a.neg ? -v : v;
}

int Decimal::Lead() const {
  return Q + DigitCount(C) - 1;
}

Decimal Decode(Real x) {
  const u64 h = x.High();
  Decimal d;
  d.Neg = (h & bits::kSign) != 0;
  // Infinities and NaNs have both these bits set as well and look like zeros here, so callers must
  // sort them out first.
  if ((h & 0x6000000000000000) == 0x6000000000000000) {
    // The large-coefficient form exceeds 10^34 - 1 for decimal128: zero.
    d.Q = static_cast<std::int32_t>((h >> 47) & 0x3FFF) - 6176;
    return d;
  }
  d.Q = static_cast<std::int32_t>((h >> 49) & 0x3FFF) - 6176;
  const u128 c = (static_cast<u128>(h & 0x0001FFFFFFFFFFFF) << 64) | x.Low();
  d.C = c < kTens[34] ? c : 0;
  return d;
}

// Nothing is checked: c must be below 10^34 and q within -6176 ... 6111, or the fields run into
// each other.
Real Encode(bool neg, u128 c, std::int32_t q) {
  const u64 high =
      (neg ? bits::kSign : 0) | (static_cast<u64>(q + 6176) << 49) | static_cast<u64>(c >> 64);
  return Real::FromWords(high, static_cast<u64>(c));
}

u128 PowerOfTen(int k) {
  return kTens[k];
}

int DigitCount(u128 c) {
  const u64 high = static_cast<u64>(c >> 64);
  const int bitLength =
      high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<u64>(c));
  // 10^d ≤ c < 10^(d+1) with d near bitLength · log10 2.
  int d = (bitLength * 1233) >> 12;
  // The estimate can miss by one either way. For 999, bitLength is 10 and d starts at 3; since 999
  // < 10^3 it drops to 2, giving 3 digits.
  if (d < 38 && c >= kTens[d + 1]) ++d;
  while (d > 0 && c < kTens[d]) --d;
  return d + 1;
}

Wide FromDecimal(u128 c, int q, bool neg) {
  const Wide v = FromU128(c, neg);
  if (q == 0) return v;
  util::Assert(q >= -kPowerOfTenRange && q <= kPowerOfTenRange, "invalid argument");
  return Mul(v, kPowersOfTen[q + kPowerOfTenRange]);
}

// Powers beyond the table are applied in steps of its largest or smallest entry; the rest takes
// one more product, or none when k reaches 0.
Wide TimesPowerOfTen(Wide a, int k) {
  for (; k > kPowerOfTenRange; k -= kPowerOfTenRange)
    a = Mul(a, kPowersOfTen[2 * kPowerOfTenRange]);
  for (; k < -kPowerOfTenRange; k += kPowerOfTenRange) a = Mul(a, kPowersOfTen[0]);
  return k == 0 ? a : Mul(a, kPowersOfTen[k + kPowerOfTenRange]);
}

// Returns v · 10^shift rounded to 34 digits, halves away from zero. The coefficient keeps its
// trailing zeros: 2 comes out as 2·10^33 with exponent -33.
Real ToReal(const Wide& v, int shift) {
  if (v.Zero()) return Zero;
  const Wide a = Magnitude(v);
  int lead = static_cast<int>(std::floor(std::log10(std::ldexp(static_cast<double>(a.m[2]), -63)) +
                                         a.e * 0.30102999566398119521));
  u128 c = 0;
  bool half = false;
  // The estimate of the leading digit is off by one at most, near a power
  // of ten.
  for (int tries = 0; tries < 3; ++tries) {
    const Wide d = TimesPowerOfTen(a, 33 - lead);
    // A 34-digit integer lies between 10^33 (above 2^109) and 10^34 (below 2^113). Other exponents
    // mean a wrong lead, and this test also keeps integerPart within its range.
    if (d.e > 112) {
      ++lead;
      continue;
    }
    if (d.e < 109) {
      --lead;
      continue;
    }
    c = integerPart(d, &half);
    if (c >= kTens[34]) {
      ++lead;
      continue;
    }
    if (c < kTens[33]) {
      --lead;
      continue;
    }
    break;
  }
  if (half) ++c;
  // Rounding up 34 nines gives 35 digits, so the coefficient becomes 10^33 and the exponent moves
  // up by one.
  if (c == kTens[34]) {
    c = kTens[33];
    ++lead;
  }
  const int q = lead - 33 + shift;
  if (q > 6111) return Inf(v.neg ? -1 : 1);
  if (q < -6176) {
    // Below the normal range: the digits that a subnormal keeps, rounded
    // again.
    const int s = -6176 - q;
    // With 35 or more digits to drop, c is under a tenth of the smallest subnormal and rounds to a
    // signed zero; s = 34 can still round up to 1.
    if (s > 34) return v.neg ? Negate(Zero) : Zero;
    const u128 p = kTens[s];
    const u128 whole = c / p, rest = c % p;
    return Encode(v.neg, whole + (2 * rest >= p ? 1 : 0), -6176);
  }
  return Encode(v.neg, c, q);
}

}  // namespace df::detail
