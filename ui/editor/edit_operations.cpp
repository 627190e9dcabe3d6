/*
 * Wraps the editing routines in labelled steps for the undo stacks. edit opens a frame with do2,
 * runs the routine on the frame's copies of root, cursors and data map, and commits only when it
 * returns true, so an operation that finds nothing to do commits nothing. Delete has three
 * outcomes and ChangeUnit works on the data map alone, so these two handle their frames
 * themselves.
 */
#include "ui/editor/edit_operations.h"

#include "ui/editor/editing_copy.h"
#include "ui/editor/editing_delete.h"
#include "ui/editor/editing_insert.h"
#include "ui/editor/editing_lines.h"
#include "ui/editor/editing_transform.h"
#include "util/panic.h"

namespace ui {

namespace {

// Runs routine(root, cursors, data) on the copies of a frame and commits
// when it reports a change.
template <class Routine>
void edit(const char* label, const undoTagP& tag, const editorStates& s, Routine routine) {
  editFrame f = do2(label, tag, s);
  if (routine(f.root(), f.cursors(), f.dataMap())) f.commit();
}

template <class Routine>
void edit(const char* label, const editorStates& s, Routine routine) {
  edit(label, nullptr, s, routine);
}

}  // namespace

void InsertInput(const ExprP& e, const editorStates& s, const NodeMap& map) {
  // Checked before a frame is opened, so a null tree never reaches the routine.
  if (!e) util::Panic("");
  edit("入力", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    // The placement mode sets this apart from Paste, which calls the same routine with
    // kCursorAfterPlaced.
    return insertIntoCursorsRange(r, c, d, e, kCursorOnOnlyBlank, map);
  });
}

void InsertOperator(const std::string& name, const editorStates& s, const NodeMap& map) {
  edit("演算子", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    return insertNonVaOperatorIntoCursorsRange(name, r, c, d, map);
  });
}

void InsertMatrix(int rows, int columns, const editorStates& s, const NodeMap& map) {
  edit("行列", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    return insertMatrixIntoCursorsRange(rows, columns, r, c, d, map);
  });
}

void InsertRadical(int order, const editorStates& s, const NodeMap& map) {
  edit("ルート", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    return insertRadicalIntoCursorsRange(order, r, c, d, map);
  });
}

void InsertInfinity(const editorStates& s, const NodeMap& map) {
  edit("無限大", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    return insertInfinityIntoCursorsRange(r, c, d, map);
  });
}

void Delete(bool backward, const editorStates& s, const NodeMap& map) {
  editFrame f = do2("削除", nullptr, s);
  // A plain bool could not tell these results apart: an edit commits the whole frame, a mere
  // cursor move goes through commitCursorsOnly, and any other result commits nothing.
  switch (deleteCursorsRange(f.root(), f.cursors(), backward, f.dataMap(), map)) {
    case kDeleteEdited: f.commit(); break;
    case kDeleteMovedOnly: f.commitCursorsOnly(); break;
    default: break;
  }
}

void NewLine(bool below, const editorStates& s, const NodeMap& map) {
  edit("新しい行", s,
       [&](ExprP& r, Cursors& c, DataMap& d) { return newLine(below, r, c, d, map); });
}

void MoveLines(bool down, const editorStates& s, const NodeMap& map) {
  // The flag is negated on the way: moveLines gets true for moving up.
  edit("行の移動", s,
       [&](ExprP& r, Cursors& c, DataMap& d) { return moveLines(!down, r, c, d, map); });
}

ExprP Cut(const editorStates& s, const NodeMap& map) {
  ExprP cut;
  edit("切り取り", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    const Selection& sel = c.selection;
    // The expression is taken before deleteSelection runs, because sel refers into the cursors
    // copy and r is the tree about to be edited; afterwards they need not describe what was cut.
    // It is returned even when the deletion reports no change and nothing is committed.
    cut = exprFromSelection(sel.parent, sel.indexes, sel.selected, r);
    return deleteSelection(r, c, true, d, map);
  });
  return cut;
}

void Paste(const ExprP& e, const editorStates& s, const NodeMap& map) {
  if (!e) util::Panic("");
  edit("貼り付け", s, [&](ExprP& r, Cursors& c, DataMap& d) {
    return insertIntoCursorsRange(r, c, d, e, kCursorAfterPlaced, map);
  });
}

void EditQty(const ExprP& old, const ExprP& neu, const undoTagP& tag, const editorStates& s,
             const NodeMap& map) {
  // The one operation here that hands on a caller's tag; the others pass null.
  edit("数値の調整", tag, s,
       [&](ExprP& r, Cursors& c, DataMap& d) { return insertReplace(old, neu, r, c, d, map); });
}

void ChangeUnit(const ExprP& e, const ng::UnitMap& unit, const ExprP& root, const Cursors& cursors,
                const qt::State<DataMap>& dataMap, const qt::State<editorUndoStacks>& undo) {
  // Root and cursors are only handed to the frame; the unit goes into its copy of the data map.
  // The commit has no condition, so setting the same unit again commits too.
  dataFrame f = do3("単位変換", nullptr, root, cursors, dataMap, undo);
  setUnit(e, unit, f.dataMap());
  f.commit();
}

void Comma(const editorStates& s, const NodeMap& map) {
  edit("コンマ", s, [&](ExprP& r, Cursors& c, DataMap& d) { return comma(r, c, d, map); });
}

void Plus(const editorStates& s, const NodeMap& map) {
  edit("プラス", s, [&](ExprP& r, Cursors& c, DataMap& d) { return plus(r, c, d, map); });
}

void Minus(const editorStates& s, const NodeMap& map) {
  edit("マイナス", s, [&](ExprP& r, Cursors& c, DataMap& d) { return minus(r, c, d, map); });
}

void DivideBy(const editorStates& s, const NodeMap& map) {
  // DivideBy and Divide share label and routine and differ only in this first flag.
  edit("割り算", s, [&](ExprP& r, Cursors& c, DataMap& d) { return divide(true, r, c, d, map); });
}

void Divide(const editorStates& s, const NodeMap& map) {
  edit("割り算", s, [&](ExprP& r, Cursors& c, DataMap& d) { return divide(false, r, c, d, map); });
}

void Equal(const editorStates& s, const NodeMap& map) {
  edit("イコール", s,
       [&](ExprP& r, Cursors& c, DataMap& d) { return relation("=", r, c, d, map); });
}

void Subscript(const editorStates& s, const NodeMap& map) {
  edit("添字", s, [&](ExprP& r, Cursors& c, DataMap& d) { return subscript(r, c, d, map); });
}

void Superscript(const editorStates& s, const NodeMap& map) {
  edit("上付き添字", s,
       [&](ExprP& r, Cursors& c, DataMap& d) { return superscript(r, c, d, map); });
}

void Subst(const editorStates& s, const NodeMap& map) {
  edit("代入", s, [&](ExprP& r, Cursors& c, DataMap& d) { return subst(r, c, d, map); });
}

void BinProd(const std::string& name, bool alt, const editorStates& s, const NodeMap& map) {
  // name is passed on unchecked, so what happens with an unknown operator is decided in binProd;
  // the label is the same for each name.
  edit("二項演算子", s,
       [&](ExprP& r, Cursors& c, DataMap& d) { return binProd(name, alt, r, c, d, map); });
}

}  // namespace ui
