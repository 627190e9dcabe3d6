// Moving and placing the cursors on laid-out trees: rows of (tree and
// cursors, keys) -> (tree and cursors[, selection]).

#include <gtest/gtest.h>

#include <vector>

#include "support/expect_panic.h"
#include "ui/editor/cursor_commands.h"
#include "ui/editor/cursor_move.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/selection.h"

namespace {

class CursorKeys : public uitest::EditorTest {};

TEST_F(CursorKeys, HorizontalMovesEnterAndLeaveNodes) {
  run({
      {"|x", {"Right"}, "x|"},
      {"x|", {"Left"}, "|x"},
      {"(+ a| b)", {"Right"}, "(+ a |b)"},
      {"(+ a |b)", {"Left"}, "(+ a| b)"},
      {"(+ a b|)", {"Right"}, "(+ a b)|"},
      {"(+ a b)|", {"Right"}, "(+ a b)|"},
      {"|(+ a b)", {"Right"}, "(+ |a b)"},
      {"(+ a b)|", {"Left"}, "(+ a b|)"},
      // A blank is one point: stepping over it takes one key.
      {"(+ a| ? b)", {"Right"}, "(+ a |? b)"},
      {"(+ a |? b)", {"Right"}, "(+ a ? |b)"},
      {"(+ a ?| b)", {"Left"}, "(+ a| ? b)"},
      // Ctrl stays among siblings: over a node, never out of the parent.
      {"|(/ x y)", {"C-Right"}, "(/ x y)|"},
      {"(+ a b|)", {"C-Right"}, "(+ a b|)"},
      // A line of a sheet is not left sideways.
      {"(sheet a b|)", {"Right"}, "(sheet a b|)"},
  });
}

TEST_F(CursorKeys, VerticalMovesClimbToAStackedSlot) {
  run({
      {"(/ x| y)", {"Down"}, "(/ x y|)"},
      {"(/ x y|)", {"Up"}, "(/ x| y)"},
      {"(/ (+ a| b) y)", {"C-Down"}, "(/ (+ a| b) y)"},
      {"(/ (+ a| b) y)", {"Down"}, "(/ (+ a b) y|)"},
      {"(/ x| y)", {"C-Down"}, "(/ x y|)"},
      {"(matrix.2x2 a| b c d)", {"Down"}, "(matrix.2x2 a b c| d)"},
      {"(matrix.2x2 a| b c d)", {"Right"}, "(matrix.2x2 a |b c d)"},
      {"(matrix.2x2 a b |c d)", {"Up"}, "(matrix.2x2 |a b c d)"},
      {"(matrix.2x2 a b c| d)", {"Down"}, "(matrix.2x2 a b c| d)"},
      // Down in a sheet's line goes to the next line; inside the fraction
      // below, to its part nearest the line.
      {"(sheet a| (/ b c))", {"Down"}, "(sheet a (/ b| c))"},
      // Scripts stack only when both are present.
      {"(# x 1 2|)", {"Down"}, "(# x 1| 2)"},
      {"(# x 1| :)", {"Up"}, "(# x 1| :)"},
  });
}

TEST_F(CursorKeys, ShiftExtendsAmongSiblingsAndArrowsCollapse) {
  run({
      {"(+ |a b)", {"S-Right", "S-Right", "S-Right"}, "(+ ¦a b|)", "(+ a b)"},
      {"(+ |a b)", {"S-Right", "S-Right", "S-Right", "Left"}, "(+ |a b)", ""},
      {"(+ |a b)", {"S-Right", "S-Right", "S-Right", "Right"}, "(+ a b|)", ""},
      {"(+ |a b c)", {"S-Right", "S-Right", "S-Right"}, "(+ ¦a b| c)", "(+ a b)"},
      {"(+ a b| c)", {"S-Left"}, "(+ a |b¦ c)", "b"},
      // Shift never climbs.
      {"(+ a b|)", {"S-Right"}, "(+ a b|)", ""},
      // Both parts of a fraction: the fraction. From x's right edge to y's
      // the centres lie outside the span: nothing.
      {"(/ ¦x y|)", {}, "(/ ¦x y|)", "(/ x y)"},
      {"(/ x| y)", {"S-Down"}, "(/ x¦ y|)", ""},
      {"(+ a ¦b c|)", {"Down"}, "(+ a ¦b c|)", "(+ b c)"},
  });
}

TEST_F(CursorKeys, TabVisitsTheBlanksAmongSiblings) {
  run({
      {"(int |? ? ? ?)", {"Tab"}, "(int ? |? ? ?)"},
      {"(int |? ? ? ?)", {"Tab", "Tab"}, "(int ? ? ? |?)"},
      {"(int |? ? ? ?)", {"Tab", "Tab", "Tab"}, "(int ? ? |? ?)"},
      {"(int |? ? ? ?)", {"Tab", "Tab", "Tab", "Tab"}, "(int |? ? ? ?)"},
      {"(int |? ? ? ?)", {"S-Tab"}, "(int ? ? |? ?)"},
      {"(+ |? x)", {"Tab"}, "(+ |? x)"},
      {"(+ x| y)", {"Tab"}, "(+ x| y)"},
      {"|?", {"Tab"}, "|?"},
  });
}

TEST_F(CursorKeys, PressesAndDragsPlaceAndLift) {
  run({
      {"(+ a (* 2 x) (* 3 y) b)|", {"drag 2 > y"}, "(+ a ¦(* 2 x) (* 3 y)| b)", "(+ (* 2 x) (* 3 y))"},
      {"(+ a (* 2 x))|", {"C-S-press x"}, "(+ a (* 2 x)|)"},
      {"(+ a (* 2 x))|", {"press x"}, "(+ a (* 2 |x))"},
      // Shift alone prefers the outermost node at an edge.
      {"|(+ a (* 2 x))", {"S-press x"}, "(+ a (* 2 x))|"},
      // Lifted onto the fraction at the edge nearer a's; c from its
      // centre at its left edge.
      {"(+ (/ a b) c)|", {"drag c > a"}, "(+ |(/ a b) ¦c)", "(/ a b)"},
  });
}

// A press on the minus sign places the anchor on the negation; a drag into
// its operand then selects the whole negation.
TEST_F(CursorKeys, DragIntoOwnChildSelectsTheOuterNode) {
  load("(- x)|");
  const ui::NodeGeometry& neg = map.at(root);
  ui::PlaceCursors(centreX(named("x")), centreY(named("x")), neg.lx() + 1, centreY(root), false,
                   false, cursors, root, map);
  EXPECT_EQ(shown(), "¦(- x)|");
  EXPECT_EQ(selected(), "(- x)");
}

TEST_F(CursorKeys, SelectAllTakesTheSheetOrTheLine) {
  load("(sheet a |b)");
  ui::Cursors all = ui::SelectedCursors(root, map);
  EXPECT_EQ(uitest::markedText(root, all), "(sheet ¦a b|)");
  EXPECT_TRUE(ui::allSelected(all));
  load("(+ a |b)");
  all = ui::SelectedCursors(root, map);
  EXPECT_EQ(uitest::markedText(root, all), "¦(+ a b)|");
  EXPECT_TRUE(ui::allSelected(all));
}

// A move that finds nothing commits nothing: observers see no transaction.
TEST_F(CursorKeys, NoMoveNoTransaction) {
  load("(+ a b)|");
  int transactions = 0;
  cursors.OnTxnFinish(created.pkg, [&] { ++transactions; });
  key("Right");
  key("Tab");
  EXPECT_EQ(transactions, 0);
  key("Left");
  EXPECT_EQ(transactions, 1);
}

TEST_F(CursorKeys, ProgrammingErrors) {
  load("(+ a |b)");
  ui::Cursors c = cursors.Val();
  EXPECT_PANIC(ui::moveCursor(c.pos, 4, false, map), "");
  EXPECT_PANIC(ui::moveCursor(c.pos, -1, false, map), "");
  load("(+ (* a b) |c)");
  const ui::Cursor inner{false, named("a")};
  EXPECT_PANIC(ui::deriveSelection(inner, cursors.Val().pos, map), "");
}

}  // namespace
