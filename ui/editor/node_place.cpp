/*
 * Finds a node's place by reading the parent and child index kept in the display node that its
 * geometry points to; climbing repeats that lookup until the root's null parent.
 */
#include "ui/editor/node_place.h"

#include "util/panic.h"

namespace ui {

const NodeGeometry* findGeometry(const NodeMap& map, const ExprP& e) {
  const auto it = map.find(e);
  return it == map.end() ? nullptr : &it->second;
}

const NodeGeometry& geometryOf(const NodeMap& map, const ExprP& e) {
  const NodeGeometry* g = findGeometry(map, e);
  if (!g) util::Panic("invalid argument");
  return *g;
}

exprPlace placeOf(const NodeMap& map, const ExprP& e) {
  const nodeExprInfo& info = geometryOf(map, e).node->exprInfo;
  if (!info.parentExpr) return {};
  return {info.parentExpr, info.childIndex};
}

bool isAncestor(const NodeMap& map, const ExprP& a, const ExprP& d) {
  // Panics if d or a node on the way up is missing from the map.
  for (ExprP p = parentOf(map, d); p; p = parentOf(map, p)) {
    if (p == a) return true;
  }
  return false;
}

}  // namespace ui
