#pragma once
// Number texts of quantities and decimal values: exact loading, the digit
// form, the one text form that the system writes ("1500.0", "1.2345e4",
// "1.0e-4") and rounding to significant digits, all on decimal values and
// digit strings. Pure functions: they run on the evaluation worker too.
//
// A number text is what a quantity holds: digits, optionally "." and digits,
// optionally "e" or "E", a sign and digits. The digit form of a non-negative
// value is a digit string without trailing zeros (nor leading ones, except for
// zero itself, "0") and the decimal exponent of its first digit: 12.5 is "125"
// with exponent 1, 0.003 is "3" with exponent -3.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "df/real.h"
#include "ui/expr/expr.h"

namespace ui {

// The exact value of a number text; false when it is no number, needs
// rounding to 34 digits or is not finite.
std::pair<df::Real, bool> load(std::string_view text);

struct digitForm {
  std::string digits;
  std::int32_t exponent = 0;
  bool ok = false;
};
// load, then the digit form; a negative number is "invalid argument".
digitForm unpack(std::string_view text);

// The integer part and the fraction part (possibly empty) of the digit form:
// ("125", 1) gives ("12", "5"), ("3", -3) gives ("0", "003"), ("1", 3) gives
// ("1000", "").
std::pair<std::string, std::string> applyPower(std::string_view digits, std::int32_t exponent);

// The text of a digit form: positional for exponents -3 to 3, always with a
// fraction ("1000.0", "0.003", "0.0"), else the first digit, ".", the others
// (or "0"), "e" and the exponent ("1.2345e4", "1.0e-4"). An empty digit string
// or the smallest 32-bit exponent is "invalid argument".
std::string pack(std::string_view digits, std::int32_t exponent);

// The text of a finite non-negative value; a negative one is "invalid argument".
std::string format(df::Real value);

// The number text rounded to n significant digits (n clamped to 2..33), ties
// away from zero. A text of at most n digits, or one that does not load, is
// returned as it is, not reformatted ("1.50" stays "1.50").
std::string round(std::string_view text, int n);

// The tree with every quantity's number rounded to n digits, and whether
// anything changed. Every quantity becomes a new node (changed even when its
// text is the same); every subtree without quantities keeps its identity, and
// a tree without quantities is returned itself.
std::pair<ExprP, bool> roundExprR(const ExprP& e, int n);

// A significand typed in the quantity edit window: digits, optionally "." and
// digits; a final "." gets a "0" ("1." gives "1.0"). It must load exactly.
std::pair<std::string, bool> validateSignificand(std::string_view text);

}  // namespace ui
