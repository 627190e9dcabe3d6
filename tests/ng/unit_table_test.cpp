/*
 * Checks the table of named units from its finished list back to the rows it is made from. The
 * list order is the shared key: positions, the reference factors and the order of equal factors
 * within a dimension follow it, so moving a unit means updating the expected data here too.
 * Lookups are expected to return pointers into that one list, which lets the tests compare
 * addresses instead of contents. The last tests feed small rows of their own to the list maker,
 * the name map and the prefix parser, and expect a panic for malformed rows.
 */
#include "ng/units/unit_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "df/text.h"
#include "expected_unit_factors.h"
#include "support/expect_panic.h"

namespace {

using ng::NamedUnit;

// Splits on any run of whitespace, so a trailing space adds no empty word. Adjacent string
// literals are joined without a separator, so each line of a longer table must end in a space.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A null entry stands for the plain number 1 and is shown as "(one)".
std::vector<std::string> names(const std::vector<const NamedUnit*>& units) {
  std::vector<std::string> out;
  for (const NamedUnit* u : units) out.push_back(u ? u->Name : "(one)");
  return out;
}

// Returns the table's own entry, not a copy, so its address can be compared with BaseUnitOf or
// passed to NamedUnitPosition.
const NamedUnit& unit(std::string_view name) {
  const NamedUnit* u = ng::LookupNamedUnit(name);
  if (!u) ADD_FAILURE() << "no unit " << name;
  return *u;
}

TEST(UnitTable, ListOrder) {
  const std::vector<std::string> expected = words(
      "deg AS mAS microAS nAS pAS sRA percent permil permyriad ppm ppb ppt ppq s ms micros ns ps "
      "fs as m km dm cm mm microm nm pm fm am g kg mg microg ng pg A mA microA K mol mmol "
      "micromol nmol pmol lm lx Hz THz GHz MHz kHz min h d yr kyr Myr Gyr au ly pc kpc Mpc Gpc "
      "angstrom ha L dL cL mL microL nL pL c t kt Mt Gt u N mN J mJ kJ MJ GJ TJ PJ cal kcal Wh "
      "mWh kWh eV keV MeV GeV TeV PeV eV_mass keV_mass MeV_mass GeV_mass TeV_mass PeV_mass W mW "
      "kW MW GW TW PW Pa hPa kPa MPa GPa bar mbar atm mmHg Bq kBq MBq GBq TBq Gy mGy microGy Sv "
      "mSv microSv C Ah mAh V mV kV T mT microT nT G_SI Wb mWb microWb nWb ohm microohm mohm kohm "
      "Mohm Gohm S mS microS F mF microF nF pF H mH microH D_SI Gal mGal microGal dyn erg barye P "
      "cP mP St cSt mSt kayser Fr statV Mx G Oe D ");
  const auto list = ng::NamedUnitList();
  // Both sizes are asserted, not just expected, because the loop indexes the two lists together.
  ASSERT_EQ(list.size(), std::size_t{ng::kNamedUnitCount});
  ASSERT_EQ(expected.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Name, expected[i]) << "position " << i;
    EXPECT_EQ(ng::NamedUnitPosition(&list[i]), static_cast<int>(i));
    // Position and lookup must both lead back to this very entry; an equal copy elsewhere would
    // fail.
    EXPECT_EQ(ng::LookupNamedUnit(expected[i]), &list[i]);
  }
  // Fixed positions, counted from 0, catch a shift even if the list above is edited along with the
  // table. D at 185 is the last of 186 units.
  EXPECT_EQ(list[0].Name, "deg");
  EXPECT_EQ(list[21].Name, "m");
  EXPECT_EQ(list[32].Name, "kg");
  EXPECT_EQ(list[185].Name, "D");
}

TEST(UnitTable, NamesAreWholeAndWithoutMu) {
  for (const char* missing :
       {"μm", "μs", "Mg", "dag", "hg", "dam", "kkm", "dakm", "mkg", "cd", "Ms", "km2", ""}) {
    // Prefixes do not combine freely: only those listed for a unit exist, so mg is a unit but Mg
    // is not, and a second prefix as in mkg is refused. The μ spelling is refused too; the name is
    // microm.
    EXPECT_FALSE(ng::ExistsNamedUnit(missing)) << missing;
    EXPECT_TRUE(ng::NotExistNamedUnit(missing)) << missing;
  }
  for (const char* present : {"microm", "micros", "microohm", "kg", "kohm", "mAS", "PeV_mass"}) {
    EXPECT_TRUE(ng::ExistsNamedUnit(present)) << present;
  }
  for (const NamedUnit& u : ng::NamedUnitList()) {
    EXPECT_EQ(u.Name.find("μ"), std::string::npos) << u.Name;
  }
  // The ohm row lists μ first.
  EXPECT_LT(ng::NamedUnitPosition(&unit("microohm")), ng::NamedUnitPosition(&unit("mohm")));
}

// Every factor against the NIST value replayed through the same decimal
// operations (tests/ng/gen/unit_factors.py).
TEST(UnitTable, FactorsMatchTheReferenceValues) {
  // The reference table is matched by position, so it must be in list order. The name check tells
  // a misplaced row from a wrong factor.
  const auto list = ng::NamedUnitList();
  ASSERT_EQ(std::size(kExpectedUnitFactors), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ExpectedFactor& want = kExpectedUnitFactors[i];
    EXPECT_EQ(list[i].Name, want.name);
    // The comparison has no tolerance: a difference in the last decimal digit fails.
    EXPECT_TRUE(df::ExactlyEqual(list[i].Factor.V, df::MustLoad(want.factor)))
        << want.name << ": " << list[i].Factor.V.String() << " != " << want.factor;
  }
}

TEST(UnitTable, KilogramIsTheBaseOfMassWithFactorOne) {
  const NamedUnit& kg = unit("kg");
  EXPECT_EQ(kg.Factor.V.String(), "+1E+0");
  EXPECT_TRUE(kg.Factor.IsOne());
  EXPECT_EQ(ng::BaseUnitOf(ng::kBaseMass), &kg);
  // Factors are relative to the base unit, and that is kg for mass, so the gram gets 0.001. A
  // prefix multiplies the factor of its row: mbar is 100000 * 0.001 = 100.
  EXPECT_TRUE(df::ExactlyEqual(unit("g").Factor.V, df::MustLoad("0.001")));
  EXPECT_TRUE(df::ExactlyEqual(unit("mbar").Factor.V, df::Number(100)));
  EXPECT_TRUE(df::ExactlyEqual(unit("micros").Factor.V, df::MustLoad("1E-6")));
  // The torr, not the conventional millimetre of mercury.
  EXPECT_TRUE(df::ExactlyEqual(unit("mmHg").Factor.V,
                               df::Div(df::Number(101325), df::Number(760), nullptr)));
}

TEST(UnitTable, BaseUnits) {
  const char* expected[] = {"m", "kg", "s", "A", "K", "mol", "lm"};
  for (int b = 0; b < ng::kBaseCount; ++b) {
    const NamedUnit* u = ng::BaseUnitOf(static_cast<ng::BaseUnit>(b));
    EXPECT_EQ(u->Name, expected[b]);
    // A base unit's dimension must name that same base, and the true says that it is a single
    // base.
    EXPECT_EQ(u->Dimension.BaseIndex(), std::make_pair(static_cast<ng::BaseUnit>(b), true));
  }
  // The bases run from 0 (m) to 6 (lm), so 7 is the first index out of range.
  EXPECT_PANIC(ng::BaseUnitOf(7), "index out of range");
}

// Units with equal factors keep their list order, as with Hz before Bq and hPa before mbar, both
// 100.
TEST(UnitTable, NamedUnitsByDimensionAscendingByFactor) {
  const char* rows[] = {
      "pAS ppq nAS ppt microAS ppb mAS ppm AS sRA permyriad permil percent deg",
      "as fs ps ns micros ms s min h d yr kyr Myr Gyr",
      "am fm pm angstrom nm microm mm cm dm m km au ly pc kpc Mpc Gpc",
      "eV_mass keV_mass MeV_mass u GeV_mass TeV_mass PeV_mass pg ng microg mg g kg t kt Mt Gt",
      "microA mA A",
      "K",
      "pmol nmol micromol mmol mol",
      "lm",
      "lx",
      "Hz Bq kHz kBq MHz MBq GHz GBq THz TBq",
      "ha",
      "pL nL microL mL cL dL L",
      "c",
      "dyn mN N",
      "eV keV MeV GeV erg TeV PeV mJ J mWh cal kJ Wh kcal MJ kWh GJ TJ PJ",
      "mW W kW MW GW TW PW",
      "barye Pa hPa mbar mmHg kPa bar atm MPa GPa",
      "microGy microSv mGy mSv Gy Sv",
      "C mAh Ah",
      "mV V kV",
      "nT microT G_SI mT T",
      "nWb microWb mWb Wb",
      "microohm mohm ohm kohm Mohm Gohm",
      "microS mS S",
      "pF nF microF mF F",
      "microH mH H",
      "D_SI",
      "microGal mGal Gal",
      "mP cP P",
      "mSt cSt St",
      "kayser",
      "Fr Mx",
      "statV",
      "G Oe",
      "D",
  };
  std::size_t total = 0;
  for (const char* row : rows) {
    const std::vector<std::string> expected = words(row);
    // The first word of a row picks the dimension, and the whole group must then match the row, so
    // a missing, extra or misplaced unit fails.
    const ng::Dimension d = unit(expected[0]).Dimension;
    EXPECT_EQ(names(ng::OrderedNamedUnits(d)), expected) << row;
    total += expected.size();
  }
  EXPECT_EQ(total, std::size_t{ng::kNamedUnitCount});  // so these are all the dimensions
  // A dimension without named units, here length to the fourth power, gives an empty result and no
  // panic.
  EXPECT_TRUE(ng::OrderedNamedUnits(ng::dim1(ng::kBaseLength, 4)).empty());
}

TEST(UnitTable, DimensionlessChoicesWithThePlainNumber) {
  const auto plain = ng::OrderedDimensionlessNamedUnits(false);
  ASSERT_EQ(plain.size(), 14u);
  EXPECT_EQ(plain.front()->Name, "pAS");
  EXPECT_EQ(plain.back()->Name, "deg");
  auto withOne = ng::OrderedDimensionlessNamedUnits(true);
  ASSERT_EQ(withOne.size(), 15u);
  // Null is the plain number, sorted in by its factor 1. The largest unit, deg, is about 0.01745,
  // so null comes last.
  EXPECT_EQ(withOne.back(), nullptr);  // every factor is below 1
  withOne.pop_back();
  // With the null removed, the same pointers must remain in the same order.
  EXPECT_EQ(withOne, plain);
}

// The start-up checks, on rows of their own.
TEST(UnitTable, MakingTheListChecksTheRows) {
  using ng::unit_table::Row;
  const ng::Dimension length = ng::dim1(ng::kBaseLength, 1);
  const std::vector<Row> good{{"x", df::One(), length, "k,μ"}};
  const auto units = ng::unit_table::MakeUnitList(good);
  // One row gives the bare unit first and then one unit per prefix, in the order written: x, kx,
  // microx. The prefix μ is spelled micro in the name.
  ASSERT_EQ(units.size(), 3u);
  EXPECT_EQ(units[1].Name, "kx");
  EXPECT_EQ(units[2].Name, "microx");
  EXPECT_TRUE(df::ExactlyEqual(units[2].Factor.V, df::MustLoad("1E-6")));

  // Refused in turn: an unknown prefix, the empty prefix left by a trailing comma, and factors
  // that are zero, negative or not a number.
  EXPECT_PANIC(ng::unit_table::MakeUnitList(std::vector<Row>{{"x", df::One(), length, "da"}}), "");
  EXPECT_PANIC(ng::unit_table::MakeUnitList(std::vector<Row>{{"x", df::One(), length, "k,"}}), "");
  EXPECT_PANIC(ng::unit_table::MakeUnitList(std::vector<Row>{{"x", df::Zero, length, ""}}), "");
  EXPECT_PANIC(ng::unit_table::MakeUnitList(std::vector<Row>{{"x", df::Number(-1), length, ""}}),
               "");
  EXPECT_PANIC(ng::unit_table::MakeUnitList(std::vector<Row>{{"x", df::NaN(), length, ""}}), "");
  // A prefixed name that clashes with another row's name.
  const auto clash = ng::unit_table::MakeUnitList(
      std::vector<Row>{{"m", df::One(), length, "k"}, {"km", df::One(), length, ""}});
  // MakeUnitList accepts these rows, since each is valid by itself. Only the name map sees that k
  // with m gives a second km.
  EXPECT_PANIC(ng::unit_table::MakeNameMap(clash), "");
}

TEST(UnitTable, SiPrefixes) {
  const std::pair<const char*, int> prefixes[] = {
      {"P", 15}, {"T", 12}, {"G", 9},  {"M", 6},  {"k", 3},   {"h", 2},   {"d", -1},
      {"c", -2}, {"m", -3}, {"μ", -6}, {"n", -9}, {"p", -12}, {"f", -15}, {"a", -18}};
  for (const auto& [p, power] : prefixes) {
    // The result pairs the power of ten with a flag for a known prefix. Case matters: M is 6 and m
    // is -3.
    EXPECT_EQ(ng::unit_table::PrefixPower(p), std::make_pair(power, true)) << p;
  }
  for (const char* p : {"da", "E", "Z", "u", "micro", ""}) {
    // Only the flag is checked for an unknown prefix. The word micro belongs to finished unit
    // names; rows must write μ.
    EXPECT_FALSE(ng::unit_table::PrefixPower(p).second) << p;
  }
}

}  // namespace
