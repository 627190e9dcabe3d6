#include "ui/typeset/displayname.h"

#include <gtest/gtest.h>

#include "support/expect_panic.h"
#include "ui/compile/compile_quantity.h"

namespace {

TEST(DisplayName, UnitKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"m", "m"},   {"kohm", "kΩ"}, {"microohm", "μΩ"},     {"mdeg", "m°"},    {"microm", "μm"},
      {"AS", "″"},  {"mAS", "m″"},  {"percent", "%"},       {"angstrom", "Å"}, {"ohm", "Ω"},
      {"deg", "°"}, {"sRA", "sRA"}, {"eV_mass", "eV_mass"}, {"micro", "μ"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(ui::DisplayUnitKey(key), text) << key;
}

TEST(DisplayName, NamedUnitsMarkTheSexagesimalAngles) {
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("AS")), "″ [DMS]");
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("sRA")), "sRA [HMS]");
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("mAS")), "m″");
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("kohm")), "kΩ");
}

TEST(DisplayName, WholeUnits) {
  EXPECT_EQ(ui::DisplayUnit(ng::EmptyUnit()), "1 (rad)");
  EXPECT_EQ(ui::DisplayUnit(ng::unit1("km", 1)), "km");
  EXPECT_EQ(ui::DisplayUnit(ng::unit2("m", 1, "s", -2)), "m * s^-2");
  EXPECT_EQ(ui::DisplayUnit(ng::unit2f("m", 1, 2, "s", -1)), "m^1/2 * s^-1");
  EXPECT_EQ(ui::DisplayUnit(ng::unit3("s", -2, "kg", 1, "m", 2)), "kg * m^2 * s^-2");
  EXPECT_EQ(ui::DisplayUnit(ng::unit2("microohm", 1, "deg", 1)), "° * μΩ") << "angles first";
}

TEST(DisplayName, DecompiledUnitPartsInDisplayOrder) {
  const std::vector<ui::unitPartQ> parts =
      ui::decompileUnit(ng::unit3("s", -2, "m", 1, "percent", 3));
  EXPECT_EQ(parts,
            (std::vector<ui::unitPartQ>{{"percent", "3", "1"}, {"m", "1", "1"}, {"s", "-2", "1"}}));
  EXPECT_TRUE(ui::decompileUnit(ng::EmptyUnit()).empty());
  EXPECT_PANIC(ui::decompileUnit(std::nullopt), "invalid argument");
}

}  // namespace
