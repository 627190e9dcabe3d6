// Rules that turn on exact coordinates, on hand-built node maps: ties,
// "strictly beyond", shared edges, and the search into stacked children.

#include <gtest/gtest.h>

#include <memory>

#include "ui/editor/cursor_move.h"
#include "ui/editor/cursor_place.h"

namespace {

using ui::ExprP;
using ui::ExprType;

ExprP symbolLeaf(const char* s) {
  return ui::Expr0(ExprType::Symbol, s);
}

// Records the node's box (top-left x, y, width, height, baseline from the
// top) under its parent.
void put(ui::NodeMap& m, const ExprP& e, const ExprP& parent, int index, double x, double y,
         double w, double h, double baseline) {
  auto n = std::make_shared<ui::Node>();
  n->width = w;
  n->height = h;
  n->baseline = baseline;
  n->exprInfo = {e, parent, parent ? index : -1};
  m[e] = ui::NodeGeometry{n, x, y};
}

TEST(GeometryRules, NearestSiblingTiesGoToTheEarliestAndMustLieBeyond) {
  const ExprP a = symbolLeaf("a"), b = symbolLeaf("b"), c = symbolLeaf("c");
  const ExprP p = ui::ExprN(ExprType::Sum, a, b, c);
  ui::NodeMap m;
  put(m, p, nullptr, 0, 0, 0, 100, 20, 15);
  put(m, a, p, 0, 0, 0, 20, 20, 15);    // centre 10
  put(m, b, p, 1, 40, 0, 20, 20, 15);   // centre 50
  put(m, c, p, 2, 60, 10, 20, 20, 5);   // centre 70, the same baseline 15
  const std::vector<ui::indexedExpr> all = {{0, a}, {1, b}, {2, c}};
  // From x 60, b and c are equally far: b, the earlier.
  EXPECT_EQ(ui::findNearbyExpr(all, 60, 15, nullptr, ui::kMoveRight, nullptr, 0, m), b);
  // Beyond a towards the right; with b's own x nothing lies beyond c.
  EXPECT_EQ(ui::findNearbyExpr(all, 10, 15, a, ui::kMoveRight, p, 0, m), b);
  EXPECT_EQ(ui::findNearbyExpr(all, 70, 15, c, ui::kMoveRight, p, 2, m), nullptr);
  // Up and Down need a baseline strictly above or below: none here.
  EXPECT_EQ(ui::findNearbyExpr(all, 10, 15, a, ui::kMoveDown, p, 0, m), nullptr);
}

TEST(GeometryRules, AnOuterNodeSharingTheEdgeLosesUnlessAFraction) {
  for (const ExprType outer : {ExprType::Sum, ExprType::Fraction}) {
    SCOPED_TRACE(static_cast<int>(outer));
    const ExprP a = symbolLeaf("a"), b = symbolLeaf("b");
    const ExprP p = ui::Expr2(outer, a, b);
    ui::NodeMap m;
    // The outer box is taller: a point above a but inside it is nearer to
    // the outer node's left edge than to a's, at the same x.
    put(m, p, nullptr, 0, 0, 0, 100, 60, 40);
    put(m, a, p, 0, 0, 30, 40, 20, 15);
    put(m, b, p, 1, 60, 30, 40, 20, 15);
    const ui::Cursor c = ui::placeCursor(-5, 10, false, false, p, m);
    EXPECT_EQ(c.expr, outer == ExprType::Fraction ? p : a);
    EXPECT_FALSE(c.type);
  }
}

TEST(GeometryRules, StackedSearchKeepsTheBestDistanceAcrossLevels) {
  // A 1 × 1 matrix holding a fraction: the search goes on into the
  // fraction, whose parts win only when strictly nearer than it.
  const ExprP num = symbolLeaf("n"), den = symbolLeaf("d");
  const ExprP frac = ui::Expr2(ExprType::Fraction, num, den);
  const ExprP mat = ui::ExprMatrix(1, {frac});
  ui::NodeMap m;
  put(m, mat, nullptr, 0, 0, 0, 100, 100, 50);
  put(m, frac, mat, 0, 0, 0, 100, 100, 50);  // centre (50, 50)
  put(m, num, frac, 0, 40, 0, 20, 40, 30);   // centre (50, 30)
  put(m, den, frac, 1, 40, 60, 20, 40, 70);  // centre (50, 70)
  EXPECT_EQ(ui::findNearmostVerticalDescendentExpr(mat, 50, 32, m), num);
  EXPECT_EQ(ui::findNearmostVerticalDescendentExpr(mat, 50, 50, m), frac);
  EXPECT_EQ(ui::findNearmostVerticalDescendentExpr(num, 50, 50, m), nullptr);
}

TEST(GeometryRules, LiftedEndsTakeTheEdgeTheirOldXIsNearer) {
  // (+ (* a b) (* c d)): a drag from b into c lifts both onto the products.
  const ExprP a = symbolLeaf("a"), b = symbolLeaf("b"), c = symbolLeaf("c"), d = symbolLeaf("d");
  const ExprP p1 = ui::ExprN(ExprType::Product, a, b), p2 = ui::ExprN(ExprType::Product, c, d);
  const ExprP s = ui::ExprN(ExprType::Sum, p1, p2);
  ui::NodeMap m;
  put(m, s, nullptr, 0, 0, 0, 200, 20, 15);
  put(m, p1, s, 0, 0, 0, 80, 20, 15);     // centre 40
  put(m, a, p1, 0, 0, 0, 40, 20, 15);
  put(m, b, p1, 1, 40, 0, 40, 20, 15);
  put(m, p2, s, 1, 120, 0, 80, 20, 15);   // centre 160
  put(m, c, p2, 0, 120, 0, 40, 20, 15);
  put(m, d, p2, 1, 160, 0, 40, 20, 15);
  ui::Cursor pos{true, c}, anchor{false, b};  // c's right x 160 is not beyond 160
  ui::liftCursors(pos, anchor, m);
  EXPECT_EQ(pos, (ui::Cursor{false, p2}));
  EXPECT_EQ(anchor, (ui::Cursor{false, p1}));  // b's left x 40 is not beyond 40
  anchor = {false, b};
  pos = {true, d};
  ui::liftCursors(pos, anchor, m);
  EXPECT_EQ(pos, (ui::Cursor{true, p2}));
  EXPECT_EQ(anchor, (ui::Cursor{false, p1}));
}

}  // namespace
