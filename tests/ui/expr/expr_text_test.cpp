/*
 * Pins the text form of expressions in both directions: what the parser accepts, the one form the
 * printer writes for it, and the exact message and position of each refusal. Most cases go text to
 * tree to text, because a tree is easiest to compare as its printed form. The limits on nesting,
 * matrix size and function names are tested at their edges, since a tree past them could not be
 * held or read back. The quantity texts inside expressions are covered on their own at the end, by
 * taking them apart and putting them together.
 */
#include "ui/expr/expr_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/expect_panic.h"
#include "ui/expr/expr_quantity.h"
#include "ui/expr/parsed_expr.h"
#include "util/parser_error.h"

namespace {

using ui::ExprP;
using ui::ExprType;

// Gives the error message, or the printed tree in "(parsed: ...)" when the text was accepted after
// all, so a mismatch shows what was read.
std::string failure(std::string_view text) {
  auto r = ui::ParseExpr(text);
  if (!r.err) return "(parsed: " + ui::exprS(r.value) + ")";
  return r.err->Error();
}

using uitest::parse;

struct failureCase {
  const char* name;
  const char* text;
  const char* message;
};

TEST(ExprText, FailuresReportTheirTextAndPosition) {
  // Positions count from 0. A wrong operand count or an absent operand is reported at the opening
  // parenthesis, a bad operator word at the word itself: 3 in "(  frob a b)". Plain syntax errors
  // give the place where reading stopped, such as 6 for the unclosed "(+ a b", which is its
  // length. With several faults the first inner one is reported, so "(+ (/ x :) (frob))" names the
  // "/" at 3.
  const failureCase cases[] = {
      {"too few terms", "(+ x)",
       "error at position [0]: operator '+' requires at least 2 arguments but got 1"},
      {"sheet of one line", "(sheet x)",
       "error at position [0]: operator 'sheet' requires at least 2 arguments but got 1"},
      {"fixed count", "(- a b)",
       "error at position [0]: operator '-' requires 1 arguments but got 2"},
      {"matrix count", "(matrix.2x2 a b c)",
       "error at position [0]: operator 'matrix.2x2' requires 4 arguments but got 3"},
      {"absent denominator", "(/ x :)",
       "error at position [0]: operator '/': unexpected nil argument"},
      {"absent base", "(# : a b)", "error at position [0]: operator '#': unexpected nil argument"},
      {"both scripts absent", "(# x : :)",
       "error at position [0]: operator '#': unexpected nil argument"},
      {"absent radicand", "(~ a :)",
       "error at position [0]: operator '~': unexpected nil argument"},
      {"absent function argument", "(fn!f : : :)",
       "error at position [0]: operator 'fn!f': unexpected nil argument"},
      {"absent derivative variable", "(diff : : y)",
       "error at position [0]: operator 'diff': unexpected nil argument"},
      {"absent builtin argument", "(sin 2 :)",
       "error at position [0]: operator 'sin': unexpected nil argument"},
      {"nested sheet", "(sheet (sheet a b) c)",
       "error at position [0]: operator 'sheet': invalid argument: top level operator 'sheet'"},
      {"one-element matrix", "(matrix.1x1 a)",
       "error at position [1]: invalid matrix dimension: '1x1'"},
      {"zero rows", "(matrix.0x2 a b)", "error at position [1]: invalid matrix dimension: '0x2'"},
      {"no columns", "(matrix.2 a b)", "error at position [1]: invalid matrix dimension: '2'"},
      {"dimension not decimal", "(matrix.ax2 a b)",
       "error at position [1]: invalid matrix dimension: 'ax2'"},
      {"matrix without dimension", "(matrixfoo a b)",
       "error at position [1]: missing matrix dimension"},
      {"matrix with bare dot", "(matrix. a b)", "error at position [1]: missing matrix dimension"},
      {"function without name", "(fn x)", "error at position [1]: missing function name"},
      {"function with bare bang", "(fn! x)", "error at position [1]: missing function name"},
      {"unknown operator", "(frob a b)", "error at position [1]: unknown operator: 'frob'"},
      {"unknown operator after blanks", "(  frob a b)",
       "error at position [3]: unknown operator: 'frob'"},
      {"unclosed", "(+ a b", "expect \")\" at position [6]"},
      {"text after the expression", "(+ a b) c", "expect EOF at position [8]"},
      {"letters then digits", "abc123", "expect EOF at position [3]"},
      {"digits then letters", "12ab", "expect EOF at position [2]"},
      {"empty text", "", "stuck at position [0]"},
      {"blanks only", "  \t", "stuck at position [3]"},
      {"closing parenthesis", ")", "stuck at position [0]"},
      {"unknown atom inside", "(+ a ])", "stuck at position [5]"},
      {"open parenthesis alone", "(", "expect span at position [1]"},
      {"empty word", "()", "expect span at position [1]"},
      {"word at the end", "( +", "expect span at position [2]"},
      {"innermost failure unchanged", "(+ (/ x :) (frob))",
       "error at position [3]: operator '/': unexpected nil argument"},
      {"sign of a quantity", "$-1", "stuck at position [0]"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure(c.text), c.message) << c.name;
}

TEST(ExprText, FailuresAfterAnOpeningParenthesisAreFinal) {
  for (const char* text : {"(+ x)", "(frob a)", "(+ a b", "(", "(+ a ])"}) {
    auto r = ui::ParseExpr(text);
    // The flag belongs to ParserError and not to the general error type, hence the cast, which
    // gives null for any other kind of error.
    auto e = std::dynamic_pointer_cast<const util::ParserError>(r.err);
    ASSERT_NE(e, nullptr) << text;
    EXPECT_TRUE(e->Vital) << text;
  }
}

// Crafted documents and pastes: none of these may build a node, overflow or
// make a tree that cannot be written back.
TEST(ExprText, RefusesDimensionsAndNamesThatCouldNotBeHeld) {
  // Neither number fits a 32-bit int, so the dimension is refused at its word before any operands
  // are counted.
  EXPECT_EQ(failure("(matrix.99999999999x1 a b)"),
            "error at position [1]: invalid matrix dimension: '99999999999x1'");
  EXPECT_EQ(failure("(matrix.1x9999999999 a b)"),
            "error at position [1]: invalid matrix dimension: '1x9999999999'");
  // Each side fits here, but the product is 2^32, which would wrap to 0 in 32 bits. It has to be
  // formed in a wider type for the count check to refuse it with the true number.
  EXPECT_EQ(failure("(matrix.65536x65536 a b)"),
            "error at position [0]: operator 'matrix.65536x65536' requires 4294967296 "
            "arguments but got 2");
  EXPECT_EQ(failure("(matrix.999999999x999999999 a b)"),
            "error at position [0]: operator 'matrix.999999999x999999999' requires "
            "999999998000000001 arguments but got 2");
  // A builtin's name under "fn!" would print as the builtin and not read back.
  EXPECT_EQ(failure("(fn!sin : : x)"), "error at position [1]: invalid function name: 'sin'");
  // The position is that of the inner word: "(+ a (" takes 0 to 5, so "fn!Aiprime" starts at 6.
  EXPECT_EQ(failure("(+ a (fn!Aiprime : : x))"),
            "error at position [6]: invalid function name: 'Aiprime'");
  // Only a whole builtin name is refused; "sinc" merely begins with one.
  EXPECT_EQ(ui::exprS(parse("(fn!sinc : : x)")), "(fn!sinc : : x)");
}

TEST(ExprText, RefusesNestingDeeperThanTheBound) {
  std::string ok, deep;
  // 1000 negations around a leaf are exactly at the bound, as the leaf adds no level of its own.
  for (int i = 0; i < 1000; ++i) ok += "(- ";
  ok += "x" + std::string(1000, ')');
  EXPECT_EQ(ui::exprS(ui::CloneExpr(parse(ok))), ok);
  EXPECT_EQ(ui::exprDepth(parse(ok)), ui::kMaxExprDepth);
  // A sheet adds no level: each line may be as deep, and is measured so.
  const std::string sheet = "(sheet (~ : y) " + ok + ")";
  EXPECT_EQ(ui::exprS(parse(sheet)), sheet);
  // The depth of a sheet is that of its deepest line. In the next check the radical counts 1, the
  // lone x and the sheet count nothing, so the result is 1.
  EXPECT_EQ(ui::exprDepth(parse(sheet)), ui::kMaxExprDepth);
  EXPECT_EQ(ui::exprDepth(parse("(sheet (~ : y) x)")), 1);

  for (int i = 0; i < 1001; ++i) deep += "(- ";
  deep += "x" + std::string(1001, ')');
  // Each "(- " is three characters, so the 1001st parenthesis is at 3 * 1000 = 3000.
  EXPECT_EQ(failure(deep), "error at position [3000]: nesting deeper than 1000");

  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += "(- ";
  // The position is the same although nothing is closed here: the parser gives up on the way down,
  // before it recurses through the rest of the text.
  EXPECT_EQ(failure(huge), "error at position [3000]: nesting deeper than 1000");
  // An operator word must follow each parenthesis, so this fails at the second character and never
  // nests.
  EXPECT_EQ(failure(std::string(100000, '(')), "expect span at position [1]");
}

TEST(ExprText, ParsesAndPrintsTheCanonicalForm) {
  // Input first, printed form second. Blanks shrink to one between operands, and none are needed
  // next to a parenthesis. Matrix dimensions are printed from their values, so "002x1" becomes
  // "2x1", while a number keeps its text and "007" stays.
  const std::pair<const char*, const char*> cases[] = {
      {"  ?  ", "?"},
      {":", ":"},
      {"(+(- a)b)", "(+ (- a) b)"},
      {"(+\ta\r\n b )", "(+ a b)"},
      {"(~ : x)", "(~ : x)"},
      {"(diff x : y)", "(diff x : y)"},
      {"(pdiff x 2 y)", "(pdiff x 2 y)"},
      {"(# x : 2)", "(# x : 2)"},
      {"(# x i :)", "(# x i :)"},
      {"(sin 2 x)", "(sin 2 x)"},
      {"(log : x)", "(log : x)"},
      {"(fn!f : : x)", "(fn!f : : x)"},
      {"(matrix.2x3 a b c d e f)", "(matrix.2x3 a b c d e f)"},
      {"(matrix.002x1 a b)", "(matrix.2x1 a b)"},
      {"$9.81$m,1,1$s,-2,1", "$9.81$m,1,1$s,-2,1"},
      {"(* $1.5e-3$AS,1,1 007)", "(* $1.5e-3$AS,1,1 007)"},
      {"(+ 'inf 'zero 'unit)", "(+ 'inf 'zero 'unit)"},
      {"(sheet a (= b 1) ?)", "(sheet a (= b 1) ?)"},
      {"(dotvxl a b)", "(dotvxl a b)"},
      {"(int 0 1 x (^ x))", "(int 0 1 x (^ x))"},
  };
  for (const auto& [text, printed] : cases) {
    auto r = ui::ParseExpr(text);
    ASSERT_EQ(r.err, nullptr) << text << ": " << r.err->Error();
    EXPECT_EQ(ui::exprS(r.value), printed) << text;
  }
  // Success with a null tree, so callers have to test the value as well as the error.
  EXPECT_EQ(parse(":"), nullptr) << "an absent tree";
  const ExprP m = parse("(matrix.2x3 a b c d e f)");
  // The row size is the number of columns, the second figure of "2x3"; the rows follow from the
  // number of children.
  EXPECT_EQ(m->rowSize, 3);
  EXPECT_EQ(m->type, ExprType::Matrix);
  const ExprP d = parse("(pdiff x : y)");
  // The content holds the sign or name of the node, not the word typed: "pdiff" gives "∂" and,
  // below, "cexp" gives "Exp".
  EXPECT_EQ(d->content, "∂");
  EXPECT_EQ(d->children[1], nullptr);
  EXPECT_EQ(parse("(cexp x)")->content, "Exp");
}

TEST(ExprText, PrinterPanicsOnATreeWithoutAName) {
  // A kind-13 node with a sign that has no operator row.
  EXPECT_PANIC(ui::exprS(ui::ExprR("<", ui::ExprBlank(), ui::ExprBlank())), "");
  // The printer does not check counts: a sum of one term prints, but does not
  // read back.
  const ExprP one = ui::makeExpr(ExprType::Sum, "", 0, {ui::ExprBlank()});
  // The parser wants at least two terms, so this text would be refused, and CloneExpr panics on
  // the same tree instead of copying it.
  EXPECT_EQ(ui::exprS(one), "(+ ?)");
  EXPECT_PANIC(ui::CloneExpr(one), "");
}

TEST(ExprText, BlankRuleReadsAQuestionMarkAsANewBlank) {
  auto in = util::CreateParserInput("? x");
  auto r = ui::blankP().Parse(in);
  ASSERT_EQ(r.err, nullptr);
  EXPECT_EQ(r.value->type, ExprType::Blank);
  // The rule also takes the blank after its mark: "?" at 0, the blank at 1, so reading goes on at
  // 2.
  EXPECT_EQ(in.Pos(), 2);
  auto again = util::CreateParserInput("?");
  // Compares pointers. `r` still holds the first node, so a new one cannot get the same address by
  // chance.
  EXPECT_NE(ui::blankP().Parse(again).value, r.value);
  auto none = util::CreateParserInput("x");
  EXPECT_EQ(ui::blankP().Parse(none).err->Error(), "expect \"?\" at position [0]");
}

TEST(QuantityText, DecodesNumberAndUnitParts) {
  auto [number, parts] = ui::decodeQuantity("$1.5");
  EXPECT_EQ(number, "1.5");
  EXPECT_TRUE(parts.empty());

  auto [n2, p2] = ui::decodeQuantity("$2$m,1,1$s,-2,1");
  // "$" starts the number and each part, and commas divide a part into name and two further
  // fields. All stay text, sign included.
  EXPECT_EQ(n2, "2");
  ASSERT_EQ(p2.size(), 2u);
  EXPECT_EQ(p2[0], (ui::unitPartQ{"m", "1", "1"}));
  EXPECT_EQ(p2[1], (ui::unitPartQ{"s", "-2", "1"}));

  auto [n3, p3] = ui::decodeQuantity("$1$m,1");
  EXPECT_EQ(p3[0], (ui::unitPartQ{"m", "1", ""})) << "a missing field is empty";
  // The leading "$" is a precondition, and a text without it panics.
  EXPECT_PANIC(ui::decodeQuantity("1.5"), "invalid argument");
}

TEST(QuantityText, EncodesOnlyTextsOfThePattern) {
  EXPECT_EQ(ui::encodeQuantity("1.0", {{"m", "1", "1"}, {"s", "-2", "1"}}), "$1.0$m,1,1$s,-2,1");
  EXPECT_EQ(ui::encodeQuantity("6.02E23", {}), "$6.02E23");
  EXPECT_EQ(ui::encodeQuantity("1", {{"sRA", "1", "2"}}), "$1$sRA,1,2");
  // Each row breaks one rule: a signed number, a point without digits after it, an exponent
  // without digits, a digit in the unit name, a signed third field, an empty name. Note that "1."
  // is refused here although isSignificand accepts it.
  for (auto [number, part] : std::initializer_list<std::pair<const char*, ui::unitPartQ>>{
           {"-1", {"m", "1", "1"}},
           {"1.", {"m", "1", "1"}},
           {"1e", {"m", "1", "1"}},
           {"1", {"m2", "1", "1"}},
           {"1", {"m", "1", "-1"}},
           {"1", {"", "1", "1"}},
       }) {
    EXPECT_PANIC(ui::encodeQuantity(number, {part}), "invalid argument") << number << part.name;
  }
  // A signed exponent is allowed, and the whole text has to match, so the "$" left over at the end
  // of the next one refuses it.
  EXPECT_TRUE(ui::isQuantityText("$0.5e+3$m,1,2"));
  EXPECT_FALSE(ui::isQuantityText("$0.5$m,1,2$"));
}

}  // namespace
