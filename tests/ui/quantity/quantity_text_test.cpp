/*
 * Fixes the rules for the text of quantity numbers: which texts load exactly, the one form that
 * format writes, how a power moves the point in a digit string, how a text is rounded, and how
 * rounding runs through an expression tree. Small cases show each rule, and two tables of decimal
 * results test format and round more widely. Where the value matters and not the spelling, the
 * result is loaded again and compared as a decimal.
 */
#include "ui/quantity/quantity_text.h"

#include <gtest/gtest.h>

#include <climits>

#include "df/text.h"
#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"
#include "ui/expr/parsed_expr.h"
#include "ui/quantity/quantity_number_table.h"

namespace {

using ui::ExprP;

// The second part of the result tells whether the text was taken exactly. 34 digits still fit and
// 35 do not, and exponents of 7000 either way are out of range.
TEST(NumberText, LoadIsExact) {
  EXPECT_TRUE(ui::load("1.5").second);
  EXPECT_TRUE(ui::load("1234567890123456789012345678901234").second);
  EXPECT_TRUE(ui::load("6.02e23").second);
  for (const char* bad :
       {"", "x", "1.2.3", "12345678901234567890123456789012345", "1e7000", "1e-7000", "1,5"}) {
    EXPECT_FALSE(ui::load(bad).second) << bad;
  }
}

// Powers from -3 to 3 are written plainly and others with an exponent: 1234 gives 1234.0 but 12345
// gives 1.2345e4, and 0.001 stays while 0.0001 becomes 1.0e-4. Trailing zeros go, but one digit
// stays after the point. A minus zero is written as 0.0, whereas -1 panics.
TEST(NumberText, FormatWritesTheOneTextForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"1234", "1234.0"}, {"12345", "1.2345e4"}, {"0.001", "0.001"}, {"0.0001", "1.0e-4"},
      {"100", "100.0"},   {"1000", "1000.0"},    {"10000", "1.0e4"}, {"0", "0.0"},
      {"0.000", "0.0"},   {"1.50", "1.5"},       {"2e-5", "2.0e-5"}, {"1500", "1500.0"},
      {"-0", "0.0"},      {"1234.5", "1234.5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ui::format(df::MustLoad(value)), text) << value;
  for (const auto& row : quantity_numbers::kFormat) {
    EXPECT_EQ(ui::format(df::MustLoad(row.value)), row.text) << row.value;
  }
  EXPECT_PANIC(ui::format(df::MustLoad("-1")), "invalid argument");
}

// A digit string has its point after the first digit, so "125" means 1.25. Power 1 moves the point
// to give 12 and 5, and power -3 turns "3" into 0 and 003. An empty second part means that no
// fraction digits are left.
TEST(NumberText, PackAndApplyPower) {
  EXPECT_EQ(ui::applyPower("125", 1), (std::pair<std::string, std::string>{"12", "5"}));
  EXPECT_EQ(ui::applyPower("3", -3), (std::pair<std::string, std::string>{"0", "003"}));
  EXPECT_EQ(ui::applyPower("1", 3), (std::pair<std::string, std::string>{"1000", ""}));
  EXPECT_EQ(ui::applyPower("125", 2), (std::pair<std::string, std::string>{"125", ""}));
  EXPECT_EQ(ui::pack("12345", 4), "1.2345e4");
  EXPECT_EQ(ui::pack("1", -4), "1.0e-4");
  EXPECT_EQ(ui::pack("120", 0), "1.20") << "zeros of the digit string stay";
  EXPECT_EQ(ui::pack("1", INT_MAX), "1.0e2147483647");
  EXPECT_PANIC(ui::pack("1", INT_MIN), "invalid argument");
  EXPECT_PANIC(ui::pack("", 0), "invalid argument");
  const ui::digitForm d = ui::unpack("0.00300");
  EXPECT_TRUE(d.ok);
  // Zeros on both sides are dropped: 0.00300 is 3 * 10^-3.
  EXPECT_EQ(d.digits, "3");
  EXPECT_EQ(d.exponent, -3);
  EXPECT_FALSE(ui::unpack("1e99999").ok);
  EXPECT_PANIC(ui::unpack("-2"), "invalid argument");
}

TEST(NumberText, RoundWalksTheDigitsWithTiesAwayFromZero) {
  // The count covers all significant digits, not decimals. In 9.996 the carry runs through the
  // nines and leaves a lone 1, written 10.0, while 1.2001 keeps its zero as 1.20. A count of 1
  // gives the same 1.3 as a count of 2. Texts with no more digits than asked for, with too many to
  // load, with a sign or without a number come back unchanged.
  const struct {
    const char* text;
    int n;
    const char* rounded;
  } cases[] = {
      {"1.25", 2, "1.3"},
      {"9.996", 3, "10.0"},
      {"1.2001", 3, "1.20"},
      {"123.0", 5, "123.0"},
      {"1.50", 2, "1.50"},
      {"1.299", 3, "1.30"},
      {"1.25", 1, "1.3"},
      {"99.95", 3, "100.0"},
      {"9999.5", 4, "1.0e4"},
      {"1.24", 2, "1.2"},
      {"0.00012345", 3, "1.23e-4"},
      {"12345678901234567890123456789012345e0", 2, "12345678901234567890123456789012345e0"},
      {"abc", 3, "abc"},
      {"-1.25", 2, "-1.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::round(c.text, c.n), c.rounded) << c.text << " " << c.n;
  const std::string many = "1.234567890123456789012345678901234";
  // The text has 34 digits, and a count of 40 acts like 33, so the last digit is still rounded
  // away.
  EXPECT_EQ(ui::round(many, 40), ui::round(many, 33));
  EXPECT_EQ(ui::round(many, 40), "1.23456789012345678901234567890123");
}

TEST(NumberText, RoundAgreesWithDecimalRounding) {
  for (const auto& row : quantity_numbers::kRound) {
    const std::string r = ui::round(row.text, row.digits);
    if (!ui::load(row.text).second) {
      EXPECT_EQ(r, row.text) << "more digits than a decimal holds: unchanged";
      continue;
    }
    const auto [got, ok] = ui::load(r);
    ASSERT_TRUE(ok) << row.text << " -> " << r;
    EXPECT_TRUE(df::ExactlyEqual(got, df::MustLoad(row.rounded)))
        << row.text << " to " << row.digits << ": " << r << " vs " << row.rounded;
    // An unchanged text may have any number of digits, so the check of the spelling below holds
    // only for changed ones.
    if (r == row.text) continue;
    // A changed text is packed from exactly n digits, zeros kept, or is a
    // carried 1 alone.
    const df::Unpacked d = got.Unpack();
    std::string padded = d.Digits;
    // Unpack drops trailing zeros, so they are put back before packing: 1.20 at 3 digits unpacks
    // to "12", is filled up to "120" and packs to 1.20 again.
    padded.resize(static_cast<std::size_t>(row.digits), '0');
    EXPECT_TRUE(r == ui::pack(padded, d.Exponent) ||
                (d.Digits == "1" && r == ui::pack("1", d.Exponent)))
        << row.text << " to " << row.digits << ": " << r;
  }
}

using uitest::parse;

TEST(NumberText, RoundExprKeepsWhatHasNoQuantity) {
  const ExprP plain = parse("(+ (* 2 x) (sin : y))");
  const auto [same, changed] = ui::roundExprR(plain, 3);
  // Without a quantity the very same tree comes back, not an equal copy.
  EXPECT_EQ(same, plain);
  EXPECT_FALSE(changed);

  const ExprP sum = parse("(+ (* 2 x) $1.23456$m,1,1 (~ : y))");
  const auto [rounded, anyChanged] = ui::roundExprR(sum, 3);
  EXPECT_TRUE(anyChanged);
  EXPECT_NE(rounded, sum);
  EXPECT_EQ(ui::exprS(rounded), "(+ (* 2 x) $1.23$m,1,1 (~ : y))");
  // Only the path to the quantity is rebuilt; the children beside it are shared with the old tree.
  EXPECT_EQ(rounded->children[0], sum->children[0]);
  EXPECT_EQ(rounded->children[2], sum->children[2]);

  // A quantity is new even when its text does not change.
  const ExprP q = parse("$1.5");
  const auto [again, qChanged] = ui::roundExprR(q, 3);
  EXPECT_TRUE(qChanged);
  EXPECT_NE(again, q);
  EXPECT_EQ(again->content, "$1.5");
  // Absent children stay absent.
  EXPECT_EQ(ui::exprS(ui::roundExprR(parse("(# $2.555 : $3.14159)"), 2).first), "(# $2.6 : $3.1)");
}

// A closing point is completed, so "1." gives 1.0, and other valid texts come back as typed.
// Signs, exponents, blanks and a leading point are refused, and so is a number of 40 digits.
TEST(NumberText, ValidateSignificand) {
  EXPECT_EQ(ui::validateSignificand("1."), (std::pair<std::string, bool>{"1.0", true}));
  EXPECT_EQ(ui::validateSignificand("12"), (std::pair<std::string, bool>{"12", true}));
  EXPECT_EQ(ui::validateSignificand("0.25"), (std::pair<std::string, bool>{"0.25", true}));
  for (const char* bad :
       {"", ".5", "1.2.3", "1e5", "-1", " 1", "1234567890123456789012345678901234567891"}) {
    EXPECT_FALSE(ui::validateSignificand(bad).second) << bad;
  }
}

}  // namespace
