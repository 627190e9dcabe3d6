/*
 * Converts between number texts, decimal values and a digit form, in which digits "d1d2d3" with
 * exponent e mean d1.d2d3 × 10^e. Reading goes through digitsOf, which tries a direct scan before
 * the full decimal load; writing goes through pack, which places the point with applyPower.
 * Rounding works on the digit string between the two, so it needs no arithmetic. Texts that cannot
 * be read are reported by a flag or returned unchanged, while negative values given to unpack or
 * format cause a panic.
 */
#include "ui/quantity/quantity_text.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "df/text.h"
#include "ui/expr/expr_lang.h"
#include "ui/expr/expr_quantity.h"
#include "util/panic.h"

namespace ui {

// A failed load also carries a zero, so callers must test the flag to tell it from a real zero.
std::pair<df::Real, bool> load(std::string_view text) {
  const std::optional<df::Real> r = df::parseExact(text);
  if (!r) return {df::Zero, false};
  return {*r, true};
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digit form read straight from a text of the number grammar that
// certainly loads (at most 34 significant digits, an exponent far inside the
// decimal range), or none, and the caller then loads it.
std::optional<df::Unpacked> scanNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isDigit(text[i])) ++i;
  const std::size_t integerEnd = i;
  // A sign stops the scan here, as does a text starting with a point; such texts are left to load.
  if (integerEnd == 0) return std::nullopt;
  std::size_t fractionStart = i, fractionEnd = i;
  if (i < text.size() && text[i] == '.') {
    fractionStart = ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    fractionEnd = i;
    if (fractionEnd == fractionStart) return std::nullopt;
  }
  std::int32_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t start = i;
    // Reading at most five exponent digits keeps the sum far from overflow. A sixth digit stays
    // unread and fails the end-of-text test below.
    while (i < text.size() && isDigit(text[i]) && i - start < 5)
      exponent = exponent * 10 + (text[i++] - '0');
    if (i == start) return std::nullopt;
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  std::string digits(text.substr(0, integerEnd));
  digits += text.substr(fractionStart, fractionEnd - fractionStart);
  // The value is digits × 10^(exponent − fraction length).
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return df::Unpacked{0, "0", 0};
  const std::size_t last = digits.find_last_not_of('0');
  // The exponent of the first significant digit. For "0.0120" the digits are "00120" with lead 2,
  // so 5 - 2 - 1 + 0 - 4 = -2, and the result is "12" with exponent -2.
  const auto first = static_cast<std::int64_t>(digits.size() - lead) - 1 + exponent -
                     static_cast<std::int64_t>(fractionEnd - fractionStart);
  // Zeros at both ends are outside the counted span, so they do not use up the 34 digits.
  if (last + 1 - lead > 34 || first > 6000 || first < -6000) return std::nullopt;
  return df::Unpacked{1, digits.substr(lead, last + 1 - lead), static_cast<std::int32_t>(first)};
}

// The digit form of a number text with its sign, or none when it does not load.
std::optional<df::Unpacked> digitsOf(std::string_view text) {
  if (auto fast = scanNumber(text)) return fast;
  const auto [value, ok] = load(text);
  if (!ok) return std::nullopt;
  return value.Unpack();
}

}  // namespace

digitForm unpack(std::string_view text) {
  std::optional<df::Unpacked> d = digitsOf(text);
  if (!d) return {};
  // Only the slower load can bring a negative here, as the scan accepts no sign.
  if (d->Sign < 0) util::Panic("invalid argument");
  return {std::move(d->Digits), d->Exponent, true};
}

// Gives the digits before and after the point: ("12", -2) becomes "0" and "012", ("5", 2) becomes
// "500" and an empty fraction. Callers must handle the empty fraction.
std::pair<std::string, std::string> applyPower(std::string_view digits, std::int32_t exponent) {
  if (exponent < 0) {
    // Widened to 64 bits because negating the smallest 32-bit exponent would overflow.
    std::string fraction(static_cast<std::size_t>(-(std::int64_t{exponent} + 1)), '0');
    fraction += digits;
    return {"0", std::move(fraction)};
  }
  std::string padded(digits);
  const auto e = static_cast<std::size_t>(exponent);
  if (e >= padded.size()) padded.append(e - padded.size() + 1, '0');
  return {padded.substr(0, e + 1), padded.substr(e + 1)};
}

std::string pack(std::string_view digits, std::int32_t exponent) {
  if (digits.empty() || exponent == std::numeric_limits<std::int32_t>::min()) {
    util::Panic("invalid argument");
  }
  std::string text;
  // Exponents from -3 to 3 are written plainly, others in scientific form: ("12", 3) gives
  // "1200.0" and ("12", 4) gives "1.2e4". Both forms have at least one digit after the point.
  if (exponent > 3 || exponent < -3) {
    text += digits.front();
    text += '.';
    text += digits.size() == 1 ? std::string_view("0") : digits.substr(1);
    text += 'e';
    text += std::to_string(exponent);
    return text;
  }
  auto [integer, fraction] = applyPower(digits, exponent);
  text = std::move(integer);
  text += '.';
  text += fraction.empty() ? std::string("0") : fraction;
  return text;
}

std::string format(df::Real value) {
  if (value.Sign() < 0) util::Panic("invalid argument");
  const df::Unpacked u = value.Unpack();
  return pack(u.Digits, u.Exponent);
}

std::string round(std::string_view text, int n) {
  n = std::clamp(n, 2, 33);
  // A negative number comes back as it is, like any text this cannot round.
  const std::optional<df::Unpacked> form = digitsOf(text);
  if (!form || form->Sign < 0) return std::string(text);
  const df::Unpacked& d = *form;
  const auto size = static_cast<std::size_t>(n);
  // A number that is already short enough keeps its original spelling instead of being rewritten
  // by pack.
  if (d.Digits.size() <= size) return std::string(text);
  std::string kept = d.Digits.substr(0, size);
  // The first dropped digit alone decides, with 5 rounding up.
  if (d.Digits[size] < '5') return pack(kept, d.Exponent);
  // Carries leftwards through nines: "1.2996" to four digits keeps "1299", which becomes "1300"
  // and is written "1.300". "9.996" to three digits runs out of digits and ends as "10.0".
  for (std::size_t i = size; i-- > 0;) {
    if (kept[i] != '9') {
      ++kept[i];
      return pack(kept, d.Exponent);
    }
    kept[i] = '0';
  }
  // Every kept digit was a nine: the carry makes a new leading digit.
  return pack("1", d.Exponent + 1);
}

// Rounds every quantity in the tree without touching the original nodes. The flag means a quantity
// was found, even if its number stayed the same; subtrees without one are shared, not copied.
std::pair<ExprP, bool> roundExprR(const ExprP& e, int n) {
  if (!e) return {e, false};
  if (e->type == ExprType::Quantity) {
    auto [number, parts] = decodeQuantity(e->content);
    return {Expr0(ExprType::Quantity, encodeQuantity(round(number, n), parts)), true};
  }
  if (e->children.empty()) return {e, false};
  std::vector<ExprP> children;
  bool changed = false;
  for (std::size_t i = 0; i < e->children.size(); ++i) {
    auto [child, childChanged] = roundExprR(e->children[i], n);
    // The child list is built only from the first changed child on, after copying the unchanged
    // ones before it.
    if (childChanged && !changed) {
      children.assign(e->children.begin(), e->children.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
    if (changed) children.push_back(std::move(child));
  }
  if (!changed) return {e, false};
  return {makeExpr(e->type, e->content, e->rowSize, std::move(children)), true};
}

std::pair<std::string, bool> validateSignificand(std::string_view text) {
  if (!isSignificand(text)) return {{}, false};
  std::string s(text);
  // A trailing point is completed before loading, so "12." is returned as "12.0".
  if (s.back() == '.') s += '0';
  if (!load(s).second) return {{}, false};
  return {std::move(s), true};
}

}  // namespace ui
