// Deleting, inserting and copying at the cursors on laid-out trees: rows of
// (tree and cursors, keys) -> (tree and cursors).

#include <gtest/gtest.h>

#include <vector>

#include "support/expect_panic.h"
#include "ui/editor/editing_copy.h"
#include "ui/editor/editing_delete.h"
#include "ui/editor/editing_insert.h"
#include "ui/editor/editor_fixture.h"
#include "ui/editor/selection.h"

namespace {

// Keys edit a loaded tree through the fixture, and the tests compare the printed tree, the result
// code in `deleted` or the text in `copied`. Where a key cannot set up a case, the ui functions
// are called directly on `root`, `cursors`, `data` and `map`, which must all belong to the tree
// loaded last. Object identity is compared too, since an edit may replace only what it changes.
class TreeEdit : public uitest::EditorTest {};

// Deleting a sum's term takes two presses: `x|` becomes a blank, then the blank goes and the sum,
// down to one term, dissolves into `|y`. A product drops its factor at once. A blank in an
// optional slot empties the slot, and the operator goes when no slot is left filled: `(# x |? 2)`
// keeps its `#`, `(# x |? :)` becomes `x|`. A matrix cell can only be blanked, so that the shape
// holds.
TEST_F(TreeEdit, BackspaceAndDelete) {
  run({
      {"(+ x| y)", {"BS"}, "(+ ?| y)"},
      {"(+ x| y)", {"BS", "BS"}, "|y"},
      {"(/ |x y)", {"Del"}, "(/ |? y)"},
      {"(/ |x y)", {"Del", "Del"}, "|y"},
      {"(~ : |x)", {"BS"}, "|x"},
      {"(* a b|)", {"BS"}, "a|"},
      {"(* a b c|)", {"BS"}, "(* a b|)"},
      {"(* |a b c)", {"Del"}, "(* |b c)"},
      {"(# x |? :)", {"BS"}, "x|"},
      {"(# x |? 2)", {"BS"}, "(# x| : 2)"},
      {"(~ |? x)", {"BS"}, "(~ : |x)"},
      {"(diff x |? y)", {"BS"}, "(diff x : |y)"},
      {"(log |? x)", {"BS"}, "(log : |x)"},
      {"(- |?)", {"BS"}, "?|"},
      {"(sheet a |?)", {"BS"}, "a|"},
      {"(sheet a |? b)", {"BS"}, "(sheet a| b)"},
      {"(= x |?)", {"BS"}, "x|"},
      {"x|", {"BS"}, "?|"},
      {"|?", {"BS"}, "|?"},
      {"|?", {"Del"}, "|?"},
      // A sum inside a sum opens up at its outer edge.
      {"(+ a |(+ b c))", {"BS"}, "(+ a |b c)"},
      {"(+ a (+ b c)|)", {"Del"}, "(+ a b c|)"},
      {"(matrix.2x2 a b| c d)", {"BS"}, "(matrix.2x2 a ?| c d)"},
      {"(matrix.2x2 a |? c d)", {"BS"}, "(matrix.2x2 a |? c d)"},
  });
}

// At the outer edge of a term the cursor only steps; the tree is the same
// object.
TEST_F(TreeEdit, OuterEdgeOnlyMovesTheCursor) {
  load("(+ a |b)");
  const ui::ExprP before = root;
  key("BS");
  // The result code tells a cursor step apart from no effect at all, though the tree is unchanged
  // in both.
  EXPECT_EQ(deleted, ui::kDeleteMovedOnly);
  EXPECT_EQ(root, before);
  EXPECT_EQ(shown(), "(+ a| b)");
  // x shares the line's left edge: nothing to delete before it.
  load("(sheet |x y)");
  key("BS");
  EXPECT_EQ(deleted, ui::kDeleteNothing);
  load("|?");
  key("BS");
  EXPECT_EQ(deleted, ui::kDeleteNothing);
}

// Selected terms of a sum leave one blank, with the cursor on its right after `BS` and on its left
// after `Del`; selected factors leave none. In a matrix the two ends are opposite corners: `a` to
// `e` covers a, b, d and e, and c stays.
TEST_F(TreeEdit, DeletingSelections) {
  run({
      {"(+ a ¦b c| d)", {"BS"}, "(+ a ?| d)"},
      {"(+ a ¦b c| d)", {"Del"}, "(+ a |? d)"},
      {"(* a ¦b c| d)", {"BS"}, "(* a| d)"},
      {"(* ¦a b| c)", {"Del"}, "|c"},
      {"(+ a ¦b| c)", {"BS"}, "(+ a ?| c)"},
      {"¦(+ a b)|", {"Del"}, "|?"},
      {"(matrix.3x3 ¦a b c d e| f g h i)", {"BS"}, "(matrix.3x3 ?| ? c ? ? f g h i)"},
      {"(matrix.2x2 ¦? ? c d)", {}, "(matrix.2x2 ¦? ? c d)"},
  });
}

TEST_F(TreeEdit, DeletingBlankCellsChangesNothing) {
  load("(matrix.3x3 a b c ? ? f ? ? i)");
  ui::Cursors c;
  c.pos = {true, root->children[7]};
  c.anchor = {false, root->children[3]};
  // The selection is worked out from both ends, so they must be set first. Cells 7 and 3 are row
  // 2, column 1 and row 1, column 0, which span cells 3, 4, 6 and 7.
  c.selection = ui::deriveSelection(c.pos, c.anchor, map);
  ASSERT_EQ(c.selection.indexes, (std::vector<int>{3, 4, 6, 7}));
  // The call gets its own handle, so comparing it with `root` shows whether the tree was replaced.
  ui::ExprP r = root;
  EXPECT_EQ(ui::deleteCursorsRange(r, c, true, data, map), ui::kDeleteNothing);
  EXPECT_EQ(r, root);
}

// Pasting a sum into a sum, or a product into a product, splices in the items instead of nesting
// them. A sheet is accepted only where a blank is a whole line or the whole tree; inside `(+ a
// |?)` it is refused.
TEST_F(TreeEdit, InsertingAndPasting) {
  run({
      {"x|", {"Paste 2"}, "(* x 2|)"},
      {"|x", {"Paste 2"}, "(* 2| x)"},
      {"(* a b|)", {"Paste 2"}, "(* a b 2|)"},
      {"(* a |b)", {"Paste (* 2 c)"}, "(* a 2 c| b)"},
      {"(+ a |?)", {"Paste (+ b c)"}, "(+ a b c|)"},
      {"(/ |? y)", {"Paste (+ b c)"}, "(/ (+ b c)| y)"},
      {"(sheet a |?)", {"Paste (sheet b c)"}, "(sheet a b c|)"},
      {"(sheet (+ a |?) z)", {"Paste (sheet b c)"}, "(sheet (+ a |?) z)"},
      {"|?", {"Paste (sheet b c)"}, "(sheet b c|)"},
      {"|?", {"Paste ?"}, "|?"},
      {"(+ a ¦b c| d)", {"Paste x"}, "(+ a x| d)"},
      {"(+ a ¦b c| d)", {"Paste (+ x y)"}, "(+ a x y| d)"},
      {"¦(+ a b)|", {"Paste y"}, "y|"},
      {"(/ ¦x| y)", {"Paste z"}, "(/ z| y)"},
      {"x|", {"infinity"}, "(* x 'inf|)"},
      // Typed input: its only blank gets the cursor; with two, its end.
      {"|?", {"input (/ ? 2)"}, "(/ |? 2)"},
      {"|?", {"input (/ ? ?)"}, "(/ ? ?)|"},
  });
}

TEST_F(TreeEdit, MatrixBlocksAreReplacedByMatricesOfTheirShape) {
  run({
      {"(matrix.3x3 ¦a b c d e| f g h i)",
       {"Paste (matrix.2x2 p q r s)"},
       "(matrix.3x3 p q c r s| f g h i)"},
      {"(matrix.3x3 ¦a b c d e| f g h i)",
       {"Paste (matrix.3x1 p q r)"},
       "(matrix.3x3 ¦a b c d e| f g h i)"},
      {"(matrix.3x3 ¦a b c d e| f g h i)", {"Paste x"}, "(matrix.3x3 ¦a b c d e| f g h i)"},
      {"(matrix.2x2 a |b c d)", {}, "(matrix.2x2 a |b c d)"},
  });
  load("(matrix.3x3 ¦a b c d e| f g h i)");
  EXPECT_FALSE(ui::allowGenericInsertion(cursors.Val()));
  key("Copy");
  EXPECT_EQ(copied, "(matrix.2x2 a b d e)");
}

// A selection becomes the operand, except with `/`, which replaces it by blanks. The cursor goes
// to the first blank, or to the right edge of the result if there is none.
TEST_F(TreeEdit, Builders) {
  run({
      {"(+ a ¦b c| d)", {"op int"}, "(+ a (int |? ? ? (+ b c)) d)"},
      {"x|", {"op int"}, "(* x (int |? ? ? ?))"},
      {"¦x|", {"op diff"}, "(diff |? : x)"},
      {"¦x|", {"op !"}, "(! x)|"},
      {"|?", {"op /"}, "(/ |? ?)"},
      {"¦x|", {"op /"}, "(/ |? ?)"},
      {"|?", {"root 0"}, "(~ |? ?)"},
      {"¦x|", {"root 2"}, "(~ : x)|"},
      {"¦x|", {"root 3"}, "(~ 3 x)|"},
      {"|?", {"matrix 2x3"}, "(matrix.2x3 |? ? ? ? ? ?)"},
  });
}

TEST_F(TreeEdit, CopyingSelections) {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"(+ a ¦b c| d)", "(+ b c)"},
      {"(* ¦a b| c)", "(* a b)"},
      {"(+ ¦a b|)", "(+ a b)"},
      {"(/ ¦x| y)", "x"},
      {"(sheet ¦a b|)", ""},
      {"(sheet ¦a| b)", "a"},
      {"x|", ""},
  };
  for (const auto& [start, copy] : rows) {
    SCOPED_TRACE(start);
    load(start);
    key("Copy");
    EXPECT_EQ(copied, copy);
  }
}

// The map finds a node's place by its expression, so two blanks sharing one object would share one
// place.
TEST_F(TreeEdit, NewNodesAreFreshObjects) {
  load("(+ x| y)");
  key("BS");
  const ui::ExprP first = cursors.Val().pos.expr;
  load("(+ x| y)");
  key("BS");
  EXPECT_NE(cursors.Val().pos.expr, first);
  // Only the path to the root is new.
  load("(sheet a (+ b| c))");
  // The line `a` is not on the path from the edited term to the root, so it must be carried over
  // as the same object.
  const ui::ExprP lineA = root->children[0];
  key("BS");
  EXPECT_EQ(root->children[0], lineA);
}

TEST_F(TreeEdit, ProgrammingErrors) {
  load("|?");
  ui::Cursors c = cursors.Val();
  EXPECT_PANIC(ui::insertRadicalIntoCursorsRange(1, root, c, data, map), "invalid argument");
  EXPECT_PANIC(ui::insertIntoCursorsRange(root, c, data, nullptr, 0, map), "");
  EXPECT_PANIC(ui::insertNonVaOperatorIntoCursorsRange("+", root, c, data, map), "");
  EXPECT_PANIC(ui::insertNonVaOperatorIntoCursorsRange("nothing", root, c, data, map), "");
  EXPECT_PANIC(ui::insertMatrixIntoCursorsRange(1, 1, root, c, data, map), "");
  // Two terms of a sum can form a smaller sum, but the two operands of a fraction form no
  // expression of their own.
  load("(/ ¦x y|)");
  EXPECT_PANIC(ui::exprFromSelection(root, {0, 1}, nullptr, root), "");
}

}  // namespace
