#include "ui/typeset/displayname.h"

#include <array>
#include <utility>

#include "ui/compile/compile_quantity.h"
#include "util/text.h"

namespace ui {

namespace {

// Tried in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kUnitKeySuffixes{{
    {"deg", "°"},
    {"AS", "″"},
    {"percent", "%"},
    {"angstrom", "Å"},
    {"ohm", "Ω"},
}};

}  // namespace

std::string DisplayUnitKey(std::string_view key) {
  std::string text;
  if (auto [rest, ok] = util::MatchStart(key, "micro"); ok) {
    text = "μ";
    text += rest;
  } else {
    text = key;
  }
  for (const auto& [suffix, replacement] : kUnitKeySuffixes) {
    if (auto [stem, ok] = util::MatchEnd(text, suffix); ok) {
      std::string out(stem);
      out += replacement;
      return out;
    }
  }
  return text;
}

std::string DisplayNamedUnit(const ng::NamedUnit& unit) {
  std::string text = DisplayUnitKey(unit.Name);
  if (unit.Name == "AS") text += " [DMS]";
  if (unit.Name == "sRA") text += " [HMS]";
  return text;
}

std::string DisplayUnit(const ng::UnitMap& unit) {
  if (unit.Empty()) return "1 (rad)";
  std::string text;
  for (const unitPartQ& p : decompileUnit(unit)) {
    if (!text.empty()) text += " * ";
    text += DisplayUnitKey(p.name);
    if (p.numerator == "1" && p.denominator == "1") continue;
    text += '^';
    text += p.numerator;
    if (p.denominator != "1") {
      text += '/';
      text += p.denominator;
    }
  }
  return text;
}

}  // namespace ui
