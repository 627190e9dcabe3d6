/*
 * Fills in the settings a new document starts with and reads two stored ones, using a fallback
 * letter or no rounding for values outside the accepted set.
 */
#include "ui/document/data.h"

namespace ui {

Data BlankData() {
  Data d;
  d.Version = kProgramVersion;
  d.Mode.V = "hybrid";
  d.ImagUnit.V = "small_i";
  d.VarOpt = VarOpt_Default();
  d.AdvOpt = AdvOpt_Default();
  d.Constants = DefaultConstants();
  d.RoundNumDigits = 8;
  return d;
}

std::vector<Constant> DefaultConstants() {
  return {Constant{"elementary_charge"}};
}

std::string Load(const ImagUnit& unit) {
  if (unit.V == "small_i") return "i";
  if (unit.V == "small_j") return "j";
  if (unit.V == "large_i") return "I";
  if (unit.V == "large_j") return "J";
  return missingValue(unit, std::string("i"));
}

std::optional<std::int32_t> LoadRoundNumDigits(std::int32_t n) {
  // Both ends count: 2 and 33 round, 1 and 34 do not.
  if (n < 2 || n > 33) return std::nullopt;
  return n;
}

}  // namespace ui
