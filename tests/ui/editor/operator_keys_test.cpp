// The operator keys and line commands through the edit frame: rows of (tree
// and cursors, keys) -> (tree and cursors).

#include <gtest/gtest.h>

#include <vector>

#include "support/expect_panic.h"
#include "ui/editor/editing_lines.h"
#include "ui/editor/editing_transform.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/selection.h"

namespace {

// Most tests hand rows to `run`; the others call `load`, press keys and read the tree back with
// `shown`. In the trees `|` is the cursor and `¦` the other end of a selection, each on the left
// or right edge of the expression it touches; `?` is a blank and `:` an empty slot. `load` comes
// first, because the direct calls into ui read `root`, `cursors` and `map` from the fixture.
class OperatorKeys : public uitest::EditorTest {};

// A bare cursor gets the blank on its own side: `|b` gives `?| b`. A selection gets it after the
// selected terms whichever end holds the cursor, so `¦b|` and `|b¦` agree. A comma on `¦b c|`
// first wraps the two terms in a sum, which becomes one item of the list.
TEST_F(OperatorKeys, PlusAndComma) {
  run({
      {"(+ a b| c)", {"+"}, "(+ a b ?| c)"},
      {"(+ a |b c)", {"+"}, "(+ a ?| b c)"},
      {"(/ x| y)", {"+"}, "(/ (+ x ?|) y)"},
      {"(+ a ¦b| c)", {"+"}, "(+ a b ?| c)"},
      {"(+ a |b¦ c)", {"+"}, "(+ a b ?| c)"},
      {"(+ a ¦b c| d)", {","}, "(+ a (& (+ b c) ?|) d)"},
      {"x|", {","}, "(& x ?|)"},
      {"(& a b|)", {","}, "(& a b ?|)"},
      // A sum under the cursor in a product grows, never nests.
      {"(* 2 (+ a b)|)", {"+"}, "(* 2 (+ a b ?|))"},
      {"|?", {"+"}, "(+ ?| ?)"},
  });
}

// `/` puts the blank on the cursor's side and `\` on the other, so `x|` gives `(/ x ?|)` and `(/
// ?| x)`.
TEST_F(OperatorKeys, MinusDivideEqualSubst) {
  run({
      {"|x", {"-"}, "(- |x)"},
      {"x|", {"-"}, "(+ x (- ?|))"},
      {"(+ a b|)", {"-"}, "(+ a b (- ?|))"},
      {"x|", {"/"}, "(/ x ?|)"},
      {"|x", {"/"}, "(/ ?| x)"},
      {"x|", {"\\"}, "(/ ?| x)"},
      {"|x", {"\\"}, "(/ x ?|)"},
      {"(+ ¦a b|)", {"/"}, "(/ (+ a b) ?|)"},
      {"x|", {"="}, "(= x ?|)"},
      {"|x", {"="}, "(= ?| x)"},
      {"x|", {"Bar"}, "(% ?| x)"},
      {"|x", {"Bar"}, "|x"},
      {"|?", {"Bar"}, "(% ?| ?)"},
  });
}

// A slot is filled only while empty: `(# x 1 :)|` takes `^` into its last place, but `_` finds its
// place taken and wraps the whole in a new `#`.
TEST_F(OperatorKeys, ScriptsFillEmptySlotsFirst) {
  run({
      {"(log : |x)", {"_"}, "(log ?| x)"},
      {"|x", {"_"}, "|x"},
      {"x|", {"_"}, "(# x ?| :)"},
      {"(# x 1 :)|", {"_"}, "(# (# x 1 :) ?| :)"},
      {"(~ : |x)", {"^"}, "(~ ?| x)"},
      {"(# x 1 :)|", {"^"}, "(# x 1 ?|)"},
      {"x|", {"^"}, "(# x : ?|)"},
      {"(sin : |x)", {"^"}, "(sin ?| x)"},
      {"(sin : |x)", {"_"}, "(sin : |x)"},
      {"(diff x : |y)", {"^"}, "(diff x ?| y)"},
      {"(fn!f : : |x)", {"_"}, "(fn!f ?| : x)"},
      {"(fn!f : : |x)", {"^"}, "(fn!f : ?| x)"},
  });
}

TEST_F(OperatorKeys, VectorProducts) {
  run({
      {"x|", {"dot"}, "(dot x ?|)"},
      {"x|", {"A-dot"}, "(dot ?| x)"},
      {"|x", {"dot"}, "(dot ?| x)"},
      {"x|", {"cross"}, "(cross x ?|)"},
  });
}

// A new line goes beside the whole line that holds the cursor, however deep the cursor stands in
// it.
TEST_F(OperatorKeys, LineCommands) {
  run({
      {"x|", {"line-below"}, "(sheet x ?|)"},
      {"x|", {"line-above"}, "(sheet ?| x)"},
      {"(sheet a| b)", {"line-above"}, "(sheet ?| a b)"},
      {"(sheet a (+ b| c))", {"line-below"}, "(sheet a (+ b c) ?|)"},
      {"(sheet a b|)", {"lines-up"}, "(sheet b| a)"},
      {"(sheet a| b)", {"lines-up"}, "(sheet a| b)"},
      {"(sheet a b|)", {"lines-down"}, "(sheet a b|)"},
      {"(sheet a (+ ¦b c|) d)", {"lines-down"}, "(sheet a d (+ ¦b c|))"},
      {"(sheet ¦a b| c)", {"lines-down"}, "(sheet c ¦a b|)"},
      {"(sheet ¦a b| c)", {"lines-up"}, "(sheet ¦a b| c)"},
  });
}

TEST_F(OperatorKeys, MovedLinesStaySelected) {
  load("(sheet ¦a b| c d)");
  key("lines-down");
  EXPECT_EQ(shown(), "(sheet c ¦a b| d)");
  EXPECT_EQ(selected(), "(sheet a b)");
  EXPECT_EQ(linesMovable(root, cursors.Val(), map), std::make_pair(true, true));
  key("lines-down");
  EXPECT_EQ(selected(), "(sheet a b)");
  // The pair is (up, down). The block now ends the sheet, so only up is left.
  EXPECT_EQ(linesMovable(root, cursors.Val(), map), std::make_pair(true, false));
}

TEST_F(OperatorKeys, LinesMovable) {
  const std::vector<std::pair<const char*, std::pair<bool, bool>>> rows = {
      {"(sheet a| b c)", {false, true}},
      {"(sheet a b| c)", {true, true}},
      {"(sheet a b (+ x |y))", {true, false}},
      {"(sheet ¦a b| c)", {false, true}},
      {"x|", {false, false}},
  };
  for (const auto& [start, movable] : rows) {
    SCOPED_TRACE(start);
    load(start);
    EXPECT_EQ(ui::linesMovable(root, cursors.Val(), map), movable);
  }
  load("(sheet a b)");
  // With the whole sheet selected, no line remains for the selection to pass.
  EXPECT_EQ(ui::linesMovable(root, ui::SelectedCursors(root, map), map),
            std::make_pair(false, false));
}

// On a worksheet, a selection of several lines or the sheet itself takes no
// operator key.
TEST_F(OperatorKeys, SeveralLinesTakeNoOperator) {
  for (const char* start : {"(sheet ¦a b| c)", "(sheet ¦a b c|)"}) {
    for (const char* k : {"+", ",", "/", "\\", "=", "_", "^", "Bar", "dot"}) {
      SCOPED_TRACE(std::string(start) + " " + k);
      load(start);
      key(k);
      EXPECT_EQ(shown(), start);
      // A refused key must not leave an undo step either.
      EXPECT_FALSE(states.undo.Val().check());
    }
  }
}

TEST_F(OperatorKeys, ProgrammingErrors) {
  load("|?");
  ui::Cursors c = cursors.Val();
  EXPECT_PANIC(ui::minus(root, c, data, map), "");
  EXPECT_PANIC(ui::relation("<", root, c, data, map), "");
  EXPECT_PANIC(ui::binProd("+", false, root, c, data, map), "");
  EXPECT_PANIC(ui::exprAddItem(ui::ExprType::Fraction, ui::ExprBlank(), root, c, data, map), "");
}

}  // namespace
