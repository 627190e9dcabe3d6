#pragma once
// Display texts of unit names and units, as the conversion menus list them
// and the typesetter draws them. Pure functions of text.

#include <string>
#include <string_view>

#include "ng/units/unit.h"

namespace ui {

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
