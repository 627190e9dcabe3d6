#pragma once
// Display texts of symbol names and unit names, as the typesetter draws them,
// the spoken text reads them and the conversion menus list them. Names are
// stored as ASCII words ("Deltaxprime", "kohm"); these pure functions of text
// turn them into what is shown ("Δx′", "kΩ").

#include <string>
#include <string_view>

#include "ng/units/unit.h"

namespace ui {

// Whether a name shows as one letter, and its display text.
struct displayedSymbol {
  bool oneLetter = false;
  std::string text;
  friend bool operator==(const displayedSymbol&, const displayedSymbol&) = default;
};

// The text of a symbol or function name: "Imag", "Real" and "hbar" as ℑ, ℜ,
// ℏ; a "matrix" prefix kept as the marker of a matrix name before the
// displayed rest ("matrixalpha" gives "matrixα"); anything else by
// displaySymbolR.
displayedSymbol displaySymbol(std::string_view name);
// The nesting rules, the first that applies: a leading "Delta" as Δ and
// "delta" as ẟ (U+1E9F, never the Greek δ), a trailing "prime" as ′ and "dot"
// as ˙, each around the display of the rest; a Greek letter name as the
// letter; else the name itself, one letter when it has at most one character.
// "Deltaxprime" gives (true, "Δx′").
displayedSymbol displaySymbolR(std::string_view name);
bool OneLetterSymbol(std::string_view name);
bool NotOneLetterSymbol(std::string_view name);

// One unit name: the "micro" prefix as "μ", then the first of the suffixes
// deg, AS, percent, angstrom and ohm that ends the name as °, ″, %, Å, Ω
// ("microohm" gives "μΩ", "mdeg" gives "m°").
std::string DisplayUnitKey(std::string_view key);

// The text of a named unit, the sexagesimal angle units marked: "″ [DMS]"
// for arc seconds, "sRA [HMS]" for seconds of right ascension.
std::string DisplayNamedUnit(const ng::NamedUnit& unit);

// One line of plain text for a whole unit, its parts in display order joined
// by " * " ("m * s^-2", "m^1/2"); the dimensionless unit is "1 (rad)".
std::string DisplayUnit(const ng::UnitMap& unit);

}  // namespace ui
