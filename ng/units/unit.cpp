/*
 * Implements unit arithmetic on persistent maps: an operation starts from the empty unit and
 * inserts entries, leaving its operands as they were. UnitReduce is the centre, folding a unit
 * into one factor and one dimension, and UnitAlign compares two such results to find a conversion.
 * Multiplication instead goes through coefficient vectors over a basis of named units. Failures
 * are reported through the caller's flag, while the value returned stays usable.
 */
#include "ng/units/unit.h"

#include <array>

#include "ng/store/vector_space.h"
#include "ng/units/frac_power.h"
#include "ng/units/unit_table.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ng {

namespace {

using UnitBasis =
    basis<const NamedUnit*, int (*)(const NamedUnit* const&, const NamedUnit* const&)>;

// The datum 1E+0, bit for bit (other cohorts of 1 are not it).
bool isOneDatum(df::Real x) {
  return x.High() == df::One().High() && x.Low() == df::One().Low();
}

// a × b; multiplying by the datum 1E+0 gives the other operand's datum
// unchanged (the exact product keeps its exponent), so it is skipped.
df::Real exactMul(df::Real a, df::Real b, bool* invalid) {
  // The shortcut needs a good operand; NaN and infinities still go through df::Mul together with
  // the flag.
  if (isOneDatum(a) && b.Good()) return b;
  if (isOneDatum(b) && a.Good()) return a;
  return df::Mul(a, b, invalid);
}

const NamedUnit& mustFind(std::string_view name) {
  const NamedUnit* u = LookupNamedUnit(name);
  util::Assert(u != nullptr, "");
  return *u;
}

UnitMap fromNamed(std::initializer_list<std::pair<std::string_view, Frac64>> entries) {
  UnitMap u = EmptyUnit();
  for (const auto& [name, e] : entries) {
    const NamedUnit* n = &mustFind(name);
    // Deleting on a zero exponent keeps zeros out of the map, and also removes an earlier entry of
    // the same name.
    u = IsZeroF(e) ? u.Deleted(n) : u.Inserted(n, e);
  }
  return u;
}

}  // namespace

// The fallback of 1 means later code, such as the division in UnitAlign, never meets a zero,
// negative or NaN factor.
UnitFactor IntoFactor(df::Real r, bool* invalid) {
  if (r.Good() && r.Sign() > 0) return UnitFactor{r};
  if (invalid) *invalid = true;
  return OneFactor();
}

UnitMap unit1(std::string_view n1, std::int16_t e1) {
  return fromNamed({{n1, IntF(e1)}});
}

UnitMap unit2(std::string_view n1, std::int16_t e1, std::string_view n2, std::int16_t e2) {
  return fromNamed({{n1, IntF(e1)}, {n2, IntF(e2)}});
}

UnitMap unit3(std::string_view n1, std::int16_t e1, std::string_view n2, std::int16_t e2,
              std::string_view n3, std::int16_t e3) {
  return fromNamed({{n1, IntF(e1)}, {n2, IntF(e2)}, {n3, IntF(e3)}});
}

UnitMap unit2f(std::string_view n1, std::int16_t num1, std::int16_t den1, std::string_view n2,
               std::int16_t e2) {
  return fromNamed({{n1, F(num1, den1)}, {n2, IntF(e2)}});
}

// Nothing is filtered here, so the entries must already have non-zero exponents.
UnitMap unitFromEntries(std::span<const UnitEntry> entries) {
  UnitMap u = EmptyUnit();
  for (const UnitEntry& e : entries) u = u.Inserted(e.Key, e.Value);
  return u;
}

UnitMap DimensionUnit(const Dimension& d) {
  UnitMap u = EmptyUnit();
  d.ForEach([&u](BaseUnit b, Frac64 e) {
    u = u.Inserted(BaseUnitOf(b), e);
    return true;
  });
  return u;
}

Unit UnitMultiply(const Unit& a, const Unit& b, bool* invalid) {
  if (!a || !b) return std::nullopt;
  if (a->Empty()) return b;
  if (b->Empty()) return a;
  // Both operands are vectorized against this one basis, so a coefficient position means the same
  // named unit in both and combine can add them pairwise. For m·s⁻¹ times s the sums are 1 and 0,
  // and only m remains.
  UnitBasis units = emptyBasis<const NamedUnit*>(&namedUnitCompare);
  const auto sum = [invalid](std::span<const Frac64> l) { return AddFL(l, invalid); };
  const auto va = vectorize(*a, units, unitEntryShift, IsZeroF, sum);
  const auto vb = vectorize(*b, units, unitEntryShift, IsZeroF, sum);
  const auto product = combine(va, vb, ZeroF(), IsZeroF,
                               [invalid](Frac64 x, Frac64 y) { return AddF(x, y, invalid); });
  return unitFromEntries(devectorize(product, units, nullptr, unitEntryUnshift));
}

// As an example, dyn^(1/2)·cm with p = 2 gives dyn·cm².
Unit UnitPower(const Unit& u, Frac64 p, bool* invalid) {
  if (!u) return std::nullopt;
  if (IsZeroF(p)) return EmptyUnit();
  if (IsOneF(p)) return u;
  UnitMap out = EmptyUnit();
  for (const UnitEntry& e : *u) {
    const Frac64 x = MulF(e.Value, p, invalid);
    if (!IsZeroF(x)) out = out.Inserted(e.Key, x);
  }
  return out;
}

Unit UnitReciprocal(const Unit& u, bool* invalid) {
  if (!u) {
    if (invalid) *invalid = true;
    return std::nullopt;
  }
  UnitMap out = EmptyUnit();
  for (const UnitEntry& e : *u) out = out.Inserted(e.Key, NegateF(e.Value));
  return out;
}

// For km·h⁻¹ the map yields km, then h: the factor goes from 1 to 1000 to 1000 × 3600⁻¹, about
// 0.2778, and the exponents end as length 1 and time -1.
std::pair<UnitFactor, Dimension> UnitReduce(const Unit& u, bool* invalid) {
  if (!u) util::Panic("invalid argument");
  df::Real factor = df::One();
  // The base exponents summed base by base: the same fraction arithmetic as
  // combining coefficient vectors over the bases, a + b·e at every base the
  // named unit has (a base it lacks keeps its sum), without their
  // allocations; this runs on every unit conversion.
  std::array<Frac64, kBaseCount> exponents{};
  for (const UnitEntry& e : *u) {
    const NamedUnit& n = *e.Key;
    const Frac64 p = e.Value;
    factor = exactMul(factor, PowF(n.Factor.V, p, invalid), invalid);
    const bool unitPower = IsOneF(p);
    n.Dimension.ForEach([&exponents, p, unitPower, invalid](BaseUnit b, Frac64 x) {
      // x·1 and 0 + y are exact; skip their reductions.
      const Frac64 term = unitPower ? x : MulF(x, p, invalid);
      exponents[b] = IsZeroF(exponents[b]) ? term : AddF(exponents[b], term, invalid);
      return true;
    });
  }
  Dimension d;
  for (int b = 0; b < kBaseCount; ++b) {
    // Bases whose terms cancelled are left out, so Hz·s comes out dimensionless.
    if (NotZeroF(exponents[b])) d = d.WithNewPower(static_cast<BaseUnit>(b), exponents[b]);
  }
  return {IntoFactor(factor, invalid), d};
}

// The flag is local, so an overflow is not passed on to the caller; u must be present, as
// UnitReduce panics otherwise.
Dimension UnitDimension(const Unit& u) {
  bool invalid = false;
  return UnitReduce(u, &invalid).second;
}

// Both factors lead to base units, so the conversion is source over target: from m to km it is 1 /
// 1000. When the second result is false, the factor 1 is only a filler and must not be applied.
std::pair<UnitFactor, bool> UnitAlign(const Unit& target, const Unit& source, bool* invalid) {
  if (!target) return {OneFactor(), !source};
  if (!source) return {OneFactor(), true};
  if (target->Empty() && source->Empty()) return {OneFactor(), true};
  const auto [ft, dt] = UnitReduce(target, invalid);
  const auto [fs, ds] = UnitReduce(source, invalid);
  if (dt != ds) return {OneFactor(), false};
  // Equal factors need no division and give the plain datum 1.
  if (df::ExactlyEqual(ft.V, fs.V)) return {OneFactor(), true};
  return {IntoFactor(df::Div(fs.V, ft.V, invalid), invalid), true};
}

// Compares named units, not meaning: N·m and J differ here although UnitAlign converts between
// them with factor 1. With equal sizes, looking up the entries of one side is enough.
bool UnitIdentical(const Unit& a, const Unit& b) {
  if (!a) return !b;
  if (!b) return false;
  if (a->Size() != b->Size()) return false;
  for (const UnitEntry& e : *a) {
    const Frac64* x = b->Lookup(e.Key);
    if (!x || *x != e.Value) return false;
  }
  return true;
}

std::tuple<const NamedUnit*, Frac64, bool> UnitIsSinglet(const Unit& u) {
  if (!u || u->Size() != 1) return {nullptr, ZeroF(), false};
  const UnitEntry* e = u->Min();
  return {e->Key, e->Value, true};
}

// m² is a singlet but not named, since its exponent is 2.
std::pair<const NamedUnit*, bool> UnitIsNamed(const Unit& u) {
  const auto [n, e, singlet] = UnitIsSinglet(u);
  if (!singlet || e != OneF()) return {nullptr, false};
  return {n, true};
}

std::vector<UnitEntry> UnitNormalOrderEntryList(const Unit& u) {
  if (!u) util::Panic("invalid argument");
  std::vector<UnitEntry> entries = u->Entries();
  // The map yields s⁻²·m·kg in list order; the sort turns it into kg, m, s⁻². Names compare by
  // bytes, so capitals come before small letters.
  util::SortStable(entries, [](const UnitEntry& a, const UnitEntry& b) {
    const bool negA = SgnF(a.Value) < 0, negB = SgnF(b.Value) < 0;
    if (negA != negB) return negB;
    const bool plainA = a.Key->Dimension.IsOne(), plainB = b.Key->Dimension.IsOne();
    if (plainA != plainB) return plainA;
    return a.Key->Name < b.Key->Name;
  });
  return entries;
}

}  // namespace ng
