/*
 * Computes with physical dimensions by reading each exponent as a fraction, applying an operation
 * and storing the result in its single canonical form. Writes go through WithNewPower and from
 * there through rawPowerFromF, which is what lets equality and hashing work on the stored
 * integers. Product, power and reciprocal share one walk over the bases, while the start-up
 * constructors chain one base at a time onto an empty dimension.
 */
#include "ng/units/dimension.h"

namespace ng {

namespace {

// Indexed by BaseUnit, so the order matters; the assertion below catches a wrong count but not a
// swapped pair.
constexpr std::string_view kBaseSymbols[] = {"l", "m", "t", "I", "T", "n", "Phi_v"};
static_assert(std::size(kBaseSymbols) == kBaseCount);

// Applies op to every exponent of d as a fraction and stores the results.
template <class Op>
Dimension mapPowers(const Dimension& d, Op op) {
  Dimension out;
  // Zero exponents are visited too, because a product can make them non-zero. The base index is
  // passed along so that op can look up a second dimension.
  for (int b = 0; b < kBaseCount; ++b) {
    out = out.WithNewPower(static_cast<BaseUnit>(b), op(d.PowerOf(static_cast<BaseUnit>(b)), b));
  }
  return out;
}

}  // namespace

rawPower rawPowerFromF(Frac64 f) {
  const auto [n, d] = Unpack(f);
  // Zero arrives as 0/1 and is stored as (0, 0). Keeping 0/1 would give zero two stored forms and
  // make equal dimensions compare unequal.
  if (n == 0) {
    util::Assert(d == 1, "");
    return rawPower{};
  }
  util::Assert(Coprime(n, d), "");
  return rawPower{n, d};
}

rawPower rawPowerF(std::int16_t n, std::int16_t d) {
  // Reducing first means that 2/4 is accepted here as 1/2, whereas rawPowerFromF alone would
  // assert on it.
  return rawPowerFromF(ReduceF(n, d));
}

std::vector<std::pair<BaseUnit, Frac64>> Dimension::Entries() const {
  std::vector<std::pair<BaseUnit, Frac64>> out;
  ForEach([&](BaseUnit b, Frac64 f) {
    out.emplace_back(b, f);
    return true;
  });
  return out;
}

std::pair<BaseUnit, bool> Dimension::BaseIndex() const {
  BaseUnit found = -1;
  int count = 0;
  ForEach([&](BaseUnit b, Frac64) {
    found = b;
    // The walk stops at the second non-zero exponent, since two already rule out a single base.
    return ++count < 2;
  });
  // The count is tested first because found is still -1 for a dimensionless value, and PowerOf
  // would panic on it.
  if (count == 1 && IsOneF(PowerOf(found))) return {found, true};
  return {-1, false};
}

std::optional<Dimension> DimensionMultiply(const std::optional<Dimension>& a,
                                           const std::optional<Dimension>& b, bool& invalid) {
  if (!a || !b) return std::nullopt;
  return mapPowers(*a, [&](Frac64 f, int base) {
    // For L T^-1 times T the time exponents add to 0, which is stored as (0, 0), so the result
    // equals plain L.
    return AddF(f, b->PowerOf(static_cast<BaseUnit>(base)), &invalid);
  });
}

std::optional<Dimension> DimensionPower(const std::optional<Dimension>& a, Frac64 p,
                                        bool& invalid) {
  if (!a) return std::nullopt;
  return mapPowers(*a, [&](Frac64 f, int) { return MulF(f, p, &invalid); });
}

std::optional<Dimension> DimensionReciprocal(const std::optional<Dimension>& a, bool& invalid) {
  if (!a) {
    invalid = true;
    return std::nullopt;
  }
  return mapPowers(*a, [](Frac64 f, int) { return NegateF(f); });
}

Dimension dimensionFromEntries(std::span<const std::pair<BaseUnit, Frac64>> entries) {
  Dimension d;
  for (const auto& [base, exponent] : entries) d = d.WithNewPower(base, exponent);
  return d;
}

std::pair<std::string_view, std::string_view> BaseUnitRepr(BaseUnit base) {
  util::Assert(base >= 0 && base < kBaseCount, "index out of range");
  // The returned views point into string literals and stay valid for the whole run.
  const std::string_view symbol = kBaseSymbols[base];
  const std::size_t cut = symbol.find('_');
  if (cut == std::string_view::npos) return {symbol, {}};
  return {symbol.substr(0, cut), symbol.substr(cut + 1)};
}

namespace {

Dimension withRaw(Dimension d, BaseUnit base, std::int16_t n, std::int16_t den) {
  return d.WithNewPower(base, rawPowerToF(rawPowerF(n, den)));
}

}  // namespace

Dimension dim1(BaseUnit b1, std::int16_t e1) {
  return withRaw(Dimension(), b1, e1, 1);
}

Dimension dim2(BaseUnit b1, std::int16_t e1, BaseUnit b2, std::int16_t e2) {
  return withRaw(dim1(b1, e1), b2, e2, 1);
}

Dimension dim3(BaseUnit b1, std::int16_t e1, BaseUnit b2, std::int16_t e2, BaseUnit b3,
               std::int16_t e3) {
  return withRaw(dim2(b1, e1, b2, e2), b3, e3, 1);
}

Dimension dim4(BaseUnit b1, std::int16_t e1, BaseUnit b2, std::int16_t e2, BaseUnit b3,
               std::int16_t e3, BaseUnit b4, std::int16_t e4) {
  return withRaw(dim3(b1, e1, b2, e2, b3, e3), b4, e4, 1);
}

Dimension dim3f(BaseUnit b1, std::int16_t n1, std::int16_t d1, BaseUnit b2, std::int16_t n2,
                std::int16_t d2, BaseUnit b3, std::int16_t n3, std::int16_t d3) {
  return withRaw(withRaw(withRaw(Dimension(), b1, n1, d1), b2, n2, d2), b3, n3, d3);
}

}  // namespace ng
