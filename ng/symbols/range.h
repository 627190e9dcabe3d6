#pragma once
// Number domains: a 16-bit value saying what a value may be. Scalars form the
// chain invalid 0 < complex 1 < real 3 < integer 7 (each level adds a bit),
// each real level with an optional sign; a matrix range carries its shape and
// whether its elements are complex or real.
//
//   bit 0      valid scalar (a complex number at least)
//   bit 1      real
//   bit 2      integer
//   bit 3      matrix
//   bits 4-7   sign: 0x10 positive, 0x20 negative, 0x30 zero, 0 none
//   bits 8-11  columns (matrix only)
//   bits 12-15 rows (matrix only)
//
// Positive and negative do not exclude zero: the zero range is a subset of
// every signed range, and a zero value lies in a positive or negative range.

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "df/complex.h"

namespace ng {

struct Range {
  std::uint16_t V = 0;

  constexpr Range() = default;
  constexpr explicit Range(std::uint16_t v) : V(v) {}

  // A valid scalar; false for every matrix range.
  constexpr bool Scalar() const { return (V & 0x1) != 0; }
  constexpr bool Real() const { return (V & 0x2) != 0; }
  constexpr bool Integer() const { return (V & 0x4) != 0; }
  constexpr bool IsMatrix() const { return (V & 0x8) != 0; }
  constexpr bool Zero() const { return V == 0x37; }
  constexpr int Rows() const { return V >> 12; }
  constexpr int Cols() const { return (V >> 8) & 0xF; }
  // The element range of a matrix range.
  constexpr Range Element() const { return Range(static_cast<std::uint16_t>((V & 0xF6) | 0x1)); }
  // A valid range becomes real (3) or complex (1); an invalid one stays.
  constexpr Range LiftedToRealComplex() const {
    if (!Scalar()) return *this;
    return Range(Real() ? 0x3 : 0x1);
  }

  // For a column vector: its element range, its length and true.
  std::tuple<Range, int, bool> Vector() const;
  // Whether every value of this range lies in b.
  bool Subset(Range b) const;
  // (+1, true) or (-1, true) for a real range with a sign, else (0, false).
  // Inline: the folds of range inference ask it twice per operand.
  constexpr std::pair<int, bool> Sign() const {
    if (!Real()) return {0, false};
    const std::uint16_t sign = V & 0xF0;
    if (sign == 0x10) return {1, true};
    if (sign == 0x20) return {-1, true};
    return {0, false};
  }
  constexpr bool Plus() const { return Sign().first == 1; }
  constexpr bool Minus() const { return Sign().first == -1; }
  // Whether the value lies in this scalar range: never for a matrix or the
  // invalid range; a real range needs an imaginary part of exactly zero and,
  // when signed, a real part of that sign or zero. Integrality is not tested
  // (2.5 lies in the integer range).
  bool Contains(df::Complex value) const;

  friend constexpr bool operator==(Range, Range) = default;
};

inline constexpr Range kRangeInvalid{0x00};
inline constexpr Range kRangeComplex{0x01};
inline constexpr Range kRangeReal{0x03};
inline constexpr Range kRangeInteger{0x07};
inline constexpr Range kRangePositiveReal{0x13};
inline constexpr Range kRangePositiveInteger{0x17};
inline constexpr Range kRangeNegativeReal{0x23};
inline constexpr Range kRangeNegativeInteger{0x27};
inline constexpr Range kRangeZero{0x37};

// A rows x cols matrix of the element lifted to complex or real; 1 x 1 is the
// lifted element itself. "invalid argument" unless the element is a valid
// scalar and both sizes lie in 1 to 15.
Range Matrix(Range element, int rows, int cols);

// The larger of two comparable ranges: b when a is a subset of b, else a when
// b is a subset of a; "invalid arguments" otherwise.
Range MaxR(Range a, Range b);

// The Japanese description shown by messages and the variable options.
std::string RangeDesc(Range r);

// The fixed range of a built-in (negative) symbol code; real for codes
// without their own.
Range BuiltinRange(std::int32_t code);

}  // namespace ng
