#include "ui/compile/compile_quantity.h"

#include <string>

#include "util/panic.h"

namespace ui {

std::vector<unitPartQ> decompileUnit(const ng::Unit& unit) {
  if (!unit) util::Panic("invalid argument");
  std::vector<unitPartQ> parts;
  for (const ng::UnitEntry& e : ng::UnitNormalOrderEntryList(unit)) {
    const auto [num, den] = ng::Unpack(e.Value);
    parts.push_back({e.Key->Name, std::to_string(num), std::to_string(den)});
  }
  return parts;
}

}  // namespace ui
