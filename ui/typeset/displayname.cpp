#include "ui/typeset/displayname.h"

#include <array>
#include <utility>
#include <vector>

#include "ui/compile/compile_quantity.h"
#include "ui/expr/expr_lang.h"
#include "util/text.h"
#include "util/utf8.h"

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

displayedSymbol displaySymbol(std::string_view name) {
  if (name == "Imag") return {true, "ℑ"};
  if (name == "Real") return {true, "ℜ"};
  if (name == "hbar") return {true, "ℏ"};
  if (auto [rest, ok] = util::MatchStart(name, "matrix"); ok) {
    displayedSymbol d = displaySymbolR(rest);
    d.text.insert(0, "matrix");
    return d;
  }
  return displaySymbolR(name);
}

// The rules nest, prefixes before suffixes at every step. A rest left after
// a suffix is a prefix of a name that starts with neither "Delta" nor
// "delta", so it cannot start with them either: all prefixes come off first,
// then all suffixes, outermost last. Done in loops, as names come from
// documents and have no length bound.
displayedSymbol displaySymbolR(std::string_view name) {
  std::string text;
  for (;;) {
    if (auto [rest, ok] = util::MatchStart(name, "Delta"); ok) {
      text += "Δ";
      name = rest;
    } else if (auto [rest2, ok2] = util::MatchStart(name, "delta"); ok2) {
      text += "ẟ";
      name = rest2;
    } else {
      break;
    }
  }
  std::vector<std::string_view> suffixes;  // outermost first
  for (;;) {
    if (auto [rest, ok] = util::MatchEnd(name, "prime"); ok) {
      suffixes.push_back("′");
      name = rest;
    } else if (auto [rest2, ok2] = util::MatchEnd(name, "dot"); ok2) {
      suffixes.push_back("˙");
      name = rest2;
    } else {
      break;
    }
  }
  bool oneLetter;
  if (auto it = greekLetters().find(name); it != greekLetters().end()) {
    oneLetter = true;
    util::AppendUtf8(text, it->second);
  } else {
    oneLetter = util::OneChar(name);
    text += name;
  }
  for (auto s = suffixes.rbegin(); s != suffixes.rend(); ++s) text += *s;
  return {oneLetter, std::move(text)};
}

bool OneLetterSymbol(std::string_view name) {
  return displaySymbol(name).oneLetter;
}

bool NotOneLetterSymbol(std::string_view name) {
  return !OneLetterSymbol(name);
}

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
