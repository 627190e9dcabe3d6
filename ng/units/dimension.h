#pragma once
// Physical dimensions: products of powers of seven base dimensions with
// rational exponents. Each exponent is stored in exactly one form (zero as
// the pair (0, 0), anything else as the reduced fraction), so dimensions are
// equal exactly when their fourteen integers are, and hash member-wise.
//
// An absent dimension (an empty std::optional) is an undetermined one: the
// dimension of the literal 0, which any dimension fits.
//
// The invalid flag of the arithmetic below is owned by the caller: it is set,
// never cleared, when exponent arithmetic overflows (the exponent becomes 0)
// or when the reciprocal of an undetermined dimension is asked for.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ng/store/frac64.h"

namespace ng {

// Index of a base dimension, 0 to 6; -1 stands for no base.
using BaseUnit = std::int8_t;

inline constexpr BaseUnit kBaseLength = 0;
inline constexpr BaseUnit kBaseMass = 1;
inline constexpr BaseUnit kBaseTime = 2;
inline constexpr BaseUnit kBaseCurrent = 3;
inline constexpr BaseUnit kBaseTemperature = 4;
inline constexpr BaseUnit kBaseAmount = 5;
inline constexpr BaseUnit kBaseLuminousFlux = 6;  // base unit lumen, not candela
inline constexpr int kBaseCount = 7;

// The stored form of one exponent: (0, 0) for zero, else a reduced fraction.
struct rawPower {
  std::int32_t Num = 0;
  std::int32_t Den = 0;

  friend constexpr bool operator==(rawPower, rawPower) = default;
};

constexpr Frac64 rawPowerToF(rawPower r) {
  return r.Num == 0 && r.Den == 0 ? ZeroF() : Frac64{Int32{r.Num}, Int32{r.Den}};
}
// A zero numerator over a denominator other than 1, or a fraction not in
// lowest terms, is a programming error.
rawPower rawPowerFromF(Frac64 f);
// The reduced n/d; d = 0 is a programming error ("invalid argument").
rawPower rawPowerF(std::int16_t n, std::int16_t d);

class Dimension {
 public:
  // Dimensionless.
  constexpr Dimension() = default;

  // Visits the non-zero exponents in ascending base order; stops when fn
  // returns false.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (int b = 0; b < kBaseCount; ++b) {
      const rawPower r = powers_[b];
      if (r.Num == 0) {
        util::Assert(r.Den == 0, "");
        continue;
      }
      if (!fn(static_cast<BaseUnit>(b), Frac64{Int32{r.Num}, Int32{r.Den}})) return;
    }
  }
  // The non-zero exponents in ascending base order.
  std::vector<std::pair<BaseUnit, Frac64>> Entries() const;
  // The base when exactly one exponent is non-zero and it is 1.
  std::pair<BaseUnit, bool> BaseIndex() const;
  // The exponent of one base (0/1 when zero).
  Frac64 PowerOf(BaseUnit base) const { return rawPowerToF(powers_[checkBase(base)]); }
  Dimension WithNewPower(BaseUnit base, Frac64 f) const {
    Dimension d = *this;
    d.powers_[checkBase(base)] = rawPowerFromF(f);
    return d;
  }
  bool IsOne() const { return *this == Dimension(); }
  bool NotOne() const { return !IsOne(); }

  const std::array<rawPower, kBaseCount>& Powers() const { return powers_; }

  friend bool operator==(const Dimension&, const Dimension&) = default;

 private:
  static int checkBase(BaseUnit base) {
    if (base < 0 || base >= kBaseCount) [[unlikely]]
      util::Panic("index out of range");
    return base;
  }
  std::array<rawPower, kBaseCount> powers_{};
};

// An absent dimension counts as dimensionless here.
inline bool IsOne(const std::optional<Dimension>& d) {
  return !d || d->IsOne();
}
inline bool NotOne(const std::optional<Dimension>& d) {
  return !IsOne(d);
}
inline Dimension V(const std::optional<Dimension>& d) {
  return d ? *d : Dimension();
}

// Exponents added; absent when either is absent.
std::optional<Dimension> DimensionMultiply(const std::optional<Dimension>& a,
                                           const std::optional<Dimension>& b, bool& invalid);
// Exponents multiplied by p; absent stays absent (the flag untouched).
std::optional<Dimension> DimensionPower(const std::optional<Dimension>& a, Frac64 p, bool& invalid);
// Exponents negated; an absent dimension sets the flag and stays absent.
std::optional<Dimension> DimensionReciprocal(const std::optional<Dimension>& a, bool& invalid);

// e fits d when absent or equal.
inline bool DimensionCompatible(const Dimension& d, const std::optional<Dimension>& e) {
  return !e || *e == d;
}
// d is the expected side (a variable), e the side that must fit it. Not
// symmetric: an absent d is fitted only by an absent e.
inline bool DimensionCompatible2(const std::optional<Dimension>& d,
                                 const std::optional<Dimension>& e) {
  if (!d) return !e;
  return !e || *e == *d;
}

// The order of bases used by unit reduction.
constexpr int dimensionKeyCompare(BaseUnit a, BaseUnit b) {
  return a - b;
}
// Adaptors to and from the coefficient/element form of vector-space helpers.
constexpr std::pair<Frac64, BaseUnit> dimensionEntryShift(BaseUnit base, Frac64 exponent) {
  return {exponent, base};
}
constexpr std::pair<BaseUnit, Frac64> dimensionEntryUnshift(Frac64 exponent, BaseUnit base) {
  return {base, exponent};
}
// Dimensionless with each entry's exponent stored at its base; a later entry
// for the same base wins.
Dimension dimensionFromEntries(std::span<const std::pair<BaseUnit, Frac64>> entries);

// The base's typeset symbol split at "_" into text and subscript: ("l", ""),
// ..., ("Phi", "v") for luminous flux.
std::pair<std::string_view, std::string_view> BaseUnitRepr(BaseUnit base);

// Dimensions for the start-up tables: the given (base, exponent) pairs, or
// (base, numerator, denominator) triples for dim3f; a later pair for the
// same base wins.
Dimension dim1(BaseUnit b1, std::int16_t e1);
Dimension dim2(BaseUnit b1, std::int16_t e1, BaseUnit b2, std::int16_t e2);
Dimension dim3(BaseUnit b1, std::int16_t e1, BaseUnit b2, std::int16_t e2, BaseUnit b3,
               std::int16_t e3);
Dimension dim4(BaseUnit b1, std::int16_t e1, BaseUnit b2, std::int16_t e2, BaseUnit b3,
               std::int16_t e3, BaseUnit b4, std::int16_t e4);
Dimension dim3f(BaseUnit b1, std::int16_t n1, std::int16_t d1, BaseUnit b2, std::int16_t n2,
                std::int16_t d2, BaseUnit b3, std::int16_t n3, std::int16_t d3);

}  // namespace ng

template <>
struct std::hash<ng::Dimension> {
  std::size_t operator()(const ng::Dimension& d) const noexcept {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const ng::rawPower r : d.Powers()) {
      for (const std::int32_t v : {r.Num, r.Den}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0x100000001b3ull;
      }
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};
