// Particles: numbers, quantities with exponents and units, sexagesimal
// angles, bars, special matrices.

#include <gtest/gtest.h>

#include "ui/input/input_testing.h"

namespace {

using input_testing::outcome;
using input_testing::read;

// These tables need no options column: read falls back to its default options, and the loops pass
// method 0, the generic root rule.
struct textRow {
  const char* name;
  const char* text;
  outcome expected;
};

// The decimal point decides how a number is read. With it the number is a quantity, printed with a
// leading $, and a letter after it is a unit, so 2.0x is a single node. Without it 12x is a
// product and 50% stops after 2 bytes.
TEST(TypedInput, NumbersAndQuantities) {
  // A unit prints as its name, then the numerator and denominator of its power, so 2.5 m/s^2 ends
  // in $s,-2,1. A slash turns the sign round: /m^-2 gives m,2,1. A minus after a unit is a power
  // only before an integer, which is why m-2 gives m,-2,1 but m-2.5 subtracts 2.5. In the same way
  // *10^4 becomes the exponent e4, while *102 stays a product.
  const textRow rows[] = {
      {"integer", "12", {"12", 2, true, true}},
      {"integer without leading zeros", "007", {"7", 3, true, true}},
      {"zero", "000", {"0", 3, true, true}},
      {"integer then a factor", "12x", {"(* 12 x)", 3, true, true}},
      {"decimal without trailing zeros", "1.50", {"$1.5", 4, true, true}},
      {"decimal point alone", "12.", {"$12.0", 3, true, true}},
      {"exponent", "0.5e3", {"$0.5e3", 5, true, true}},
      {"capital exponent", "1.5E-3", {"$1.5e-3", 6, true, true}},
      {"times ten to the", "2.5*10^4", {"$2.5e4", 8, true, true}},
      {"times ten", "2.5*10", {"$2.5e1", 6, true, true}},
      {"times a number", "2.5*102", {"(* $2.5 102)", 7, true, true}},
      {"exponent being typed", "1.5e", {"$1.5", 4, true, true}},
      {"negative exponent being typed", "1.5e-", {"$1.5", 5, true, true}},
      {"a plus sign is no exponent", "1.5e+3", {"(+ $1.5$e,1,1 3)", 6, true, true}},
      {"unit", "2.5m", {"$2.5$m,1,1", 4, true, true}},
      {"unit with inverse power", "2.5 m/s^2", {"$2.5$m,1,1$s,-2,1", 9, true, true}},
      {"units with star and digits", "9.8 kg*m/s2", {"$9.8$kg,1,1$m,1,1$s,-2,1", 11, true, true}},
      {"fractional power", "1.0 m^2/3", {"$1.0$m,2,3", 9, true, true}},
      {"inverse of a negative power", "1.0 /m^-2", {"$1.0$m,2,1", 9, true, true}},
      {"negative power", "1.0 m-2", {"$1.0$m,-2,1", 7, true, true}},
      {"minus before a decimal", "1.0 m-2.5", {"(+ $1.0$m,1,1 (- $2.5))", 9, true, true}},
      {"letter after a decimal is a unit", "2.0x", {"$2.0$x,1,1", 4, true, true}},
      {"star before a unit", "2.0*x", {"$2.0$x,1,1", 5, true, true}},
      {"percent", "50.0%", {"$50.0$percent,1,1", 5, true, true}},
      {"an integer takes no unit", "50%", {"50", 2, false, false}},
      {"arc seconds", "5.0''", {"$5.0$AS,1,1", 5, true, true}},
      {"prefixed arc seconds", "5.0 m''", {"$5.0$mAS,1,1", 7, true, true}},
  };
  for (const textRow& r : rows) EXPECT_EQ(read(0, r.text), r.expected) << r.name;
}

// Integer fields with angle markers are added up in seconds, AS or sRA, and come back as one
// quantity.
TEST(TypedInput, SexagesimalAngles) {
  // 12deg30'15''.5 is 12*3600 + 30*60 + 15 + 0.5 = 45015.5, printed as 4.50155e4, and 2hRA30mRA is
  // 2*3600 + 30*60 = 9000. A point inside the fields breaks the sum off: 12deg30.5' keeps 12deg as
  // 43200, attaches the 30 to it and stops after 7 bytes.
  const textRow rows[] = {
      {"degrees", "12deg", {"$4.32e4$AS,1,1", 5, true, true}},
      {"degrees and minutes", "12deg30'", {"$4.5e4$AS,1,1", 8, true, true}},
      {"fraction after the last marker", "12deg30'15''.5", {"$4.50155e4$AS,1,1", 14, true, true}},
      {"minutes and seconds", "30'15''", {"$1815.0$AS,1,1", 7, true, true}},
      {"right ascension", "2hRA30mRA", {"$9000.0$sRA,1,1", 9, true, true}},
      {"decimal degrees are a unit", "12.5deg", {"$12.5$deg,1,1", 7, true, true}},
      {"no fraction inside the fields", "12deg30.5'", {"(# $4.32e4$AS,1,1 : 30)", 7, false, false}},
      {"seconds alone", "5''", {"$5.0$AS,1,1", 3, true, true}},
      {"lone point after the marker", "5''.", {"$5.0$AS,1,1", 4, true, true}},
  };
  for (const textRow& r : rows) EXPECT_EQ(read(0, r.text), r.expected) << r.name;
}

TEST(TypedInput, BarsAndSpecialValues) {
  // A bar needs its partner to be an absolute value; |x alone reads as a substitution with a blank
  // operand. Special values print with a leading apostrophe, and inf is taken before single
  // letters, so info is 'inf times o.
  const textRow rows[] = {
      {"absolute value", "|x|", {"(! x)", 3, true, true}},
      {"norm", "||v||", {"(!! v)", 5, true, true}},
      {"absolute value of a sum", "|a+b|", {"(! (+ a b))", 5, true, true}},
      {"an unclosed bar is a substitution", "|x", {"(% x ?)", 2, true, true}},
      {"zero matrix", "#0", {"'zero", 2, true, true}},
      {"unit matrix", "#1", {"'unit", 2, true, true}},
      {"infinity", "inf", {"'inf", 3, true, true}},
      {"infinity then a letter", "info", {"(* 'inf o)", 4, true, true}},
      {"blank", "?", {"?", 1, true, true}},
  };
  for (const textRow& r : rows) EXPECT_EQ(read(0, r.text), r.expected) << r.name;
}

}  // namespace
