#pragma once
// Real: one IEEE 754-2008 decimal128 number (34 digits, BID encoding), the
// number type of every numeric value of the system.
//
// Conventions shared by every operation of the package:
// - every library call rounds to nearest, ties away from zero;
// - an operation that can meet an invalid operation takes the caller's
//   undefined flag last: on an invalid operation it sets *flag (when flag is
//   not null) and returns the NaN constant. Nothing ever clears the flag, so a
//   caller clears it once, runs a whole computation and tests it at the end;
// - division by zero, overflow and underflow are not invalid: they give the
//   library's infinity, zero or subnormal result and leave the flag alone.
//
// Cohorts (1E+1 and 10E+0) are distinct data that compare equal; their texts
// differ, so the constants below are fixed to one cohort each. Compare values
// only through the comparisons here, never bitwise.

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace df {

struct Complex;

// The error of a JSON reader or writer: one of the fixed texts, or none.
using JsonError = std::optional<std::string_view>;

// Sign, significant digits and exponent of a finite nonzero value:
// Sign × D₁.D₂D₃… × 10^Exponent; a zero is {0, "0", 0}.
struct Unpacked {
  int Sign = 0;
  std::string Digits;
  int Exponent = 0;
};

namespace bits {
inline constexpr std::uint64_t kSign = 0x8000000000000000;
inline constexpr std::uint64_t kSpecial = 0x7800000000000000;  // infinity or NaN
inline constexpr std::uint64_t kNaN = 0x7C00000000000000;
inline constexpr std::uint64_t kExponent0 = 0x3040000000000000;  // biased exponent 0
}  // namespace bits

struct Real {
  // The decimal128 datum, low word first; all zero is a zero of the smallest
  // exponent, which equals Zero.
  std::array<std::uint64_t, 2> V{};

  static constexpr Real FromWords(std::uint64_t high, std::uint64_t low) {
    return Real{{low, high}};
  }
  constexpr std::uint64_t Low() const { return V[0]; }
  constexpr std::uint64_t High() const { return V[1]; }

  // Finite (zeros and subnormals included).
  constexpr bool Good() const { return (High() & bits::kSpecial) != bits::kSpecial; }
  constexpr bool Bad() const { return !Good(); }
  // ±infinity.
  constexpr bool Inf() const { return (High() & bits::kNaN) == bits::kSpecial; }
  // Quiet or signalling NaN.
  constexpr bool NaN() const { return (High() & bits::kNaN) == bits::kNaN; }
  // Equal to Zero: −0, zeros of any exponent and non-canonical encodings
  // (which the library reads as zero) count; NaN and infinities do not.
  constexpr bool ExactlyZero() const;
  // 0 when ExactlyZero(), else −1 or +1 by the sign bit (a NaN is ±1).
  constexpr int Sign() const {
    if (ExactlyZero()) return 0;
    return (High() & bits::kSign) != 0 ? -1 : 1;
  }
  // {this, Zero}; defined in "df/complex.h".
  constexpr df::Complex Complex() const;

  // x × 10ⁿ; overflow gives ±infinity without the flag.
  Real ScaleShift(std::int32_t n, bool* flag) const;
  // The binary64 value, or 0.0 where the conversion overflows or underflows.
  double Float64() const;
  // The exact integer from −2147483647 to 2147483647, or none; a non-finite
  // value is a programming error ("invalid argument").
  std::optional<std::int32_t> Number() const;
  // Rounded to decimal32 (7 digits) and widened back; none when that
  // overflows or underflows. NaNs and infinities pass unchanged.
  std::optional<Real> Round32() const;

  // The standard text ("+150E-2"); defined in text.cpp. A non-finite value is
  // a programming error ("invalid argument").
  std::string String() const;
  // Sign, digits without trailing zeros and exponent of the first digit;
  // a non-finite value is a programming error ("invalid argument").
  Unpacked Unpack() const;

  // JSON form: one string holding String(). Writing a non-finite value fails
  // with "failed to encode decimal (real)" and leaves out unchanged.
  [[nodiscard]] JsonError MarshalJSONTo(nlohmann::json& out) const;
  // Reads one JSON string; "expect string" or "failed to decode decimal
  // (real)" on failure, and then this value is left unchanged.
  [[nodiscard]] JsonError UnmarshalJSONFrom(const nlohmann::json& in);
};

// Named constants, one cohort each.
inline constexpr Real Zero = Real::FromWords(bits::kExponent0, 0);
inline constexpr Real Ten = Real::FromWords(0x3042000000000000, 1);  // 1E+1, not 10E+0
// π rounded to 34 digits: 3141592653589793238462643383279503E-33.
inline constexpr Real PI = Real::FromWords(0x2FFE9AE4795796A7, 0xBABE5564E6F39F8F);
constexpr Real One() {
  return Real::FromWords(bits::kExponent0, 1);
}
constexpr Real Two() {
  return Real::FromWords(bits::kExponent0, 2);
}
// The quiet NaN, positive, payload 0.
constexpr Real NaN() {
  return Real::FromWords(bits::kNaN, 0);
}
// +infinity for a positive sign, −infinity for a negative one.
constexpr Real Inf(int sign) {
  return Real::FromWords(sign < 0 ? 0xF800000000000000 : bits::kSpecial, 0);
}

constexpr bool Real::ExactlyZero() const {
  const std::uint64_t h = High();
  if ((h & bits::kSpecial) == bits::kSpecial) return false;
  // A coefficient with the steering bits 11 exceeds 10³⁴ − 1: non-canonical.
  if ((h & 0x6000000000000000) == 0x6000000000000000) return true;
  const std::uint64_t ch = h & 0x0001FFFFFFFFFFFF;
  constexpr std::uint64_t maxHigh = 0x0001ED09BEAD87C0, maxLow = 0x378D8E63FFFFFFFF;  // 10³⁴ − 1
  if (ch == 0 && Low() == 0) return true;
  return ch > maxHigh || (ch == maxHigh && Low() > maxLow);
}

// The Real of a 32-bit integer: exact, exponent 0.
constexpr Real Number(std::int32_t n) {
  const std::uint64_t magnitude =
      n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(n))
            : static_cast<std::uint64_t>(n);
  return Real::FromWords(bits::kExponent0 | (n < 0 ? bits::kSign : 0), magnitude);
}
constexpr Real fromInt32(std::int32_t n) {
  return Number(n);
}

// Quiet comparisons: NaN never signals and never sets a flag.
bool Less(Real a, Real b);  // false when either is NaN
inline bool Greater(Real a, Real b) {
  return Less(b, a);
}
inline bool LessEqual(Real a, Real b) {
  return !Less(b, a);
}  // true when either is NaN
bool ExactlyEqual(Real a, Real b);  // +0 = −0, cohorts equal, NaN equals nothing

// Arithmetic.
Real Add(Real a, Real b, bool* flag);
Real Mul(Real a, Real b, bool* flag);
Real Div(Real a, Real b, bool* flag);  // x/0 is ±infinity without the flag; 0/0, ∞/∞ set it
Real Sqrt(Real a, bool* flag);         // a negative operand sets the flag

// Sign-bit operations on any datum, NaN and zeros included; exact.
constexpr Real Negate(Real a) {
  return Real::FromWords(a.High() ^ bits::kSign, a.Low());
}
constexpr Real Abs(Real a) {
  return Real::FromWords(a.High() & ~bits::kSign, a.Low());
}

inline Real Sub(Real a, Real b, bool* flag) {
  return Add(a, Negate(b), flag);
}

// x limited to [low, high] (low ≤ high): NaN stays NaN, −∞ gives low, +∞ high,
// and a value inside keeps its cohort.
Real Clamp(Real x, Real low, Real high);
// *p becomes x when x > *p; a NaN on either side leaves *p unchanged.
inline void SetMax(Real* p, Real x) {
  if (Greater(x, *p)) *p = x;
}

// 1 × 10ⁿ, exact for every n in the exponent range.
Real E(std::int32_t n);
// The nearest integer, halves away from zero; infinities and NaNs pass.
Real Round(Real x);

// The binary64 value rounded to 34 digits, halves away from zero.
Real fromFloat64(double f);
inline Real Decimal(double f) {
  return fromFloat64(f);
}
// The binary64 value, or none when the conversion overflows or underflows
// (an inexact result is fine; infinities and quiet NaNs convert).
std::optional<double> intoFloat64(Real x);
// The exact 32-bit integer, or none; x must be finite ("invalid argument").
std::optional<std::int32_t> intoInt32Exact(Real x);

}  // namespace df
