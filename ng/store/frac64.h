#pragma once
// Exact fractions of two engine integers, the type of unit and dimension
// exponents and of exact coefficients. Normal form: positive denominator, no
// common factor, zero as 0/1; ReduceF makes it and every operation below
// expects and returns it. Overflows behave as for the integer helpers
// (ng/store/int32.h): the flag is set and the result is 0/1.

#include <cstdint>
#include <span>
#include <utility>

#include "ng/store/int32.h"
#include "util/panic.h"

namespace ng {

struct Frac64 {
  Int32 Num;
  Int32 Den{1};

  friend constexpr bool operator==(Frac64, Frac64) = default;
};

constexpr Frac64 ZeroF() {
  return Frac64{Int32{0}, Int32{1}};
}
constexpr Frac64 OneF() {
  return Frac64{Int32{1}, Int32{1}};
}
constexpr Frac64 IntF(std::int32_t n) {
  return Frac64{Int32{n}, Int32{1}};
}

namespace detail {

// A value that must fit 32 bits by the operation's own logic.
inline std::int32_t narrow(std::int64_t v) {
  util::Assert(v >= INT32_MIN && v <= INT32_MAX, "");
  return static_cast<std::int32_t>(v);
}

// Divides a and b by g, or negates both for g = -1 (the one divisor for which
// the division could overflow).
inline void divideBoth(std::int64_t& a, std::int64_t& b, std::int64_t g) {
  if (g == -1) {
    a = -a;
    b = -b;
  } else {
    a /= g;
    b /= g;
  }
}

}  // namespace detail

// The normal form of n/d; d = 0 is a programming error ("invalid argument").
inline Frac64 ReduceF(std::int32_t n, std::int32_t d) {
  util::Assert(d != 0, "invalid argument");
  if (n == 0) return ZeroF();
  std::int64_t a = n, b = d;
  detail::divideBoth(a, b, GCD(n, d));
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return Frac64{Int32{detail::narrow(a)}, Int32{detail::narrow(b)}};
}

inline Frac64 F(std::int16_t a, std::int16_t b) {
  return ReduceF(a, b);
}

constexpr std::pair<std::int32_t, std::int32_t> Unpack(Frac64 f) {
  return {f.Num.V, f.Den.V};
}
constexpr std::pair<std::int64_t, std::int64_t> Unpack64(Frac64 f) {
  return {f.Num.V, f.Den.V};
}

constexpr Frac64 NegateF(Frac64 f) {
  return Frac64{Int32{-f.Num.V}, f.Den};
}

// Sign of the numerator; a denominator of 0 or less is a programming error.
inline std::int32_t SgnF(Frac64 f) {
  util::Assert(f.Den.V > 0, "");
  return Sgn(f.Num.V);
}

// 0/1; a zero numerator over another denominator is a programming error.
inline bool IsZeroF(Frac64 f) {
  if (f.Num.V != 0) return false;
  util::Assert(f.Den.V == 1, "");
  return true;
}
inline bool NotZeroF(Frac64 f) {
  return !IsZeroF(f);
}

// 1/1; an unreduced +-1 (|n| = |d|, d != 1) is a programming error.
inline bool IsOneF(Frac64 f) {
  const auto [n, d] = Unpack64(f);
  util::Assert((n < 0 ? -n : n) != (d < 0 ? -d : d) || d == 1, "");
  return n == 1 && d == 1;
}

// -1, 0 or +1; the cross products are exact in 64 bits.
constexpr int CmpF(Frac64 f, Frac64 g) {
  const std::int64_t l = std::int64_t{f.Num.V} * g.Den.V;
  const std::int64_t r = std::int64_t{g.Num.V} * f.Den.V;
  return (l > r) - (l < r);
}
// On ties both return the second argument.
constexpr Frac64 MinF(Frac64 f, Frac64 g) {
  return CmpF(f, g) < 0 ? f : g;
}
constexpr Frac64 MaxF(Frac64 f, Frac64 g) {
  return CmpF(f, g) > 0 ? f : g;
}

// The product, cross-cancelled first so that no intermediate value exceeds
// the reduced result.
inline Frac64 MulF(Frac64 f, Frac64 g, bool* flag) {
  std::int64_t fn = f.Num.V, fd = f.Den.V, gn = g.Num.V, gd = g.Den.V;
  detail::divideBoth(fn, gd, GCD(f.Num.V, g.Den.V));
  detail::divideBoth(gn, fd, GCD(f.Den.V, g.Num.V));
  std::int64_t n = checked(fn * gn, flag);
  std::int64_t d = checked(gd * fd, flag);
  if ((flag != nullptr && *flag) || n == 0) return ZeroF();
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return Frac64{Int32{static_cast<std::int32_t>(n)}, Int32{static_cast<std::int32_t>(d)}};
}

// The sum over the least common denominator, then reduced.
inline Frac64 AddF(Frac64 f, Frac64 g, bool* flag) {
  const std::int32_t h = GCD(f.Den.V, g.Den.V);
  std::int64_t p = g.Den.V, q = f.Den.V;
  detail::divideBoth(p, q, h);
  const std::int64_t t1 = checked(f.Num.V * p, flag);
  const std::int64_t t2 = checked(g.Num.V * q, flag);
  const std::int32_t num = checked(t1 + t2, flag);
  const std::int64_t pq = checked(p * q, flag);
  const std::int32_t den = checked(h * pq, flag);
  if (flag != nullptr && *flag) return ZeroF();
  return ReduceF(num, den);
}

inline Frac64 SubF(Frac64 f, Frac64 g, bool* flag) {
  return AddF(f, NegateF(g), flag);
}

// AddF folded over the list from 0/1.
inline Frac64 AddFL(std::span<const Frac64> list, bool* flag) {
  Frac64 sum = ZeroF();
  for (const Frac64 f : list) sum = AddF(sum, f, flag);
  return sum;
}

}  // namespace ng
