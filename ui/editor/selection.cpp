/*
 * Turns two cursors into a list of child indexes of their common parent, or into one whole node.
 * The cursors' edges and heights span a box, and children whose centres lie in it are collected;
 * when enough are collected, the parent itself is selected instead. SelectedCursors sends cursors
 * at the outer edges through the same path, and the predicates read only the resulting parent and
 * indexes.
 */
#include "ui/editor/selection.h"

#include <algorithm>

#include "ui/editor/node_place.h"
#include "util/panic.h"

namespace ui {

namespace {

// The whole node as the selection, its parent's view of it. The root's
// index is 0 (a null parent with one index is the root).
Selection wholeNode(const ExprP& node, const NodeMap& map) {
  const exprPlace at = placeOf(map, node);
  return Selection{at.parent, {at.parent ? at.index : 0}, node};
}

}  // namespace

Selection deriveSelection(const Cursor& pos, const Cursor& anchor, const NodeMap& map) {
  if (pos.expr == anchor.expr) {
    // Two different edges of one node enclose it; the same edge twice encloses nothing.
    if (pos.type == anchor.type) return {};
    return wholeNode(pos.expr, map);
  }
  const ExprP parent = parentOf(map, pos.expr);
  if (!parent || parent != parentOf(map, anchor.expr)) util::Panic("");

  const NodeGeometry& p = geometryOf(map, pos.expr);
  const NodeGeometry& a = geometryOf(map, anchor.expr);
  const double xmin = std::min(p.ex(pos.type), a.ex(anchor.type));
  const double xmax = std::max(p.ex(pos.type), a.ex(anchor.type));
  const double ymin = std::min({p.y, p.hy(), a.y, a.hy()});
  const double ymax = std::max({p.y, p.hy(), a.y, a.hy()});
  const bool sheet = parent->type == ExprType::Sheet;

  std::vector<int> collected;
  for (std::size_t i = 0; i < parent->children.size(); ++i) {
    const ExprP& c = parent->children[i];
    if (!c) continue;
    const NodeGeometry& g = geometryOf(map, c);
    if (g.cy() < ymin || g.cy() > ymax) continue;
    // In a sheet x does not count: a line between the cursors is taken wherever its centre lies
    // horizontally.
    if (!sheet && (g.cx() < xmin || g.cx() > xmax)) continue;
    collected.push_back(static_cast<int>(i));
  }
  // A variadic node has no absent children.
  const bool promote = variadic(parent->type) ? collected.size() == parent->children.size()
                                              : collected.size() >= 2;
  // Three of four children of a variadic parent stay three indexes, while all four become the
  // parent; under another kind of parent two are enough.
  if (promote) return wholeNode(parent, map);
  if (collected.empty()) return {};
  return Selection{parent, std::move(collected), nullptr};
}

Cursors SelectedCursors(const ExprP& root, const NodeMap& map) {
  Cursors c;
  if (root->type == ExprType::Sheet) {
    if (root->children.empty()) util::Panic("");
    c.pos = Cursor{true, root->children.back()};
    c.anchor = Cursor{false, root->children.front()};
  } else {
    c.pos = Cursor{true, root};
    c.anchor = Cursor{false, root};
  }
  c.selection = deriveSelection(c.pos, c.anchor, map);
  return c;
}

bool hasSelection(const Cursors& c) {
  return !c.selection.indexes.empty();
}

bool allSelected(const Cursors& c) {
  // A selection without a parent is the root itself, as wholeNode builds it.
  return hasSelection(c) && !c.selection.parent;
}

bool allowGenericInsertion(const Cursors& c) {
  const Selection& s = c.selection;
  return !(s.parent && s.parent->type == ExprType::Matrix && s.indexes.size() >= 2);
}

}  // namespace ui
