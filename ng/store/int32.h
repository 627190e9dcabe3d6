#pragma once
// Exact engine integers: signed 32-bit values from -2147483647 to 2147483647.
// -2147483648 counts as an overflow wherever a result is checked, so checked
// arithmetic never produces it. Results are computed in 64 bits and then
// checked; C++ signed overflow is never reached.
//
// The overflow flag is an optional out-parameter: an overflow sets it and the
// operation returns 0; nothing clears it, so one flag collects a whole
// computation. Without a flag the caller asserts that no overflow can occur,
// and an overflow is a programming error.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "util/panic.h"

namespace ng {

// One engine integer: the coefficient type of the simplifier.
struct Int32 {
  std::int32_t V = 0;

  constexpr bool Positive() const { return V > 0; }
  constexpr bool Negative() const { return V < 0; }
  constexpr bool Is(std::int32_t v) const { return V == v; }
  constexpr bool Not(std::int32_t v) const { return V != v; }
  constexpr bool Least(std::int32_t v) const { return V >= v; }
  constexpr bool Most(std::int32_t v) const { return V <= v; }
  constexpr bool Above(std::int32_t v) const { return V > v; }
  constexpr bool Below(std::int32_t v) const { return V < v; }

  friend constexpr bool operator==(Int32, Int32) = default;
};

inline constexpr std::int32_t kMaxInt32 = 2147483647;

constexpr bool IsInt32(std::int64_t n) {
  return n >= -kMaxInt32 && n <= kMaxInt32;
}

inline std::int32_t ToInt32(std::int64_t n) {
  util::Assert(IsInt32(n), "");
  return static_cast<std::int32_t>(n);
}

constexpr bool Is0(Int32 x) {
  return x.V == 0;
}

constexpr std::int32_t Sgn(std::int32_t a) {
  return (a > 0) - (a < 0);
}
// Unchecked: never applied to -2147483648.
constexpr std::int32_t Abs(std::int32_t a) {
  return a < 0 ? -a : a;
}
constexpr std::int32_t Negate(std::int32_t a) {
  return -a;
}

// The value when it is an engine integer, else an overflow (0).
inline std::int32_t checked(std::int64_t v, bool* flag) {
  if (IsInt32(v)) [[likely]]
    return static_cast<std::int32_t>(v);
  util::Assert(flag != nullptr, "");
  *flag = true;
  return 0;
}

inline std::int32_t Add(std::int32_t a, std::int32_t b, bool* flag) {
  return checked(std::int64_t{a} + b, flag);
}
inline std::int32_t Sub(std::int32_t a, std::int32_t b, bool* flag) {
  return checked(std::int64_t{a} - b, flag);
}
inline std::int32_t Mul(std::int32_t a, std::int32_t b, bool* flag) {
  return checked(std::int64_t{a} * b, flag);
}

// The sum from 0, each partial sum checked (after an overflow the running
// sum goes on from 0).
std::int32_t Sum(std::span<const std::int32_t> list, bool* flag);

// a^n by repeated squaring; n < 0 is a programming error ("invalid argument").
std::int32_t Pow(std::int32_t a, std::int32_t n, bool* flag);

// n! for n from 0 to 12; 13 and above overflow; n < 0 is a programming error
// ("invalid argument").
std::int32_t Factorial(std::int32_t n, bool* flag);

// Quotient truncated toward zero and the remainder with the sign of a; b = 0
// is a programming error.
inline std::int32_t Div(std::int32_t a, std::int32_t b) {
  util::Assert(b != 0, "");
  return ToInt32(std::int64_t{a} / b);
}
inline std::int32_t Mod(std::int32_t a, std::int32_t b) {
  util::Assert(b != 0, "");
  return static_cast<std::int32_t>(std::int64_t{a} % b);
}
inline bool Divisible(std::int32_t a, std::int32_t b) {
  return Mod(a, b) == 0;
}

// Floor of a/2 (arithmetic shift) and the low bit.
constexpr std::int32_t Div2(std::int32_t a) {
  return a >> 1;
}
constexpr std::int32_t Mod2(std::int32_t a) {
  return a & 1;
}
constexpr bool Even(std::int32_t a) {
  return Mod2(a) == 0;
}
constexpr bool Odd(std::int32_t a) {
  return Mod2(a) == 1;
}

// Euclid's algorithm on the signed values; the sign of the result is not
// normalised (GCD(4, -6) = -2, GCD(-4, 6) = 2). A divisor -1 ends it with -1,
// which keeps -2147483648 / -1 from being computed.
constexpr std::int32_t GCD(std::int32_t a, std::int32_t b) {
  while (b != 0) {
    if (b == -1) return -1;
    const std::int32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}
constexpr bool Coprime(std::int32_t a, std::int32_t b) {
  const std::int32_t g = GCD(a, b);
  return g == 1 || g == -1;
}
constexpr bool NotCoprime(std::int32_t a, std::int32_t b) {
  return !Coprime(a, b);
}

// The least r with r^2 >= n; n < 0 is a programming error ("invalid argument").
std::int32_t CeilSqrt(std::int32_t n);

// Sign of n (0 for 0) and its prime factorisation as (prime, exponent) pairs
// in increasing order of the primes; 1 and 0 have no factors.
std::pair<std::int32_t, std::vector<std::pair<Int32, Int32>>> Factor(std::int32_t n);

}  // namespace ng
