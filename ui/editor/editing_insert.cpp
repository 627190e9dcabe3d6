/*
 * Puts an expression into the tree in place of the selection or at the cursor. The operator,
 * radical, matrix and infinity actions build an expression and pass it to insertIntoCursorsRange,
 * which picks exprReplaceSelection or exprInsertAt and then sets root and cursors; insertReplace
 * goes to editExpr directly. When a list replaces a blank or a selection in a parent of its own
 * kind, its children are spliced in instead of nested. A refusal leaves root and cursors as they
 * were.
 */
#include "ui/editor/editing_insert.h"

#include "ui/editor/editing_copy.h"
#include "ui/editor/node_place.h"
#include "ui/editor/selection.h"
#include "ui/editor/tree_splice.h"
#include "ui/expr/expr_operators.h"
#include "util/panic.h"

namespace ui {

namespace {

placedEdit replacedByInsert(const ExprP& old, const ExprP& neu, const ExprP& placed, DataMap& data,
                            const NodeMap& map) {
  return placedEdit{editExpr(old, neu, map, data), true, placed};
}

// What receives the cursor when e was put in whole, or its parts spliced.
ExprP lastOf(const ExprP& e, ExprType spliced) {
  // After splicing, e itself is not in the tree, so the cursor needs its last child instead.
  return e->type == spliced ? e->children.back() : e;
}

}  // namespace

placedEdit exprInsertAt(cursorType edge, const ExprP& n, const ExprP& e, const ExprP& root,
                        DataMap& data, const NodeMap& map) {
  (void)root;
  if (!e) util::Panic("");
  const exprPlace at = placeOf(map, n);
  const ExprP& p = at.parent;
  if (isBlank(e) && isBlank(n)) return {};
  if (e->type == ExprType::Sheet) {
    // Lines go only where a line may stand empty.
    const bool lineSlot = !p || (p->type == ExprType::Sheet && !parentOf(map, p));
    if (!isBlank(n) || !lineSlot) return {};
  }
  if (isBlank(n)) {
    if (!p) return replacedByInsert(n, e, lastOf(e, ExprType::Sheet), data, map);
    // In a + blank, inserting b + c on the blank gives a + b + c with the cursor after c.
    if (listKind(p->type) && p->type == e->type)
      return replacedByInsert(p, withRange(p, at.index, at.index, e->children), e->children.back(),
                              data, map);
    return replacedByInsert(n, e, e, data, map);
  }
  const std::vector<ExprP> items = itemsFor(ExprType::Product, e);
  const ExprP placed = lastOf(e, ExprType::Product);
  if (p && p->type == ExprType::Product) {
    // A range whose last is first - 1 is empty, so withRange inserts without replacing. At the
    // right edge of factor 1, i is 2 and the range is 2..1, so the items land between factors 1
    // and 2.
    const int i = edge ? at.index + 1 : at.index;
    return replacedByInsert(p, withRange(p, i, i - 1, items), placed, data, map);
  }
  // Outside a product, n and e become factors of a new one; e comes first when the cursor is at
  // the left edge of n.
  std::vector<ExprP> factors = itemsFor(ExprType::Product, n);
  factors.insert(edge ? factors.end() : factors.begin(), items.begin(), items.end());
  return replacedByInsert(n, nodeOf(ExprType::Product, std::move(factors)), placed, data, map);
}

placedEdit exprReplaceSelection(const ExprP& parent, const std::vector<int>& indexes,
                                const ExprP& selected, const ExprP& e, const ExprP& root,
                                DataMap& data, const NodeMap& map) {
  (void)selected;
  if (!e || indexes.empty()) util::Panic("");
  if (e->type == ExprType::Sheet && parent && parent->type != ExprType::Sheet) return {};
  if (!parent) return replacedByInsert(root, e, lastOf(e, ExprType::Sheet), data, map);
  const int first = indexes.front(), last = indexes.back();
  const auto child = [&](int i) { return parent->children[static_cast<std::size_t>(i)]; };
  if (!variadic(parent->type)) {
    if (indexes.size() != 1) util::Panic("");
    return replacedByInsert(child(first), e, e, data, map);
  }
  if (indexes.size() >= parent->children.size()) util::Panic("");
  const bool matrix = parent->type == ExprType::Matrix;
  const bool severalCells = matrix && indexes.size() >= 2;
  if (e->type == parent->type && (!matrix || severalCells)) {
    if (matrix) {
      const int w = selectedWidth(parent, indexes);
      if (w == 0) util::Panic("");
      // With a row size of 3, cells 1, 2, 4, 5 have width 5 % 3 - 1 % 3 + 1 = 2, so e must be two
      // columns wide with four cells, which then go to 1, 2, 4, 5 in that order.
      if (e->rowSize != w || e->children.size() != indexes.size()) return {};
      std::vector<ExprP> cells = parent->children;
      for (std::size_t k = 0; k < indexes.size(); ++k)
        cells[static_cast<std::size_t>(indexes[k])] = e->children[k];
      return replacedByInsert(parent, ExprMatrix(parent->rowSize, std::move(cells)),
                              e->children.back(), data, map);
    }
    return replacedByInsert(parent, withRange(parent, first, last, e->children), e->children.back(),
                            data, map);
  }
  // Several cells take nothing but a matrix of their shape; one expression cannot fill them
  // without changing the number of cells.
  if (severalCells) return {};
  if (indexes.size() > 1)
    return replacedByInsert(parent, withRange(parent, first, last, {e}), e, data, map);
  return replacedByInsert(child(first), e, e, data, map);
}

bool insertIntoCursorsRange(ExprP& root, Cursors& c, DataMap& data, const ExprP& e, int mode,
                            const NodeMap& map) {
  const Selection& s = c.selection;
  const placedEdit r = hasSelection(c)
                           ? exprReplaceSelection(s.parent, s.indexes, s.selected, e, root, data, map)
                           : exprInsertAt(c.pos.type, c.pos.expr, e, root, data, map);
  if (!r) return false;
  root = r.root;
  c = CollapsedCursors(Cursor{true, r.placed});
  // The search covers e and not the new root, so a blank elsewhere in the tree is not picked. If
  // none is found, the cursor stays after what was placed.
  ExprP blank;
  if (mode == kCursorOnFirstBlank) blank = FindInExpr(e, isBlank);
  if (mode == kCursorOnOnlyBlank) blank = FindExactlyOneInExpr(e, isBlank);
  if (blank) c = CollapsedCursors(Cursor{false, blank});
  return true;
}

bool insertReplace(const ExprP& old, const ExprP& neu, ExprP& root, Cursors& c, DataMap& data,
                   const NodeMap& map) {
  if (neu->type == ExprType::Sheet) return false;
  root = editExpr(old, neu, map, data);
  c = CollapsedCursors(Cursor{true, neu});
  return true;
}

bool insertNonVaOperatorIntoCursorsRange(const std::string& name, ExprP& root, Cursors& c,
                                         DataMap& data, const NodeMap& map) {
  const auto it = operatorTable().find(name);
  if (it == operatorTable().end() || it->second.arity <= 0) util::Panic("");
  const operatorRow& op = it->second;
  std::vector<ExprP> operands;
  for (int k = 0; k < op.arity; ++k) operands.push_back(ExprBlank());
  // Read before the insertion, which replaces the selection by e. A unary operator wraps it, and a
  // big operator or derivative takes it as its last operand; with other operators it is not
  // carried over.
  if (const ExprP selected = getSelectedExpr(root, c)) {
    if (op.arity == 1) {
      operands[0] = selected;
    } else if (op.exprType == ExprType::BigOperator || op.exprType == ExprType::Derivative) {
      operands.back() = selected;
    }
  }
  // Slot 1 of a derivative is optional and starts as null, the same state in which deleteBlankSlot
  // leaves it.
  if (op.exprType == ExprType::Derivative) operands[1] = nullptr;
  const ExprP e = makeExpr(op.exprType, op.exprContent, 0, std::move(operands));
  return insertIntoCursorsRange(root, c, data, e, kCursorOnFirstBlank, map);
}

bool insertRadicalIntoCursorsRange(int order, ExprP& root, Cursors& c, DataMap& data,
                                   const NodeMap& map) {
  if (order == 1) util::Panic("invalid argument");
  ExprP index;
  if (order <= 0) {
    index = ExprBlank();
  } else if (order != 2) {
    index = Expr0(ExprType::Number, std::to_string(order));
  }
  ExprP radicand = getSelectedExpr(root, c);
  // With order 3 and a selection free of blanks, e has no blank, so the cursor ends after the
  // radical.
  if (!radicand) radicand = ExprBlank();
  const ExprP e = Expr2(ExprType::Radical, std::move(index), std::move(radicand));
  return insertIntoCursorsRange(root, c, data, e, kCursorOnFirstBlank, map);
}

bool insertMatrixIntoCursorsRange(int rows, int columns, ExprP& root, Cursors& c, DataMap& data,
                                  const NodeMap& map) {
  if (rows <= 0 || columns <= 0 || rows * columns <= 1) util::Panic("");
  std::vector<ExprP> cells;
  // For 2 rows and 3 columns, six blanks go in with a row size of 3; a selection is not taken into
  // a cell.
  for (int k = 0; k < rows * columns; ++k) cells.push_back(ExprBlank());
  return insertIntoCursorsRange(root, c, data, ExprMatrix(columns, std::move(cells)),
                                kCursorOnFirstBlank, map);
}

bool insertInfinityIntoCursorsRange(ExprP& root, Cursors& c, DataMap& data, const NodeMap& map) {
  return insertIntoCursorsRange(root, c, data, Expr0(ExprType::Infinity, {}), kCursorAfterPlaced,
                                map);
}

}  // namespace ui
