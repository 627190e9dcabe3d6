#pragma once
// The fixed values of the quantity symbols (decimals) of an expression, as
// exact rationals at a point of the truth evaluator (truth_eval.h): a
// decimal is a number, not a variable drawn at random.

#include <cstdint>
#include <set>

#include "ng/symbols/symbol_code.h"
#include "ng/symbols/symbol_context.h"
#include "truth_eval.h"

namespace ng::testing {

// The exact value of a finite decimal.
inline Rational DecimalRational(const df::Real& v) {
  const df::Unpacked u = v.Unpack();
  if (u.Sign == 0) return 0;
  BigInt digits(u.Digits);
  const int shift = u.Exponent - static_cast<int>(u.Digits.size()) + 1;
  BigInt ten = 1;
  for (int k = 0; k < (shift < 0 ? -shift : shift); ++k) ten *= 10;
  const Rational magnitude = shift >= 0 ? Rational(digits * ten) : Rational(digits, ten);
  return u.Sign < 0 ? Rational(-magnitude) : magnitude;
}

// The point with the values of the quantity symbols of x added.
inline Point WithQuantities(const Memory& m, const SymbolContext& symbols, Expr x, Point point) {
  std::set<std::int32_t> codes;
  truth_detail::collectSymbols(m, x, codes);
  const auto& values = symbols.numericContext().quantitySymbolValue;
  for (const std::int32_t code : codes) {
    const auto it = values.find(code);
    if (!IsQuantitySymbol(code) || it == values.end()) continue;
    point[code] = Gauss{DecimalRational(it->second.Value.X), DecimalRational(it->second.Value.Y)};
  }
  return point;
}

}  // namespace ng::testing
