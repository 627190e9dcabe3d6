/*
 * Turns a literal table of unit choices into a hash index from dimension to row, and answers the
 * lookups from it. The rows are reduced to dimension and factor, checked, and kept in a
 * function-local static that the first lookup builds. UnitDeflate works in two stages: it merges
 * the entries of a unit by dimension, then uses the index to decide between the merged unit and
 * the default of its dimension.
 */
#include "ng/units/known_dimension.h"

#include <unordered_map>

#include "ng/units/unit_table.h"
#include "util/panic.h"

namespace ng {

namespace known_dimension_table {

// Quantities that share a dimension have to share a row, as energy and moment of force do, because
// CheckDistinct rejects a second one. Choices in a row must agree in dimension but not in factor:
// L has 1E-3 where m³ has 1. The order of names inside one choice has no effect, since the map
// sorts them, but the order of the choices does.
std::vector<Row> Rows() {
  return {
      {{EmptyUnit()}, "無次元量"},
      {{unit1("s", 1)}, "時間"},
      {{unit1("m", 1)}, "長さ"},
      {{unit1("kg", 1)}, "質量"},
      {{unit1("s", -1), unit1("Hz", 1), unit1("Bq", 1)}, "周波数・角速度"},
      {{unit1("s", -2)}, "角加速度"},
      {{unit1("m", -1), unit1("kayser", 1)}, "波数"},
      {{unit1("m", 2)}, "面積"},
      {{unit1("L", 1), unit1("m", 3)}, "体積"},
      {{unit2("kg", 1, "m", -3), unit2("g", 1, "L", -1)}, "密度・質量濃度"},
      {{unit2("kg", 1, "m", -2)}, "密度（2D）"},
      {{unit2("kg", 1, "m", -1)}, "密度（1D）"},
      {{unit2("m", 1, "s", -1), unit1("c", 1)}, "速度"},
      {{unit2("m", 1, "s", -2), unit1("Gal", 1)}, "加速度"},
      {{unit1("N", 1)}, "力"},
      {{unit2("N", 1, "m", -1), unit2("mJ", 1, "m", -2)}, "ばね定数・表面張力"},
      {{unit3("kg", 1, "m", 1, "s", -1), unit2("N", 1, "s", 1)}, "運動量・力積"},
      {{unit2("J", 1, "s", 1), unit3("kg", 1, "m", 2, "s", -1)}, "角運動量・作用"},
      {{unit2("kg", 1, "m", 2)}, "慣性モーメント"},
      {{unit1("J", 1), unit2("N", 1, "m", 1)}, "エネルギー・力のモーメント"},
      {{unit1("Pa", 1), unit2("J", 1, "m", -3)}, "圧力・応力・エネルギー密度"},
      {{unit1("W", 1), unit2("J", 1, "s", -1)}, "工率"},
      {{unit2("W", 1, "m", -2)}, "エネルギー流束密度"},
      {{unit2("m", 3, "s", -1)}, "流量"},
      {{unit2("kg", 1, "s", -1)}, "質量流量"},
      {{unit2("Pa", 1, "s", 1), unit1("P", 1)}, "粘度"},
      {{unit2("m", 2, "s", -1), unit1("St", 1)}, "動粘度・速度ポテンシャル"},
      {{unit1("K", 1)}, "温度"},
      {{unit3("W", 1, "m", -1, "K", -1)}, "熱伝導率"},
      {{unit2("J", 1, "K", -1)}, "熱容量・エントロピー"},
      {{unit3("J", 1, "kg", -1, "K", -1)}, "比熱・比エントロピー"},
      {{unit3("J", 1, "m", -3, "K", -1)}, "体積比熱・体積エントロピー"},
      {{unit3("J", 1, "mol", -1, "K", -1), unit3("kJ", 1, "K", -1, "mol", -1)},
       "モル比熱・モルエントロピー"},
      {{unit1("mol", 1)}, "物質量"},
      {{unit2("mol", 1, "L", -1)}, "濃度"},
      {{unit2("g", 1, "mol", -1)}, "モル質量"},
      {{unit2("L", 1, "mol", -1)}, "モル体積"},
      {{unit2("kJ", 1, "mol", -1)}, "モルエネルギー"},
      {{unit1("lm", 1)}, "光束"},
      {{unit1("lx", 1)}, "照度"},
      {{unit2("C", 1, "kg", -1)}, "照射線量"},
      {{unit2("m", 2, "s", -2), unit2("J", 1, "kg", -1), unit1("Gy", 1), unit1("Sv", 1)},
       "吸収線量・等価線量"},
      {{unit1("C", 1)}, "電荷"},
      {{unit2("C", 1, "m", -3)}, "電荷密度"},
      {{unit2("C", 1, "m", -1)}, "電荷密度（1D）"},
      {{unit2("V", 1, "m", -1), unit2("N", 1, "C", -1)}, "電場"},
      {{unit2("C", 1, "m", -2)}, "電気変位・電荷密度（2D）"},
      {{unit1("V", 1)}, "電圧・電位"},
      {{unit1("A", 1)}, "電流"},
      {{unit1("ohm", 1)}, "電気抵抗"},
      {{unit2("ohm", 1, "m", 1)}, "電気抵抗率"},
      {{unit1("S", 1)}, "コンダクタンス"},
      {{unit2("S", 1, "m", -1)}, "電気伝導率"},
      {{unit1("F", 1)}, "静電容量"},
      {{unit1("F", -1)}, "エラスタンス"},
      {{unit2("F", 1, "m", -1)}, "誘電率"},
      {{unit2("C", 1, "m", 1), unit1("D_SI", 1)}, "電気双極子モーメント"},
      {{unit2("A", 1, "m", -1), unit2("N", 1, "Wb", -1), unit3("T", 1, "A", 2, "N", -1)}, "磁場"},
      {{unit1("T", 1)}, "磁束密度"},
      {{unit1("Wb", 1)}, "磁束"},
      {{unit3("V", 1, "s", 1, "m", -1)}, "磁気ポテンシャル"},
      {{unit1("H", 1)}, "インダクタンス"},
      {{unit2("H", 1, "m", -1), unit2("N", 1, "A", -2)}, "透磁率"},
      {{unit2("A", 1, "m", 2), unit2("J", 1, "T", -1)}, "磁気モーメント"},
      {{unit2f("dyn", 1, 2, "cm", 1), unit1("Fr", 1), unit1("Mx", 1)}, "電荷・磁束（CGS）"},
      {{unit2f("dyn", 1, 2, "cm", -1), unit2("statV", 1, "cm", -1), unit1("Oe", 1),
        unit2("Fr", 1, "cm", -2), unit1("G", 1)},
       "電場・磁場・電気変位・磁束密度（CGS）"},
      {{unit1("statV", 1)}, "電圧・電位・磁気ポテンシャル（CGS）"},
      {{unit2("Fr", 1, "s", -1)}, "電流（CGS）"},
      {{unit2("s", 1, "cm", -1)}, "電気抵抗（CGS）"},
      {{unit2("s", 2, "cm", -1)}, "インダクタンス（CGS）"},
      {{unit2f("dyn", 1, 2, "cm", 2), unit1("D", 1), unit2("erg", 1, "G", -1)},
       "電気双極子・磁気モーメント（CGS）"},
  };
}

std::vector<knownDimension> MakeKnownDimensions(std::span<const Row> rows) {
  std::vector<knownDimension> list;
  list.reserve(rows.size());
  for (const Row& row : rows) {
    // Must come before the loop: with no choices, the default and the dimension would stay unset,
    // and DimensionDefaultUnit would call front() on an empty list.
    util::Assert(!row.choices.empty(), "");
    knownDimension k;
    k.description = row.description;
    for (std::size_t i = 0; i < row.choices.size(); ++i) {
      // No flag is passed, so a row may only hold units whose factors and exponents are known to
      // be valid; IntoFactor would turn a bad factor into 1 without a report.
      const auto [factor, dimension] = UnitReduce(row.choices[i], nullptr);
      if (i == 0) {
        k.dimension = dimension;
        k.defaultUnit = row.choices[0];
        k.defaultUnitFactor = factor;
      } else {
        util::Assert(dimension == k.dimension, "");
      }
      // The first choice is stored here as well, so unitList.front() and defaultUnit are the same
      // unit.
      k.unitList.emplace_back(row.choices[i], factor);
    }
    list.push_back(std::move(k));
  }
  return list;
}

void CheckDistinct(std::span<const knownDimension> list) {
  std::unordered_map<Dimension, int> seen;
  // emplace reports false for a key already present. The index in build() is filled with emplace
  // too and would quietly keep the first of two equal rows, hence the check beforehand.
  for (const knownDimension& k : list) util::Assert(seen.emplace(k.dimension, 0).second, "");
}

}  // namespace known_dimension_table

namespace {

// The index points into the elements of list, so list must be complete before the index is filled
// and must not grow afterwards. Moving the struct is fine, as a moved vector keeps its buffer.
struct Tables {
  std::vector<knownDimension> list;
  std::unordered_map<Dimension, const knownDimension*> index;
};

Tables build() {
  Tables t;
  // These rows are gone when build() returns; the descriptions outlive them because they are views
  // of string literals.
  const std::vector<known_dimension_table::Row> rows = known_dimension_table::Rows();
  t.list = known_dimension_table::MakeKnownDimensions(rows);
  known_dimension_table::CheckDistinct(t.list);
  t.index.reserve(t.list.size());
  for (const knownDimension& k : t.list) t.index.emplace(k.dimension, &k);
  return t;
}

const Tables& tables() {
  static const Tables t = build();
  return t;
}

// The pointer refers to the static table and stays valid for the rest of the program; null means
// the dimension has no row.
const knownDimension* find(const Dimension& d) {
  const auto& index = tables().index;
  const auto it = index.find(d);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

std::vector<std::pair<std::string_view, Dimension>> KnownDimensions() {
  std::vector<std::pair<std::string_view, Dimension>> out;
  out.reserve(tables().list.size());
  for (const knownDimension& k : tables().list) out.emplace_back(k.description, k.dimension);
  return out;
}

std::pair<std::string_view, bool> DimensionName(const Dimension& d) {
  const knownDimension* k = find(d);
  if (!k) return {"", false};
  return {k->description, true};
}

std::vector<std::pair<UnitMap, UnitFactor>> DimensionUnitList(const Dimension& d) {
  const knownDimension* k = find(d);
  return k ? k->unitList : std::vector<std::pair<UnitMap, UnitFactor>>();
}

UnitMap DimensionDefaultUnit(const Dimension& d) {
  const knownDimension* k = find(d);
  return k ? k->unitList.front().first : DimensionUnit(d);
}

// Works on r, the merged unit, and first, which names the unit standing for each dimension in r.
// For kg·m·s⁻² nothing merges, the dimension is that of force, and three entries against one in
// the default give N. For km·h⁻¹ the default m·s⁻¹ has the same two dimensions with exponents 1
// and -1, so r is returned.
Unit UnitDeflate(const Unit& u, bool* invalid) {
  if (!u) return std::nullopt;
  // R, and F: for each dimension met, the first named unit of it. Units are
  // short, so F is a plain list.
  UnitMap r = EmptyUnit();
  // During the merging loop the units listed here are exactly the keys of r, so the two are always
  // inserted and removed together.
  std::vector<std::pair<Dimension, const NamedUnit*>> first;
  const auto firstOf = [&first](const Dimension& d) {
    for (auto it = first.begin(); it != first.end(); ++it) {
      if (it->first == d) return it;
    }
    return first.end();
  };
  bool secondPlain = false;
  for (const UnitEntry& e : *u) {
    const Dimension& d = e.Key->Dimension;
    const auto f = firstOf(d);
    if (f == first.end()) {
      r = r.Inserted(e.Key, e.Value);
      first.emplace_back(d, e.Key);
      continue;
    }
    if (d.IsOne()) secondPlain = true;
    // Copied out because erasing from first below invalidates f, while the unit is still needed to
    // update r.
    const NamedUnit* merged = f->second;
    // Exponents add although the factors differ: h·s⁻¹ meets s first with -1, adds 1 for h and
    // cancels to the empty unit. The ratio of 3600 is not lost, since the caller aligns the value
    // from the old unit to the new one.
    const Frac64 s = AddF(r.Get(merged), e.Value, invalid);
    if (IsZeroF(s)) {
      // After a cancellation the next unit of that dimension starts afresh: s⁻¹·min·h drops s and
      // min, then keeps h.
      first.erase(f);
      r = r.Deleted(merged);
    } else {
      r = r.Inserted(merged, s);
    }
  }
  // Two or more dimensionless named units go together; a single one stays.
  if (secondPlain) {
    // The dimensionless units may already have cancelled each other, in which case there is
    // nothing left to delete.
    if (const auto f = firstOf(Dimension()); f != first.end()) r = r.Deleted(f->second);
  }
  const Dimension reduced = UnitReduce(r, invalid).second;
  const knownDimension* k = find(reduced);
  if (!k) return r;
  const UnitMap& standard = k->defaultUnit;
  if (r.Size() != standard.Size()) return standard;
  // Keep R when it has the default's shape: one named unit per dimension of
  // the default, with the default's exponents.
  std::vector<Dimension> seen;
  for (const UnitEntry& e : standard) {
    const Dimension& d = e.Key->Dimension;
    // Two entries of one dimension in the default could both match a single entry of r, so equal
    // sizes would no longer prove a one-to-one match.
    for (const Dimension& s : seen) {
      if (s == d) return standard;
    }
    seen.push_back(d);
    const auto f = firstOf(d);
    // The match is on the dimension of the named unit itself, not of its power: m³ has an entry of
    // dimension length, none of volume, and so becomes L.
    if (f == first.end()) return standard;
    // Null is possible because first still lists a dimensionless unit that was deleted from r
    // above.
    const Frac64* exponent = r.Lookup(f->second);
    if (!exponent || *exponent != e.Value) return standard;
  }
  return r;
}

}  // namespace ng
