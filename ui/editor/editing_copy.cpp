/*
 * Turns a selection, given as a parent and child indexes, into one expression, handing back an
 * existing node where one covers the selection and otherwise building a node over the shared
 * children, with getSelectedExpr refusing a sheet.
 */
#include "ui/editor/editing_copy.h"

#include "ui/editor/tree_splice.h"
#include "util/panic.h"

namespace ui {

// With rowSize 4, indexes 1, 2, 5, 6 give 6 % 4 - 1 % 4 + 1 = 2 columns, and the 4 cells fill
// whole rows; 2, 3, 4 give -1 and so 0.
int selectedWidth(const ExprP& matrix, const std::vector<int>& indexes) {
  const int rs = matrix->rowSize;
  if (rs <= 0 || indexes.empty()) return 0;
  const int w = indexes.back() % rs - indexes.front() % rs + 1;
  if (w < 1 || static_cast<int>(indexes.size()) % w != 0) return 0;
  return w;
}

ExprP exprFromSelection(const ExprP& parent, const std::vector<int>& indexes,
                        const ExprP& selected, const ExprP& root) {
  (void)selected;
  if (indexes.empty()) return nullptr;
  if (!parent) return root;
  if (indexes.size() == 1) return parent->children[static_cast<std::size_t>(indexes.front())];
  if (variadic(parent->type) && indexes.size() == parent->children.size()) return parent;
  std::vector<ExprP> items;
  items.reserve(indexes.size());
  for (int i : indexes) items.push_back(parent->children[static_cast<std::size_t>(i)]);
  if (listKind(parent->type))
    return makeExpr(parent->type, parent->content, 0, std::move(items));
  if (parent->type == ExprType::Matrix) {
    const int w = selectedWidth(parent, indexes);
    if (w > 0) return ExprMatrix(w, std::move(items));
  }
  util::Panic("");
}

ExprP getSelectedExpr(const ExprP& root, const Cursors& c) {
  const Selection& s = c.selection;
  ExprP e = exprFromSelection(s.parent, s.indexes, s.selected, root);
  if (e && e->type == ExprType::Sheet) return nullptr;
  return e;
}

}  // namespace ui
