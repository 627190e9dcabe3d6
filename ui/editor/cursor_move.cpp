/*
 * Turns arrow keys and Tab into new cursor positions, using the tree and the laid-out positions in
 * the node map. moveCursors settles Shift and an existing selection, then moveCursor picks the
 * horizontal or vertical walk. Both walks choose their target through findNearbyExpr, the vertical
 * one after insideVerticalStructure has said which slots are stacked. Tab takes its own path and
 * goes by the order of the children, not by geometry.
 */
#include "ui/editor/cursor_move.h"

#include <limits>

#include "ui/editor/node_place.h"
#include "ui/typeset/typesetting3.h"
#include "util/panic.h"

namespace ui {

namespace {

bool stacksVertically(const ExprP& e) {
  return isKind(e, ExprType::Sheet) || isKind(e, ExprType::Fraction) ||
         isKind(e, ExprType::Matrix);
}

// Squared distance is enough, because the results are only compared with each other.
double distanceTo(const NodeGeometry& g, double px, double py) {
  const double dx = g.Cx() - px, dy = g.cy() - py;
  return dx * dx + dy * dy;
}

// Null slots stay in the list, so each index is the real slot number that the matrix and stacking
// rules rely on.
std::vector<indexedExpr> childrenOf(const ExprP& e) {
  std::vector<indexedExpr> out;
  out.reserve(e->children.size());
  for (std::size_t i = 0; i < e->children.size(); ++i) {
    out.push_back({static_cast<int>(i), e->children[i]});
  }
  return out;
}

bool hasChild(const ExprP& e) {
  for (const ExprP& c : e->children) {
    if (c) return true;
  }
  return false;
}

// Left or Right: the step along one level, entering the node from the edge
// the cursor stands on or leaving it towards the next sibling.
bool moveHorizontally(Cursor& pos, bool right, bool sameLevel, const NodeMap& map) {
  const ExprP n = pos.expr;
  const NodeGeometry& g = geometryOf(map, n);
  // A blank is a point: it is left in the direction of the move at once.
  const bool atRight = isBlank(n) ? right : pos.type;
  if (atRight != right) {
    if (sameLevel) {
      pos = Cursor{right, n};
      return true;
    }
    // Entering passes no current node, so the direction filter is off and the child nearest to the
    // edge the cursor stands on wins. Going right from a node's left edge lands on the left edge
    // of that child; a node without children is crossed to its own right edge.
    const ExprP child = hasChild(n) ? findNearbyExpr(childrenOf(n), right ? g.lx() : g.rx(), g.cy(),
                                                     nullptr, right ? kMoveRight : kMoveLeft,
                                                     nullptr, 0, map)
                                    : nullptr;
    pos = child ? Cursor{!right, child} : Cursor{right, n};
    return true;
  }
  const exprPlace at = placeOf(map, n);
  // A direct child of a sheet has no horizontal neighbour to go to: the move ends here and reports
  // no change.
  if (!at.parent || at.parent->type == ExprType::Sheet) return false;
  const ExprP sibling = findNearbyExpr(childrenOf(at.parent), g.Cx(), g.cy(), n,
                                       right ? kMoveRight : kMoveLeft, at.parent, at.index, map);
  if (sibling) {
    pos = Cursor{!right, sibling};
    return true;
  }
  if (sameLevel) return false;
  pos = Cursor{right, at.parent};
  return true;
}

// Up or Down: climbs until a vertical arrangement offers a slot that way.
bool moveVertically(Cursor& pos, int direction, bool sameLevel, const NodeMap& map) {
  ExprP n = pos.expr;
  exprPlace at = placeOf(map, n);
  const NodeGeometry* g = &geometryOf(map, n);
  double px = g->Cx(), py = g->cy();
  ExprP target;
  // Each pass looks at one level and then climbs. The point is taken again from the climbed node,
  // because node, index and parent must describe the same level. The root has no parent and ends
  // the search.
  for (;;) {
    if (!at.parent) return false;
    if (insideVerticalStructure(at.index, at.parent, map)) {
      std::vector<indexedExpr> candidates;
      if (stacksVertically(at.parent)) {
        candidates = childrenOf(at.parent);
      } else {
        for (std::size_t j = 0; j < at.parent->children.size(); ++j) {
          if (insideVerticalStructure(static_cast<int>(j), at.parent, map))
            candidates.push_back({static_cast<int>(j), at.parent->children[j]});
        }
      }
      target = findNearbyExpr(candidates, px, py, n, direction, at.parent, at.index, map);
      if (target) break;
    }
    if (sameLevel) return false;
    n = at.parent;
    at = placeOf(map, n);
    g = &geometryOf(map, n);
    px = g->Cx();
    py = g->cy();
  }
  // A target that is itself a stack is entered at once, at its child nearest to (px, py); with
  // sameLevel the cursor stays on the stack as a whole.
  if (!sameLevel && stacksVertically(target)) {
    if (ExprP inner = findNearmostVerticalDescendentExpr(target, px, py, map)) target = inner;
  }
  pos = Cursor{pos.type, target};
  return true;
}

}  // namespace

bool moveCursor(Cursor& pos, int direction, bool sameLevel, const NodeMap& map) {
  switch (direction) {
    case kMoveLeft:
    case kMoveRight:
      return moveHorizontally(pos, direction == kMoveRight, sameLevel, map);
    case kMoveUp:
    case kMoveDown:
      return moveVertically(pos, direction, sameLevel, map);
    default:
      util::Panic("");
  }
}

bool moveCursors(Cursors& c, int direction, bool ctrl, bool shift, const NodeMap& map) {
  if (shift) return moveCursor(c.pos, direction, true, map);
  // Up and Down are not caught here: with a selection they move on from pos, and anchor then joins
  // it.
  if (c.pos != c.anchor && (direction == kMoveLeft || direction == kMoveRight)) {
    // A selection collapses to its end on the side of the key.
    if (c.pos.type == (direction == kMoveRight)) {
      c.anchor = c.pos;
    } else {
      c.pos = c.anchor;
    }
    return true;
  }
  if (!moveCursor(c.pos, direction, ctrl, map)) return false;
  c.anchor = c.pos;
  return true;
}

bool insideVerticalStructure(int i, const ExprP& p, const NodeMap& map) {
  // A lone script has nothing above or below it, so a slot of Scripts or Function counts as
  // stacked only when its partner exists and is not null.
  const auto present = [&](int j) {
    return j >= 0 && static_cast<std::size_t>(j) < p->children.size() &&
           p->children[static_cast<std::size_t>(j)] != nullptr;
  };
  switch (p->type) {
    case ExprType::Sheet:
    case ExprType::Fraction:
    case ExprType::Matrix:
      return true;
    case ExprType::Scripts:
      return (i == 1 && present(2)) || (i == 2 && present(1));
    case ExprType::Function:
      return p->children.size() == 3 && ((i == 0 && present(1)) || (i == 1 && present(0)));
    case ExprType::BigOperator:
      return (p->content == "∑" || p->content == "∏" || p->content == "∫") && (i == 0 || i == 1);
    case ExprType::Derivative: {
      const ExprP parent = parentOf(map, p);
      return isCompactDiff(*p, parent.get());
    }
    default:
      return false;
  }
}

ExprP findNearbyExpr(const std::vector<indexedExpr>& candidates, double px, double py,
                     const ExprP& current, int direction, const ExprP& parent, int i,
                     const NodeMap& map) {
  const NodeGeometry* cg = current ? &geometryOf(map, current) : nullptr;
  const bool matrix = current && isKind(parent, ExprType::Matrix) && parent->rowSize > 0;
  ExprP best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const indexedExpr& k : candidates) {
    if (!k.expr) continue;
    const NodeGeometry& g = geometryOf(map, k.expr);
    if (cg) {
      const bool vertical = direction == kMoveUp || direction == kMoveDown;
      if (matrix) {
        const int rs = parent->rowSize;
        // With rowSize 3 and i = 4, Up and Down keep column 1 (indexes 1, 4, 7), Left and Right
        // keep row 1 (3, 4, 5); index 4 itself then fails the strict test below. matrix is false
        // for a rowSize of 0, which keeps the division defined.
        if (vertical ? k.index % rs != i % rs : k.index / rs != i / rs) continue;
      }
      bool beyond = false;
      switch (direction) {
        case kMoveLeft: beyond = g.Cx() < cg->Cx(); break;
        case kMoveRight: beyond = g.Cx() > cg->Cx(); break;
        case kMoveUp: beyond = g.cy() < cg->cy(); break;
        case kMoveDown: beyond = g.cy() > cg->cy(); break;
        default: break;
      }
      if (!beyond) continue;
    }
    const double d = distanceTo(g, px, py);
    if (d < bestDistance) {
      bestDistance = d;
      best = k.expr;
    }
  }
  return best;
}

ExprP findNearmostVerticalDescendentExpr(const ExprP& e, double px, double py,
                                         const NodeMap& map) {
  if (!stacksVertically(e)) return nullptr;
  ExprP best;
  double bestDistance = std::numeric_limits<double>::infinity();
  ExprP level = e;
  for (;;) {
    ExprP sole;
    int present = 0;
    for (const ExprP& c : level->children) {
      if (!c) continue;
      ++present;
      sole = c;
      const double d = distanceTo(geometryOf(map, c), px, py);
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    if (present != 1 || !stacksVertically(sole)) return best;
    level = sole;
  }
}

bool gotoNextBlank(Cursors& c, bool forward, const NodeMap& map) {
  const ExprP p = parentOf(map, c.pos.expr);
  if (!p) return false;
  // A copy, so the swap and the erase leave the tree alone. For an integral with slots 0 to 3 the
  // visiting order becomes 0, 1, 3, 2.
  std::vector<ExprP> order = p->children;
  if (p->type == ExprType::BigOperator && p->content == "∫" && order.size() >= 2)
    std::swap(order[order.size() - 1], order[order.size() - 2]);
  std::erase(order, nullptr);
  const int n = static_cast<int>(order.size());
  int b = 0;
  while (b < n && order[static_cast<std::size_t>(b)] != c.pos.expr) ++b;
  int found = -1, first = -1, last = -1;
  for (int k = 0; k < n; ++k) {
    if (!isBlank(order[static_cast<std::size_t>(k)])) continue;
    if (first < 0) first = k;
    last = k;
    // Forward keeps the first blank past b, backward overwrites until the last one before b. With
    // blanks at 0 and 3 and b = 3, forward finds none and wraps to 0, while backward finds 0
    // directly.
    if (forward && k > b && found < 0) found = k;
    if (!forward && k < b) found = k;
  }
  if (first < 0) return false;
  if (found < 0) found = forward ? first : last;
  c.pos = c.anchor = Cursor{false, order[static_cast<std::size_t>(found)]};
  return true;
}

}  // namespace ui
