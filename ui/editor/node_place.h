#pragma once
// Where an editor node stands in the laid-out tree on screen. Editor nodes
// have no parent links; the node map of the current layout is the only way
// from a node to its parent, so every lookup here climbs through it and
// nothing walks the whole tree.

#include "ui/expr/expr.h"
#include "ui/typeset/expr_nodemap.h"

namespace ui {

// The node's geometry; a node that is not drawn is a programming error
// ("invalid argument"), as for editExpr.
const NodeGeometry& geometryOf(const NodeMap& map, const ExprP& e);
// The same, or null for a node that is not drawn.
const NodeGeometry* findGeometry(const NodeMap& map, const ExprP& e);

// The parent (null for the root) and the index among its children (-1 for
// the root).
struct exprPlace {
  ExprP parent;
  int index = -1;
};
exprPlace placeOf(const NodeMap& map, const ExprP& e);
inline ExprP parentOf(const NodeMap& map, const ExprP& e) {
  return placeOf(map, e).parent;
}

// Whether a is a strict ancestor of d.
bool isAncestor(const NodeMap& map, const ExprP& a, const ExprP& d);

inline bool isBlank(const ExprP& e) {
  return e && e->type == ExprType::Blank;
}
inline bool isKind(const ExprP& e, ExprType t) {
  return e && e->type == t;
}

}  // namespace ui
