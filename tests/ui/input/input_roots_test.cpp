// The entry point and the root rules of the four input methods.

#include <gtest/gtest.h>

#include "ui/input/input_testing.h"
#include "util/parser_combinators.h"

namespace {

using input_testing::outcome;
using input_testing::read;

// The method number picks the root rule through rootOf: 0 generic expression, 1 fixed variable, 2
// variable name, 3 standalone unit.
struct methodRow {
  const char* name;
  int method;
  const char* text;
  outcome expected;
};

// When nothing could be read the tree is none and n is 0, and open alone tells a beginning such as
// "(" from a text such as "-(" that is refused. A tree with ok false means that a prefix was read
// and the rest was not accepted.
TEST(TypedInput, EntryPointAndRoots) {
  // In a+( the tree ends at 2 bytes and the parenthesis is left over, yet ok holds because that
  // rest is open. An extra closing parenthesis counts as consumed, so (a)) gives a with n 4.
  // Digits typed straight after a variable are separate subscripts, x12 giving 1 and 2, while x_12
  // has the single subscript 12.
  const methodRow rows[] = {
      {"empty text", 0, "", {"none", 0, false, true}},
      {"empty fixed variable", 1, "", {"none", 0, false, true}},
      {"empty unit", 3, "", {"none", 0, false, true}},
      {"opening parenthesis alone is open", 0, "(", {"none", 0, false, true}},
      {"minus then parenthesis is not open", 0, "-(", {"none", 0, false, false}},
      {"parentheses and minus still being typed", 0, "((-", {"none", 0, false, true}},
      {"unmatched closing parenthesis is balanced", 0, "a)", {"a", 2, true, true}},
      {"balanced closing swallows the rest", 0, "a+b)", {"(+ a b)", 4, true, true}},
      {"two unmatched closings", 0, "(a))", {"a", 4, true, true}},
      {"an open rest completes", 0, "a+(", {"(+ a ?)", 2, true, true}},
      {"lone minus is a negated blank", 0, "-", {"(- ?)", 1, true, true}},
      {"lone minus as a variable", 1, "-", {"none", 0, false, true}},
      {"trailing comma is consumed", 0, "a ,", {"a", 3, true, true}},
      {"leading blanks are skipped", 0, "  a", {"a", 3, true, true}},
      {"digits after a variable are its subscript", 1, "x12", {"(# x (& 1 2) :)", 3, true, true}},
      {"number subscript after underscore", 1, "x_12", {"(# x 12 :)", 4, true, true}},
      {"symbol subscripts after underscore", 1, "x_i,j", {"(# x (& i j) :)", 5, true, true}},
      {"underscore without subscript stays consumed", 1, "x_", {"x", 2, true, true}},
      {"blank variable", 1, "?", {"?", 1, true, true}},
      {"a variable is one symbol", 1, "xy", {"x", 1, false, false}},
      {"variable name with symbol subscripts", 2, "v_i,j", {"(# v (& i j) :)", 5, true, true}},
      {"variable name takes no digits", 2, "v_1", {"v", 2, false, false}},
      {"blank variable name", 2, "?", {"?", 1, true, true}},
      {"dimensionless unit", 3, "1", {"$1.0", 1, true, true}},
      {"the one takes nothing after it", 3, "1/s", {"$1.0", 1, false, false}},
      {"unit parts", 3, "m/s", {"$1.0$m,1,1$s,-1,1", 3, true, true}},
      {"unit with exponents", 3, "kg m^2/s^2", {"$1.0$kg,1,1$m,2,1$s,-2,1", 10, true, true}},
      {"a number is no unit", 3, "2", {"none", 0, false, false}},
  };
  for (const methodRow& r : rows) EXPECT_EQ(read(r.method, r.text), r.expected) << r.name;
}

TEST(TypedInput, UnitsIgnoreTheOptions) {
  // Matrix lock is among the three flags set here. It turns a plain letter into a matrix symbol in
  // the symbol rule, yet the unit text has to read the same.
  ui::inputOptions all{true, true, true, false};
  EXPECT_EQ(read(3, "km/h", all), read(3, "km/h"));
}

// isOpen looks at the text from the given byte offset on. These cases accept an empty rest, or
// opening parentheses followed by at most one mark: ((- is open, -( is not because the mark comes
// first, and || is open from offset 1 but not from 0.
TEST(TypedInput, OpenRests) {
  EXPECT_TRUE(ui::isOpen("", 0));
  EXPECT_TRUE(ui::isOpen("a+(((", 2));
  EXPECT_TRUE(ui::isOpen("((-", 0));
  EXPECT_TRUE(ui::isOpen("x,", 1));
  EXPECT_TRUE(ui::isOpen("\"", 0));
  EXPECT_TRUE(ui::isOpen("#", 0));
  EXPECT_TRUE(ui::isOpen("||", 1)) << "one trailing mark only";
  EXPECT_FALSE(ui::isOpen("||", 0));
  EXPECT_FALSE(ui::isOpen("-(", 0));
  EXPECT_FALSE(ui::isOpen("a", 0));
  EXPECT_TRUE(ui::isOpen("abc", 3));
  EXPECT_TRUE(ui::isOpen("abc", 7)) << "past the end is empty";
}

// The list rule runs on a one-letter element parser made here, so the result does not depend on
// the symbol grammar.
TEST(TypedInput, ListRule) {
  const auto symbol = util::MapRegexP("[a-z]", [](std::string_view s) {
    return util::Result<ui::ExprP>{ui::Expr0(ui::ExprType::Symbol, std::string(s)), nullptr};
  });
  const auto list = ui::listP(symbol);
  auto in = util::CreateParserInput("a, b,c,");
  auto r = list.Parse(in);
  ASSERT_EQ(r.err, nullptr);
  EXPECT_EQ(ui::exprS(r.value), "(& a b c)");
  EXPECT_EQ(in.Pos(), 7) << "the last comma stays consumed";
  // A single element comes back bare, without a list node around it.
  auto one = util::CreateParserInput("a");
  EXPECT_EQ(ui::exprS(list.Parse(one).value), "a");
  // A failed first element leaves the position at 0, so a caller can try another rule from the
  // same place.
  auto none = util::CreateParserInput("1");
  EXPECT_NE(list.Parse(none).err, nullptr);
  EXPECT_EQ(none.Pos(), 0);
}

TEST(TypedInput, ReferenceCopy) {
  const ui::ExprP ref = ui::ParseExpr("(+ a (# b : 2))").value;
  // This calls inputExpr directly because read returns the tree as text, and the check on the copy
  // below compares node pointers.
  const ui::inputResult r = ui::inputExpr("@*x", ui::inputGenericRootP, ref, ui::inputOptions{});
  ASSERT_NE(r.expr, nullptr);
  EXPECT_EQ(ui::exprS(r.expr), "(* (+ a (# b : 2)) x)");
  EXPECT_NE(r.expr->children[0], ref) << "a copy of new nodes";
  EXPECT_EQ(read(0, "@"), (outcome{"?", 1, true, true})) << "no reference: a blank";
}

}  // namespace
