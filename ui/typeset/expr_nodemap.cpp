/*
 * Records where each editor node is drawn by walking the laid-out display tree, then uses the
 * parent links found there to replace a node by copying its ancestors up to the root. An edit
 * reads the map of the tree before the edit, so the root it returns needs a layout and a new map
 * before the next edit.
 */
#include "ui/typeset/expr_nodemap.h"

#include <vector>

#include "util/panic.h"

namespace ui {

double NodeGeometry::Cx() const {
  const ExprP& parent = node->exprInfo.parentExpr;
  return parent && parent->type == ExprType::Sheet ? lx() : cx();
}

void genNodeMap(const NodeP& node, double x, double y, NodeMap& map) {
  const double nx = x + node->left, ny = y + node->top;
  if (node->exprInfo.expr) map.insert_or_assign(node->exprInfo.expr, NodeGeometry{node, nx, ny});
  for (const NodeP& child : node->children) {
    if (child) genNodeMap(child, nx, ny, map);
  }
}

NodeMap GenNodeMap(const NodeP& root) {
  NodeMap map;
  genNodeMap(root, 0, 0, map);
  return map;
}

void shrinkDataMap(const NodeMap& map, DataMap& data) {
  // Collected first, so that data is not changed while it is being walked.
  std::vector<ExprP> gone;
  data.ForEach([&](const ExprP& key, const ExprDataP&) {
    if (!map.contains(key)) gone.push_back(key);
    return true;
  });
  if (!gone.empty()) data = data.DeletedAll(gone);
}

ExprP editExpr(const ExprP& old, const ExprP& neu, const NodeMap& map, DataMap& data) {
  shrinkDataMap(map, data);
  updateDataMap(old, neu, data);
  ExprP current = old, replacement = neu;
  for (;;) {
    const auto it = map.find(current);
    if (it == map.end()) util::Panic("invalid argument");
    const nodeExprInfo& info = it->second.node->exprInfo;
    // No parent means that current is the old root, so replacement is the whole new tree.
    if (!info.parentExpr) return replacement;
    const ExprP& parent = info.parentExpr;
    if (info.childIndex < 0 || static_cast<std::size_t>(info.childIndex) >= parent->children.size())
      util::Panic("invalid argument");
    // Copies only the child pointers: the siblings stay shared.
    std::vector<ExprP> children = parent->children;
    children[static_cast<std::size_t>(info.childIndex)] = replacement;
    ExprP copy = makeExpr(parent->type, parent->content, parent->rowSize, std::move(children));
    updateDataMap(parent, copy, data);
    replacement = std::move(copy);
    current = parent;
  }
}

}  // namespace ui
