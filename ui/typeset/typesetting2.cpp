/*
 * Turns stored names and quantity texts into display nodes along two paths. A name is first mapped
 * to its display text, then stripped of marks at its ends one step at a time until a plain run of
 * glyphs is left. A quantity is decoded into a number and unit parts and shown as a sexagesimal
 * angle if it can be, else as a decimal number; both forms hand their remaining units to the same
 * unit builder.
 */
#include "ui/typeset/typesetting2.h"

#include <array>
#include <utility>

#include "ng/units/unit.h"
#include "ui/compile/compile_symbol.h"
#include "ui/expr/expr_lang.h"
#include "ui/typeset/displayname.h"
#include "util/panic.h"
#include "util/text.h"

namespace ui {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
void replaceEvery(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The number text's exponent as shown, or empty when there is no power of
// ten to show. Leading zeros go ("e+03" shows 10³) and a zero exponent of
// either sign shows none.
std::string shownExponent(std::string_view exponent) {
  std::string sign;
  // The sign to look for is U+2212, because quantityN has already rewritten "-" and dropped "+".
  // So "−03" gives "−3".
  if (auto [digits, ok] = util::MatchStart(exponent, "−"); ok) {
    sign = "−";
    exponent = digits;
  }
  std::string digits(exponent);
  if (digits.empty()) return {};
  util::TrimLeftZeros(&digits);
  if (digits == "0") return {};
  return sign + digits;
}

}  // namespace

NodeP SymbolN(std::string_view name, std::string_view baseName) {
  NodeP n = symbolN(name);
  if (!baseName.empty()) {
    n->effect |= kEffectSubscriptInfo;
    n->contentI = subscriptInfo{std::string(name), std::string(baseName)};
  }
  // A variable may not bear the name of a function.
  if (!checkSymbolName(name)) {
    n->effect |= kEffectStrikeOut;
    n->color = ColorKey::FunctionNamedVariable;
  }
  return n;
}

NodeP symbolN(std::string_view name) {
  // Kept in a local string because the rest matched below is a view into it.
  const std::string text = displaySymbol(name).text;
  if (auto [rest, ok] = util::MatchPrefix(text, "matrix"); ok) return symbolNR(rest, true);
  return symbolNR(text, false);
}

NodeP symbolNR(std::string_view text, bool matrix) {
  // Sizes are in bytes: Δ alone takes two in UTF-8, skips this block and is drawn as a
  // one-character name. Each match recurses on a shorter rest, so "Δx′" becomes ∆ beside an x with
  // a raised prime.
  if (text.size() > 2) {
    // The Greek capital delta is drawn as the increment sign.
    if (auto [rest, ok] = util::MatchPrefix(text, "\u0394"); ok)
      return RowN(2.25, TextN("\u2206"), symbolNR(rest, matrix));
    if (auto [rest, ok] = util::MatchPrefix(text, "ẟ"); ok)
      return RowN(2.25, TextN("ẟ"), symbolNR(rest, matrix));
    if (auto [rest, primes, ok] = util::MatchSuffixN(text, U'′'); ok)
      return SubsuperN(symbolNR(rest, matrix), EmptyN(), TextN(std::string(primes)));
    if (auto [rest, dots, ok] = util::MatchSuffixN(text, U'˙'); ok)
      return OverdottedN(TextN(std::string(dots)), symbolNR(rest, matrix));
  }
  if (util::OneChar(text))
    return matrix ? TextBoldItalicN(std::string(text)) : TextItalicN(std::string(text));
  return matrix ? TextBoldN(std::string(text)) : TextN(std::string(text));
}

NodeP FuncN(std::string_view name, NodeP subscript, NodeP superscript, NodeP argument) {
  NodeP head = symbolN(name);
  if (subscript->type != nodeType::Empty || superscript->type != nodeType::Empty)
    head = SubsuperN(std::move(head), std::move(subscript), std::move(superscript));
  return RowN(4.5, std::move(head), std::move(argument));
}

NodeP QuantityN(std::string_view quantityText) {
  auto [number, parts] = decodeQuantity(quantityText);
  const unitPartQ* angleUnit = nullptr;
  int angleUnits = 0;
  for (const unitPartQ& p : parts) {
    // A squared or inverse angle unit does not count, and two matching units rule the angle form
    // out. The names in this set must be ones angle60N accepts, or it panics.
    if (sexagesimalUnits().contains(p.name) && p.numerator == "1" && p.denominator == "1") {
      angleUnit = &p;
      ++angleUnits;
    }
  }
  if (angleUnits == 1) {
    if (std::optional<angle60> fields = getAngle60(number)) {
      std::vector<unitPartQ> others;
      for (const unitPartQ& p : parts)
        if (&p != angleUnit) others.push_back(p);
      return angle60N(*fields, angleUnit->name, others);
    }
  }
  return quantityN(number, parts);
}

NodeP quantityN(std::string_view number, const std::vector<unitPartQ>& parts) {
  std::string text;
  bool firstE = true;
  // Brings the text to one form before it is split: "1.50E-03" becomes "1.50e−03", then mantissa
  // "1.50" and exponent "−03", and is shown as 1.5 × 10 with −3 raised.
  for (char c : number) {
    if (c == 'E' && firstE) {
      text += 'e';
      firstE = false;
    } else if (c == '-') {
      text += "−";
    } else if (c != '+') {
      text += c;
    }
  }
  const auto [mantissa, exponent] = util::Split2(text, "e");
  const auto [whole, fraction] = util::Split2(mantissa, ".");
  std::string integerPart(whole);
  std::string fractionPart(fraction);
  util::TrimLeftZeros(&integerPart);
  util::TrimRightZeros(&fractionPart);
  NodeP n = TextNumericN(integerPart + "." + fractionPart);
  if (std::string e = shownExponent(exponent); !e.empty())
    n = BinProdN(std::move(n), "×",
                 SubsuperN(TextNumericN("10"), EmptyN(), TextNumericN(std::move(e))));
  if (parts.empty()) return n;
  return RowN(6.0, std::move(n), unitN(parts));
}

NodeP angle60N(const angle60& fields, std::string_view unit,
               const std::vector<unitPartQ>& otherParts) {
  const bool arc = unit == "AS";
  if (!arc && unit != "sRA") util::Panic("");
  static constexpr std::array<const char*, 3> kArcMarks{"°", "′", "″"};
  static constexpr std::array<const char*, 3> kTimeMarks{"h", "m", "s"};
  const std::array<const std::string*, 3> values{&fields.int3600, &fields.int60, &fields.int1};
  std::vector<NodeP> emitted;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Leading zero fields are dropped, later ones kept, and seconds are shown in any case: 0, 5, 0
    // gives 5′ 0″, and all zeros give 0″.
    if (*values[i] == "0" && emitted.empty() && i != 2) continue;
    if (arc)
      emitted.push_back(RowN(1.5, TextNumericN(*values[i]), TextNumericN(kArcMarks[i])));
    else
      emitted.push_back(SubsuperN(TextNumericN(*values[i]), EmptyN(), TextNumericN(kTimeMarks[i])));
  }
  // The decimals follow the seconds mark instead of preceding it: 12 with decimal "5" reads 12″
  // .5.
  if (fields.decimal != "0") emitted.push_back(TextNumericN("." + fields.decimal));
  NodeP n = RowN(6.0, std::move(emitted));
  if (otherParts.empty()) return n;
  return RowN(6.0, std::move(n), unitN(otherParts));
}

NodeP unitN(const std::vector<unitPartQ>& parts) {
  if (parts.empty()) return TextNumericN("1");
  std::vector<NodeP> emitted;
  for (const unitPartQ& p : parts) {
    if (!emitted.empty()) emitted.push_back(TextNumericN("⋅"));
    std::string exponent = p.numerator;
    if (auto at = exponent.find('-'); at != std::string::npos) exponent.replace(at, 1, "−");
    // Numerator "-1" over "2" gives "−1/2"; "1" over "1" stays "1" and gets no superscript.
    if (p.denominator != "1") exponent += "/" + p.denominator;
    if (exponent == "1")
      emitted.push_back(UnitKeyN(p.name));
    else
      emitted.push_back(SubsuperN(UnitKeyN(p.name), EmptyN(), TextNumericN(std::move(exponent))));
  }
  return RowN(2.5, std::move(emitted));
}

NodeP UnitKeyN(std::string_view name) {
  return UnitKey2N(name, true);
}

NodeP UnitKey2N(std::string_view name, bool check) {
  // An unknown name returns before the display mapping, so it appears just as it was passed in.
  if (check && ng::NotExistNamedUnit(name)) {
    NodeP n = TextNumericN(std::string(name));
    n->color = ColorKey::UnknownUnit;
    n->effect = kEffectStrikeOut;
    return n;
  }
  // The numeric font carries the micro, ångström and ohm signs, not the
  // Greek and Latin letters that look like them.
  std::string text = DisplayUnitKey(name);
  replaceEvery(text, "\u03BC", "\u00B5");
  replaceEvery(text, "\u00C5", "\u212B");
  replaceEvery(text, "\u03A9", "\u2126");
  // Splits at the first underscore; a later one stays in the subscript.
  if (auto at = text.find('_'); at != std::string::npos)
    return SubsuperN(TextNumericN(text.substr(0, at)), TextNumericN(text.substr(at + 1)), EmptyN());
  return TextNumericN(std::move(text));
}

}  // namespace ui
