#include "ui/editor/scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bridge/testing/objects.h"
#include "qt/modifiers.h"
#include "qt/toolkit_constants.h"
#include "ui/editor/view_fixture.h"
#include "ui/expr/expr_text.h"

namespace {

namespace vt = varnel_testing;

// An 800 × 300 view with the shell's editor margins (35, 25, 35, 125), so
// the content is node width + 70 by node height + 150.
class ScrollModel : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    view.widget = focusableView(800, 300);
    view.root = qt::UseState<ui::NodeP>(ui::CustomN(nullptr, 3000, 1000), {}, pkg);
    view.pad = qt::UseState<ui::Pad>(style.Pad, {}, pkg);
    view.scroll = qt::UseState<ui::Scroll>({}, {}, pkg);
  }

  ui::NodeP sized(double w, double h) const { return ui::CustomN(nullptr, w, h); }

  ui::ScrollView view;
};

TEST_F(ScrollModel, ClampingKeepsTheContentInTheView) {
  ui::scrollInit(view, {}, {}, pkg);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double nodeW, nodeH;
    ui::Scroll before, after;
  } rows[] = {
      // Narrower and lower than the view: back to the start.
      {500, 100, {100, 40}, {0, 0}},
      {730, 150, {1, 1}, {0, 0}},
      // At the very end, and inside: left alone.
      {3000, 1000, {2270, 850}, {2270, 850}},
      {3000, 1000, {100, 200}, {100, 200}},
      // Past the end: empty space would show.
      {3000, 1000, {2500, 900}, {2270, 850}},
      // Shrinking while scrolled to the end leaves no empty space.
      {2000, 600, {2270, 850}, {1270, 450}},
      // No number at all.
      {3000, 1000, {nan, nan}, {0, 0}},
  };
  for (const auto& row : rows) {
    view.scroll.Set(row.before);
    view.root.Set(sized(row.nodeW, row.nodeH));
    EXPECT_EQ(view.scroll.Val(), row.after) << row.nodeW << " x " << row.nodeH;
  }

  // A wider margin and a larger view clamp as well.
  view.scroll.Set({2270, 850});
  view.pad.Set({35, 25, 35, 25});
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{2270, 750}));
  vt::resizeWidget(view.widget.ptr, 1000, 300);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{2070, 750}));
}

TEST_F(ScrollModel, ClampingAtSetUpAndUntilTheScopeEnds) {
  view.scroll.Set({5000, 0});
  qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
  ui::scrollInit(view, {}, {}, scope.pkg);
  EXPECT_EQ(view.scroll.Val().x, 2270);
  scope.dispose();
  view.root.Set(sized(100, 100));
  EXPECT_EQ(view.scroll.Val().x, 2270);
}

// A caret on a 10 × 30 node standing at (x, y) of a 3000-px line.
class CursorFollowing : public ScrollModel {
 protected:
  void SetUp() override {
    ScrollModel::SetUp();
    view.root.Set(sized(3000, 30));
    map = qt::UseState<ui::NodeMap>({}, {}, pkg);
    cursors = qt::UseState<ui::Cursors>({}, {}, pkg);
    ui::scrollInit(view, cursors, map, pkg);
  }

  // Moves the caret to the edge of the node at (x, y), as an edit would
  // after a layout.
  void caretAt(double x, double y, bool rightEdge = false, double height = 30) {
    map.Set({{expr, ui::NodeGeometry{ui::CustomN(nullptr, 10, height), x, y}}});
    ui::Cursors c;
    c.pos = {rightEdge, expr};
    c.anchor = c.pos;
    cursors.Set(c);
  }

  const ui::ExprP expr = ui::ParseExpr("x").value;
  qt::State<ui::NodeMap> map;
  qt::State<ui::Cursors> cursors;
};

TEST_F(CursorFollowing, AlongALongLineWithMarginsAndSnaps) {
  // Content 3070 wide, 800 in view: the margins are W/8 + 35 = 135 on both
  // sides, the last page starts at 2270.
  const double margin = 135, end = 2270;
  double last = 0;
  for (int x = 0; x <= 3000; x += 10) {
    caretAt(x == 3000 ? 2990 : x, 0, x == 3000);
    const double s = view.scroll.Val().x;
    const double u = 35 - s + x;
    ASSERT_GE(u, 0) << x;
    ASSERT_LE(u, 800) << x;
    if (3035 - x < margin) {
      EXPECT_EQ(s, end) << "within the margin of the line's end, at " << x;
    } else if (s != last) {
      EXPECT_EQ(u, 800 - margin) << "past the right edge, at " << x;
    }
    last = s;
  }
  EXPECT_EQ(last, end);

  for (int x = 3000; x >= 0; x -= 10) {
    caretAt(x, 0);
    const double s = view.scroll.Val().x;
    const double u = 35 - s + x;
    ASSERT_GE(u, 0) << x;
    ASSERT_LE(u, 800) << x;
    if (35 + x < margin) {
      EXPECT_EQ(s, 0) << "within the margin of the start, at " << x;
    } else if (s != last) {
      EXPECT_EQ(u, margin) << "past the left edge, at " << x;
    }
    last = s;
  }
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{0, 0}));
}

TEST_F(CursorFollowing, VerticallyOnlyTheNodesBottomMustBeInside) {
  view.root.Set(sized(3000, 3000));
  // Below the view: its bottom comes to H/5 + 125 above the view's bottom.
  caretAt(0, 500);
  EXPECT_EQ(view.scroll.Val().y, 25 + 530 - 300 + 185);
  EXPECT_EQ(25 - view.scroll.Val().y + 530, 300 - 185);

  // Its top above the view, its bottom inside: nothing moves.
  view.scroll.Set({0, 400});
  caretAt(0, 370, false, 60);
  EXPECT_EQ(view.scroll.Val().y, 400);

  // A caret with no node in the map changes nothing.
  map.Set({});
  cursors.Set(cursors.Val());
  EXPECT_EQ(view.scroll.Val().y, 400);
}

TEST_F(CursorFollowing, AViewWithNoSizeEndsWithAFiniteScroll) {
  // Every iteration puts the caret outside again: the margins exceed the view.
  ui::Cursors c;
  c.pos = {false, expr};
  const ui::NodeMap m{{expr, ui::NodeGeometry{ui::CustomN(nullptr, 10, 30), 1500, 0}}};
  ui::scrollCursorIntoView(c, m, view.scroll, view.root.Val().get(), style.Pad, {0, 0});
  const ui::Scroll s = view.scroll.Val();
  EXPECT_TRUE(std::isfinite(s.x));
  EXPECT_TRUE(std::isfinite(s.y));
  EXPECT_NE(s.x, 0);
}

TEST_F(ScrollModel, WheelMovesTheLargerAxis) {
  view.scroll.Set({100, 100});
  ui::scrollByWheel(-30, 10, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{130, 100}));
  // Away from the user: up.
  ui::scrollByWheel(5, 40, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{130, 60}));
  ui::scrollByWheel(0, 100, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{130, 0}));
  ui::scrollByWheel(0, -5000, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{130, 850}));
}

TEST_F(ScrollModel, PageKeys) {
  const struct {
    qt::Key key;
    qt::Modifiers modifiers;
    ui::Scroll before;
    bool taken;
    ui::Scroll after;
  } rows[] = {
      {qt::PGDN(), {}, {0, 0}, true, {0, 300}},
      {qt::PGDN(), {}, {0, 700}, true, {0, 850}},
      // On the last page nothing moves, yet the key is used.
      {qt::PGDN(), {}, {0, 850}, true, {0, 850}},
      {qt::PGUP(), {}, {0, 100}, true, {0, 0}},
      {qt::PGUP(), {}, {0, 0}, true, {0, 0}},
      {qt::PGDN(), qt::Shift(), {0, 0}, true, {800, 0}},
      {qt::PGUP(), qt::Alt(), {1000, 10}, true, {200, 10}},
      {qt::PGDN(), qt::Ctrl(), {0, 0}, false, {0, 0}},
      {qt::PGUP(), qt::Ctrl() | qt::Shift(), {500, 500}, false, {500, 500}},
      {qt::DOWN(), {}, {0, 0}, false, {0, 0}},
  };
  for (const auto& row : rows) {
    view.scroll.Set(row.before);
    EXPECT_EQ(ui::scrollByKey(row.key, row.modifiers, view), row.taken);
    EXPECT_EQ(view.scroll.Val(), row.after);
  }
}

TEST_F(ScrollModel, RatiosAndScrollingToThem) {
  view.scroll.Set({307, 115});
  const ui::ScrollRatios r =
      ui::scrollRatioInfo(view.scroll.Val(), view.root.Val().get(), style.Pad, {800, 300});
  EXPECT_TRUE(r.xActive);
  EXPECT_DOUBLE_EQ(r.xRatio, 0.1);
  EXPECT_DOUBLE_EQ(r.xSize, 800.0 / 3070);
  EXPECT_TRUE(r.yActive);
  EXPECT_DOUBLE_EQ(r.yRatio, 0.1);
  EXPECT_DOUBLE_EQ(r.ySize, 300.0 / 1150);

  const ui::ScrollRatios none =
      ui::scrollRatioInfo({}, sized(700, 100).get(), style.Pad, {800, 300});
  EXPECT_FALSE(none.xActive);
  EXPECT_FALSE(none.yActive);
  EXPECT_EQ(none.xSize, 0);

  ui::scrollToRatioX(0.5, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{1135, 115}));
  ui::scrollToRatioY(2, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{1135, 850}));
  ui::scrollToRatioX(-1, view);
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{0, 850}));
}

TEST_F(ScrollModel, NoPressOrDragIsTakenBeforeTheFirstPaint) {
  const ui::scrollbarGeometry none;
  EXPECT_FALSE(ui::pressScrollbarTrack(qt::LeftButton(), 795, 295, none, view));
  EXPECT_FALSE(ui::dragScrollbar({795, 10}, {795, 100}, none, view));
  EXPECT_EQ(view.scroll.Val(), (ui::Scroll{0, 0}));
}

}  // namespace
