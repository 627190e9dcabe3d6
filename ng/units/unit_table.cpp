/*
 * Expands literal rows and their prefixes into one vector of named units, and derives from it the
 * lookups by name, by base and by dimension. All of them hold pointers into that vector, so a
 * unit's address is its identity and its place in the vector is the sort key of unit maps. The
 * tables are built together in a function-local static on the first lookup. Within the build the
 * order is fixed: the list has to be finished before anything points into it.
 */
#include "ng/units/unit_table.h"

#include <array>
#include <functional>
#include <utility>

#include "df/text.h"
#include "ng/units/frac_power.h"
#include "util/panic.h"
#include "util/sort.h"

namespace ng {

namespace unit_table {

namespace {

// Short names for the base indices, used unquoted in the rows below; the quoted "T", "N" or "J" at
// the start of a row is a unit name and has nothing to do with them.
constexpr BaseUnit L = kBaseLength, M = kBaseMass, T = kBaseTime, I = kBaseCurrent,
                   Th = kBaseTemperature, N = kBaseAmount, J = kBaseLuminousFlux;

// The ways a row's factor is made; each gives the exact digits the tables
// rely on.
df::Real text(std::string_view t) {
  return df::MustLoad(t);
}
df::Real realInteger(std::int32_t n) {
  return df::Number(n);
}
// Shifts the exponent of 1 rather than multiplying, so the result is exact.
df::Real pow10(std::int32_t k) {
  return df::One().ScaleShift(k, nullptr);
}
// 10^(n/2) by the fractional power: the square root of 10, then the power n.
df::Real halfPow10(std::int16_t n) {
  // For n = -9 this is 10^(-9/2), about 3.162E-5.
  return EF(n, 2);
}
df::Real one() {
  return df::One();
}

const Dimension kNone;

struct Prefix {
  std::string_view text;
  int power;
};
// A row may only use these prefixes, as MakeUnitList asserts on others. They are compared byte for
// byte, so the μ here and in the rows must be the same character.
constexpr std::array<Prefix, 14> kPrefixes{{
    {"P", 15},
    {"T", 12},
    {"G", 9},
    {"M", 6},
    {"k", 3},
    {"h", 2},
    {"d", -1},
    {"c", -2},
    {"m", -3},
    {"μ", -6},
    {"n", -9},
    {"p", -12},
    {"f", -15},
    {"a", -18},
}};

}  // namespace

// The order of rows is significant: it becomes the map order, which fixes the rounding of factor
// products and which unit UnitDeflate keeps when it merges. Factors are relative to the base units
// m, kg, s, A, K, mol and lm, so g is 1E-3 and dyn 1E-5. Related rows must stay consistent with
// each other: ly is c times yr, 299792458 × 31557600 = 9460730472580800, and statV times Fr is
// erg, 10^(-5/2) × 10^(-9/2) = 10^-7.
std::vector<Row> Rows() {
  const Dimension energy = dim3(L, 2, M, 1, T, -2);
  const Dimension pressure = dim3(L, -1, M, 1, T, -2);
  return {
      // Plane angles in radians: degree, arcsecond, second of right ascension.
      {"deg", text("0.01745329251994329576923690768488613"), kNone, ""},
      {"AS", text("4.84813681109535993589914102357948e-6"), kNone, "m,μ,n,p"},
      {"sRA", text("7.27220521664303990384871153536922e-5"), kNone, ""},
      {"percent", pow10(-2), kNone, ""},
      {"permil", pow10(-3), kNone, ""},
      {"permyriad", pow10(-4), kNone, ""},
      {"ppm", pow10(-6), kNone, ""},
      {"ppb", pow10(-9), kNone, ""},
      {"ppt", pow10(-12), kNone, ""},
      {"ppq", pow10(-15), kNone, ""},
      {"s", one(), dim1(T, 1), "m,μ,n,p,f,a"},
      {"m", one(), dim1(L, 1), "k,d,c,m,μ,n,p,f,a"},
      // The kilogram is the k-prefixed gram.
      {"g", pow10(-3), dim1(M, 1), "k,m,μ,n,p"},
      {"A", one(), dim1(I, 1), "m,μ"},
      {"K", one(), dim1(Th, 1), ""},
      {"mol", one(), dim1(N, 1), "m,μ,n,p"},
      // The luminous base is the lumen, not the candela.
      {"lm", one(), dim1(J, 1), ""},
      {"lx", one(), dim2(L, -2, J, 1), ""},
      {"Hz", one(), dim1(T, -1), "T,G,M,k"},
      {"min", realInteger(60), dim1(T, 1), ""},
      {"h", realInteger(3600), dim1(T, 1), ""},
      {"d", realInteger(86400), dim1(T, 1), ""},
      {"yr", realInteger(31557600), dim1(T, 1), "k,M,G"},
      {"au", text("149597870700"), dim1(L, 1), ""},
      {"ly", text("9460730472580800"), dim1(L, 1), ""},
      // 648000/π au rounded to 34 digits.
      {"pc", text("3.085677581491367278913937957796472e16"), dim1(L, 1), "k,M,G"},
      {"angstrom", pow10(-10), dim1(L, 1), ""},
      {"ha", pow10(4), dim1(L, 2), ""},
      {"L", pow10(-3), dim1(L, 3), "d,c,m,μ,n,p"},
      {"c", realInteger(299792458), dim2(L, 1, T, -1), ""},
      {"t", pow10(3), dim1(M, 1), "k,M,G"},
      {"u", text("1.66053906892e-27"), dim1(M, 1), ""},
      {"N", one(), dim3(L, 1, M, 1, T, -2), "m"},
      {"J", one(), energy, "m,k,M,G,T,P"},
      {"cal", text("4.184"), energy, "k"},
      {"Wh", realInteger(3600), energy, "m,k"},
      {"eV", text("1.602176634e-19"), energy, "k,M,G,T,P"},
      {"eV_mass", text("1.782661921627897703181040761893363e-36"), dim1(M, 1), "k,M,G,T,P"},
      {"W", one(), dim3(L, 2, M, 1, T, -3), "m,k,M,G,T,P"},
      {"Pa", one(), pressure, "h,k,M,G"},
      {"bar", pow10(5), pressure, "m"},
      {"atm", realInteger(101325), pressure, ""},
      // The torr, 101325/760 Pa.
      {"mmHg", text("133.3223684210526315789473684210526"), pressure, ""},
      {"Bq", one(), dim1(T, -1), "k,M,G,T"},
      {"Gy", one(), dim2(L, 2, T, -2), "m,μ"},
      {"Sv", one(), dim2(L, 2, T, -2), "m,μ"},
      {"C", one(), dim2(T, 1, I, 1), ""},
      {"Ah", realInteger(3600), dim2(T, 1, I, 1), "m"},
      {"V", one(), dim4(L, 2, M, 1, T, -3, I, -1), "m,k"},
      {"T", one(), dim3(M, 1, T, -2, I, -1), "m,μ,n"},
      {"G_SI", pow10(-4), dim3(M, 1, T, -2, I, -1), ""},
      {"Wb", one(), dim4(L, 2, M, 1, T, -2, I, -1), "m,μ,n"},
      {"ohm", one(), dim4(L, 2, M, 1, T, -3, I, -2), "μ,m,k,M,G"},
      {"S", one(), dim4(L, -2, M, -1, T, 3, I, 2), "m,μ"},
      {"F", one(), dim4(L, -2, M, -1, T, 4, I, 2), "m,μ,n,p"},
      {"H", one(), dim4(L, 2, M, 1, T, -2, I, -2), "m,μ"},
      {"D_SI", text("3.335640951981520495755767144749185e-30"), dim3(L, 1, T, 1, I, 1), ""},
      {"Gal", pow10(-2), dim2(L, 1, T, -2), "m,μ"},
      {"dyn", pow10(-5), dim3(L, 1, M, 1, T, -2), ""},
      {"erg", pow10(-7), energy, ""},
      {"barye", pow10(-1), pressure, ""},
      {"P", pow10(-1), dim3(L, -1, M, 1, T, -1), "c,m"},
      {"St", pow10(-4), dim2(L, 2, T, -1), "c,m"},
      {"kayser", pow10(2), dim1(L, -1), ""},
      // Gaussian units, with half-integer exponents and no current.
      {"Fr", halfPow10(-9), dim3f(L, 3, 2, M, 1, 2, T, -1, 1), ""},
      {"statV", halfPow10(-5), dim3f(L, 1, 2, M, 1, 2, T, -1, 1), ""},
      {"Mx", halfPow10(-9), dim3f(L, 3, 2, M, 1, 2, T, -1, 1), ""},
      {"G", halfPow10(-1), dim3f(L, -1, 2, M, 1, 2, T, -1, 1), ""},
      {"Oe", halfPow10(-1), dim3f(L, -1, 2, M, 1, 2, T, -1, 1), ""},
      {"D", halfPow10(-49), dim3f(L, 5, 2, M, 1, 2, T, -1, 1), ""},
  };
}

// The flag is what tells an unknown prefix from a power; the empty string is unknown too.
std::pair<int, bool> PrefixPower(std::string_view prefix) {
  for (const Prefix& p : kPrefixes) {
    if (p.text == prefix) return {p.power, true};
  }
  return {0, false};
}

namespace {

// Zero, negative and non-finite factors stop the start-up here, because conversions divide by
// these values.
df::Real checkedFactor(df::Real f) {
  util::Assert(f.Good() && f.Sign() > 0, "");
  return f;
}

}  // namespace

// A row gives its plain unit first, then the prefixed ones in the order written, so m is before km
// in the list. The vector may reallocate while it grows, so no pointer into it can be taken until
// it is returned.
std::vector<NamedUnit> MakeUnitList(std::span<const Row> rows) {
  std::vector<NamedUnit> units;
  for (const Row& row : rows) {
    units.push_back(
        NamedUnit{std::string(row.Name), UnitFactor{checkedFactor(row.Factor)}, row.Dimension});
    // Splitting an empty string would still yield one empty part, which fails the prefix assertion
    // below.
    if (row.Prefixes.empty()) continue;
    // Every part between commas, empty ones included.
    for (std::size_t start = 0, comma = 0; comma != std::string_view::npos; start = comma + 1) {
      // For "m,μ" the first pass finds the comma at 1 and takes "m"; the second finds none, and
      // substr clips the huge length to the end of the string. The loop then ends because comma is
      // npos, before the wrapped start is used. A trailing comma would give an empty part and fail
      // the assertion.
      comma = row.Prefixes.find(',', start);
      const std::string_view part = row.Prefixes.substr(start, comma - start);
      const auto [power, found] = PrefixPower(part);
      util::Assert(found, "");
      // No name holds μ: the micro prefix is spelled out.
      std::string name = part == "μ" ? "micro" : std::string(part);
      name += row.Name;
      // For kg this is 1E+3 × 1E-3, which makes the kilogram's factor 1.
      const df::Real factor = df::Mul(df::One().ScaleShift(power, nullptr), row.Factor, nullptr);
      units.push_back(NamedUnit{std::move(name), UnitFactor{checkedFactor(factor)}, row.Dimension});
    }
  }
  return units;
}

// The keys are views of the names inside the units, so the map is valid only while that storage
// stays in place; copying the list elsewhere does not carry the map along.
std::unordered_map<std::string_view, const NamedUnit*> MakeNameMap(
    std::span<const NamedUnit> units) {
  std::unordered_map<std::string_view, const NamedUnit*> names;
  names.reserve(units.size());
  // Prefixed and plain names share one namespace, so a new row or prefix that spells an existing
  // name stops the start-up. This is also why G and G_SI need different names.
  for (const NamedUnit& u : units) util::Assert(names.emplace(u.Name, &u).second, "");
  return names;
}

}  // namespace unit_table

namespace {

// The other members point into units. Returning the struct by value keeps them valid, since moving
// a vector hands over its buffer, but a copy would still point into the original.
struct UnitTables {
  std::vector<NamedUnit> units;
  std::unordered_map<std::string_view, const NamedUnit*> names;
  std::array<const NamedUnit*, kBaseCount> base{};
  std::unordered_map<Dimension, std::vector<const NamedUnit*>> byDimension;
};

const NamedUnit& getNamedUnit(const UnitTables& t, std::string_view name) {
  const auto it = t.names.find(name);
  util::Assert(it != t.names.end(), "");
  return *it->second;
}

UnitTables buildUnitTables() {
  UnitTables t;
  const std::vector<unit_table::Row> rows = unit_table::Rows();
  t.units = unit_table::MakeUnitList(rows);
  // From here on the list never changes, so references into it stay valid.
  t.names = unit_table::MakeNameMap(t.units);
  // Listed in the numbering of BaseUnit, because BaseUnitOf indexes by it. Swapping two names
  // fails the check at the end of this function instead of giving DimensionUnit the wrong base
  // units. The name kg exists only through the k prefix in the g row.
  constexpr std::string_view kBaseNames[kBaseCount] = {"m", "kg", "s", "A", "K", "mol", "lm"};
  for (int b = 0; b < kBaseCount; ++b) t.base[b] = &getNamedUnit(t, kBaseNames[b]);
  for (const NamedUnit& u : t.units) t.byDimension[u.Dimension].push_back(&u);
  for (auto& [dimension, list] : t.byDimension) {
    // Ascending by factor, so times run from the smallest prefixed second up to the largest
    // prefixed year. Being stable, the sort leaves units of equal factor, such as Hz and Bq, in
    // list order.
    util::SortStable(list, [](const NamedUnit* a, const NamedUnit* b) {
      return df::Less(a->Factor.V, b->Factor.V);
    });
  }
  // Seven base units, each of its own base alone.
  util::Assert(t.base.size() == kBaseCount, "");
  for (int b = 0; b < kBaseCount; ++b) {
    util::Assert(t.base[b]->Dimension.BaseIndex() == std::make_pair(static_cast<BaseUnit>(b), true),
                 "");
  }
  return t;
}

const UnitTables& unitTables() {
  static const UnitTables t = buildUnitTables();
  return t;
}

}  // namespace

std::span<const NamedUnit> NamedUnitList() {
  return unitTables().units;
}

// The position is a plain pointer difference, which has meaning only for an element of the list; a
// pointer to a copied NamedUnit is rejected.
int NamedUnitPosition(const NamedUnit* u) {
  const auto& units = unitTables().units;
  util::Assert(u >= units.data() && u < units.data() + units.size(), "invalid argument");
  return static_cast<int>(u - units.data());
}

const NamedUnit* BaseUnitOf(BaseUnit base) {
  if (base < 0 || base >= kBaseCount) util::Panic("index out of range");
  return unitTables().base[base];
}

// Gives the pointer order of unit maps the int-returning form that the basis in UnitMultiply
// takes, so products are laid out in the same order as the maps.
int namedUnitCompare(const NamedUnit* const& a, const NamedUnit* const& b) {
  return ctn::IntoStdCmp(ctn::PointerCompare)(a, b);
}

const NamedUnit* LookupNamedUnit(std::string_view name) {
  const auto& names = unitTables().names;
  const auto it = names.find(name);
  return it == names.end() ? nullptr : it->second;
}

// Shared by all callers as a starting point; Inserted and Deleted return new maps, so this one
// stays empty.
const UnitMap& EmptyUnit() {
  static const UnitMap empty{ctn::PointerCompare};
  return empty;
}

std::vector<const NamedUnit*> OrderedNamedUnits(const Dimension& d) {
  const auto& byDimension = unitTables().byDimension;
  const auto it = byDimension.find(d);
  return it == byDimension.end() ? std::vector<const NamedUnit*>() : it->second;
}

// With withOne, a null entry stands for the plain number 1 and is placed by size among the
// factors.
std::vector<const NamedUnit*> OrderedDimensionlessNamedUnits(bool withOne) {
  std::vector<const NamedUnit*> units = OrderedNamedUnits(Dimension());
  if (!withOne) return units;
  std::vector<const NamedUnit*> out;
  out.reserve(units.size() + 1);
  bool placed = false;
  for (const NamedUnit* u : units) {
    // Named units equal to 1 are left out, so the null is the only entry of that value.
    if (df::ExactlyEqual(u->Factor.V, df::One())) continue;
    if (!placed && df::Less(df::One(), u->Factor.V)) {
      out.push_back(nullptr);
      placed = true;
    }
    out.push_back(u);
  }
  // Reached when no factor exceeds 1. This is the case with the present rows, where deg, about
  // 0.01745, is the largest, so the null comes last.
  if (!placed) out.push_back(nullptr);
  return out;
}

}  // namespace ng
