/*
 * Checks the plain-text names shown for symbols, unit keys and whole units, where no typesetting
 * is available to raise or slant a part. Tables pair an internal name with its expected text, and
 * for symbols also with whether it counts as one letter. The last tests build units through the ng
 * functions and check the order in which their parts are shown or returned.
 */
#include "ui/typeset/displayname.h"

#include <gtest/gtest.h>

#include "support/expect_panic.h"
#include "ui/compile/compile_quantity.h"

namespace {

// The flag depends on what remains once prefixes and suffixes are taken off: "Deltaxprime" leaves
// x and counts as one letter, "Deltavelprime" leaves vel and does not. Suffixes keep their written
// order, so primedot and dotprime differ.
TEST(DisplayName, Symbols) {
  struct row {
    const char* name;
    bool oneLetter;
    const char* text;
  };
  const row cases[] = {
      {"x", true, "x"},
      {"ab", false, "ab"},
      {"", true, ""},
      {"alpha", true, "α"},
      {"phi", true, "ϕ"},
      {"Deltat", true, "Δt"},
      {"Delta", true, "Δ"},
      {"Deltaxprime", true, "Δx′"},
      {"delta", true, "ẟ"},  // never the Greek small delta
      {"deltadelta", true, "ẟẟ"},
      {"thetadot", true, "θ˙"},
      {"xprimeprime", true, "x′′"},
      {"xprimedot", true, "x′˙"},
      {"xdotprime", true, "x˙′"},
      {"Deltavelprime", false, "Δvel′"},
      {"Deltadot", true, "Δ˙"},
      {"hbar", true, "ℏ"},
      {"hbarx", false, "hbarx"},
      {"Imag", true, "ℑ"},
      {"Real", true, "ℜ"},
      {"matrixA", true, "matrixA"},
      {"matrixalpha", true, "matrixα"},
      {"matrixAB", false, "matrixAB"},
      {"matrixhbar", false, "matrixhbar"},
      {"Aiprime", false, "Ai′"},
  };
  for (const row& c : cases) {
    EXPECT_EQ(ui::displaySymbol(c.name), (ui::displayedSymbol{c.oneLetter, c.text})) << c.name;
    EXPECT_EQ(ui::OneLetterSymbol(c.name), c.oneLetter) << c.name;
    EXPECT_EQ(ui::NotOneLetterSymbol(c.name), !c.oneLetter) << c.name;
  }
  // The whole-name cases belong to displaySymbol only.
  EXPECT_EQ(ui::displaySymbolR("hbar"), (ui::displayedSymbol{false, "hbar"}));
  // The text is the same as from displaySymbol, but the flag there is true.
  EXPECT_EQ(ui::displaySymbolR("matrixA"), (ui::displayedSymbol{false, "matrixA"}));
}

// With 200,000 prefixes and suffixes around one x, about 900 kB of name, a solution that recursed
// once for each of them could exhaust the stack, and one that copied the rest each time would be
// very slow.
TEST(DisplayName, LongNamesOfPrefixesAndSuffixes) {
  std::string name, text;
  for (int i = 0; i < 100000; ++i) {
    name += i % 2 ? "Delta" : "delta";
    text += i % 2 ? "Δ" : "ẟ";
  }
  name += "x";
  text += "x";
  for (int i = 0; i < 100000; ++i) {
    name += i % 2 ? "prime" : "dot";
    text += i % 2 ? "′" : "˙";
  }
  EXPECT_EQ(ui::displaySymbol(name), (ui::displayedSymbol{true, text}));
}

TEST(DisplayName, UnitKeys) {
  const std::pair<const char*, const char*> cases[] = {
      {"m", "m"},   {"kohm", "kΩ"}, {"microohm", "μΩ"},     {"mdeg", "m°"},    {"microm", "μm"},
      {"AS", "″"},  {"mAS", "m″"},  {"percent", "%"},       {"angstrom", "Å"}, {"ohm", "Ω"},
      {"deg", "°"}, {"sRA", "sRA"}, {"eV_mass", "eV_mass"}, {"micro", "μ"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(ui::DisplayUnitKey(key), text) << key;
}

// The mark goes to the units themselves, not to scaled ones: mAS also shows ″ but gets no mark.
TEST(DisplayName, NamedUnitsMarkTheSexagesimalAngles) {
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("AS")), "″ [DMS]");
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("sRA")), "sRA [HMS]");
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("mAS")), "m″");
  EXPECT_EQ(ui::DisplayNamedUnit(*ng::LookupNamedUnit("kohm")), "kΩ");
}

// The order of the arguments does not decide the order shown: s, kg, m comes out as kg, m, s. An
// exponent of 1 is left out.
TEST(DisplayName, WholeUnits) {
  EXPECT_EQ(ui::DisplayUnit(ng::EmptyUnit()), "1 (rad)");
  EXPECT_EQ(ui::DisplayUnit(ng::unit1("km", 1)), "km");
  EXPECT_EQ(ui::DisplayUnit(ng::unit2("m", 1, "s", -2)), "m * s^-2");
  EXPECT_EQ(ui::DisplayUnit(ng::unit2f("m", 1, 2, "s", -1)), "m^1/2 * s^-1");
  EXPECT_EQ(ui::DisplayUnit(ng::unit3("s", -2, "kg", 1, "m", 2)), "kg * m^2 * s^-2");
  EXPECT_EQ(ui::DisplayUnit(ng::unit2("microohm", 1, "deg", 1)), "° * μΩ") << "angles first";
}

// Unlike the displayed text, the parts spell out an exponent of 1 and its denominator. An empty
// unit is valid and has no parts, whereas an absent one panics.
TEST(DisplayName, DecompiledUnitPartsInDisplayOrder) {
  const std::vector<ui::unitPartQ> parts =
      ui::decompileUnit(ng::unit3("s", -2, "m", 1, "percent", 3));
  EXPECT_EQ(parts,
            (std::vector<ui::unitPartQ>{{"percent", "3", "1"}, {"m", "1", "1"}, {"s", "-2", "1"}}));
  EXPECT_TRUE(ui::decompileUnit(ng::EmptyUnit()).empty());
  EXPECT_PANIC(ui::decompileUnit(std::nullopt), "invalid argument");
}

}  // namespace
