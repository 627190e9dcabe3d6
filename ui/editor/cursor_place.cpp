#include "ui/editor/cursor_place.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "ui/editor/node_place.h"

namespace ui {

namespace {

double square(double v) {
  return v * v;
}

// How far the point is from the box: from its nearest side when inside it.
double boxDistance(const NodeGeometry& g, double x, double y) {
  const double dl = x - g.lx(), dr = x - g.rx(), dt = y - g.y, db = y - g.hy();
  const bool insideX = dl * dr <= 0, insideY = dt * db <= 0;
  const double h = std::min(square(dl), square(dr)), v = std::min(square(dt), square(db));
  if (insideX && insideY) return std::min(h, v);
  if (insideX) return v;
  if (insideY) return h;
  return h + v;
}

// The nodes under the point from the root down, always taking the nearest
// child (ties to the earliest).
std::vector<ExprP> descend(const ExprP& root, double x, double y, const NodeMap& map) {
  std::vector<ExprP> path;
  std::vector<ExprP> candidates{root};
  for (;;) {
    ExprP best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ExprP& c : candidates) {
      if (!c) continue;
      const NodeGeometry* g = findGeometry(map, c);
      if (!g) continue;
      const double d = boxDistance(*g, x, y);
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    if (!best) return path;
    path.push_back(best);
    candidates = best->children;
  }
}

// The nodes of the path that are terms of a sum, a negated term counting as
// one: the whole path when none is.
std::vector<ExprP> wholeTermsOf(const std::vector<ExprP>& path) {
  std::vector<ExprP> terms;
  for (std::size_t k = 1; k < path.size(); ++k) {
    const ExprP& parent = path[k - 1];
    const bool term = parent->type == ExprType::Sum ||
                      (parent->type == ExprType::Negation && k >= 2 &&
                       path[k - 2]->type == ExprType::Sum);
    if (term) terms.push_back(path[k]);
  }
  return terms.empty() ? path : terms;
}

}  // namespace

Cursor placeCursor(double x, double y, bool wholeTerms, bool outermost, const ExprP& root,
                   const NodeMap& map) {
  std::vector<ExprP> path = descend(root, x, y, map);
  if (!path.empty() && path.front()->type == ExprType::Sheet) path.erase(path.begin());
  if (path.empty()) return Cursor{false, root};
  if (wholeTerms) {
    path = wholeTermsOf(path);
  } else if (outermost) {
    std::reverse(path.begin(), path.end());
  }

  Cursor choice;
  double choiceDistance = 0;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const NodeGeometry& g = geometryOf(map, *it);
    const double m = y < g.y ? y - g.y : y > g.hy() ? y - g.hy() : 0;
    const double dR = square(x - g.rx()) + square(m), dL = square(x - g.lx()) + square(m);
    const bool right = dR < dL;
    const double d = std::min(dR, dL);
    if (!choice.expr) {
      choice = Cursor{right, *it};
      choiceDistance = d;
      continue;
    }
    // A node sharing the edge of the node already chosen loses, so the
    // first node visited at an edge keeps it; a fraction bar is wider than
    // its parts and always competes.
    const bool otherEdge = g.ex(right) != geometryOf(map, choice.expr).ex(right);
    if (d < choiceDistance && ((*it)->type == ExprType::Fraction || otherEdge)) {
      choice = Cursor{right, *it};
      choiceDistance = d;
    }
  }
  return choice;
}

void liftCursors(Cursor& pos, Cursor& anchor, const NodeMap& map) {
  if (pos.expr == anchor.expr) return;
  if (isAncestor(map, pos.expr, anchor.expr)) {
    anchor = Cursor{!pos.type, pos.expr};
    return;
  }
  if (isAncestor(map, anchor.expr, pos.expr)) {
    pos = Cursor{!anchor.type, anchor.expr};
    return;
  }
  for (ExprP a = pos.expr; a; a = parentOf(map, a)) {
    const ExprP pa = parentOf(map, a);
    for (ExprP b = anchor.expr; b; b = parentOf(map, b)) {
      if (parentOf(map, b) != pa) continue;
      const auto lifted = [&](const Cursor& c, const ExprP& to) {
        if (c.expr == to) return c;
        const double oldX = geometryOf(map, c.expr).ex(c.type);
        return Cursor{oldX > geometryOf(map, to).cx(), to};
      };
      pos = lifted(pos, a);
      anchor = lifted(anchor, b);
      return;
    }
  }
}

bool placeCursors(Cursors& c, double x, double y, double pressX, double pressY, bool ctrl,
                  bool shift, const ExprP& root, const NodeMap& map) {
  const bool wholeTerms = ctrl && shift, outermost = shift && !ctrl;
  Cursor pos = placeCursor(x, y, wholeTerms, outermost, root, map);
  Cursor anchor = placeCursor(pressX, pressY, wholeTerms, outermost, root, map);
  liftCursors(pos, anchor, map);
  if (pos == c.pos && anchor == c.anchor) return false;
  c.pos = pos;
  c.anchor = anchor;
  return true;
}

}  // namespace ui
