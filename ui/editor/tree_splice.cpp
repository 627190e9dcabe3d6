/*
 * Builds edited copies of a node: each function copies or gathers child pointers and hands them to
 * makeExpr, so the original stays as it was and unchanged children are shared.
 */
#include "ui/editor/tree_splice.h"

namespace ui {

ExprP withChild(const ExprP& p, int i, ExprP child) {
  std::vector<ExprP> children = p->children;
  children[static_cast<std::size_t>(i)] = std::move(child);
  return makeExpr(p->type, p->content, p->rowSize, std::move(children));
}

ExprP withRange(const ExprP& p, int first, int last, const std::vector<ExprP>& items) {
  std::vector<ExprP> children;
  children.reserve(p->children.size() + items.size());
  children.insert(children.end(), p->children.begin(), p->children.begin() + first);
  children.insert(children.end(), items.begin(), items.end());
  // last is inclusive, hence the + 1: with five children, first 1 and last 2 keep children 0, 3
  // and 4.
  children.insert(children.end(), p->children.begin() + last + 1, p->children.end());
  return makeExpr(p->type, p->content, p->rowSize, std::move(children));
}

std::vector<ExprP> itemsFor(ExprType kind, const ExprP& e) {
  if (e->type == kind) return e->children;
  return {e};
}

ExprP nodeOf(ExprType kind, std::vector<ExprP> items) {
  return makeExpr(kind, {}, 0, std::move(items));
}

bool listKind(ExprType t) {
  return t == ExprType::Sheet || t == ExprType::Sum || t == ExprType::Product ||
         t == ExprType::List;
}

}  // namespace ui
