// Moving around a graph window for real, offscreen: the wheel, the zoom
// commands and their undo steps, dragging, Ctrl+arrows, the origin
// presets and the inspected column. Offsets are checked against decimal
// values worked out with Python's decimal module (28 digits, halves up):
// units per pixel = 0.02 × (1.05^−step rounded to 7 digits).

#include "ui/win_graph/graph_nav.h"

#include <gtest/gtest.h>

#include <chrono>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "df/text.h"
#include "ui/win_graph/graph_window_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

// Runs the navigation code on a clock the test controls, since whether two zoom steps share an
// undo step depends on the time between them. Time stands still unless a test calls elapse.
class GraphNavTest : public uitest::GraphWindowFixture {
 protected:
  GraphNavTest() {
    // Pins the platform's wheel setting, so that the wheel cases do not depend on the machine they
    // run on.
    vt::setWheelScrollLines(3);
    setGraphNavClock([this] { return t; });
  }
  // The installed clock captures `this`. It has to be removed before the fixture goes away, or
  // later navigation code would read a destroyed member.
  ~GraphNavTest() override { setGraphNavClock(nullptr); }

  void elapse(int ms) { t += std::chrono::milliseconds(ms); }

  // Presses at the first point, moves through all points with the left button held, and releases
  // at the last. The first move repeats the press position and so has no displacement. The list
  // must not be empty, since its first and last points are read unconditionally.
  static void drag(const qt::Widget& view, std::vector<std::pair<int, int>> points) {
    vt::sendMouse(view.ptr, MouseAction::Press, QtMouseButton_Left, points[0].first,
                  points[0].second);
    for (const auto& [x, y] : points) vt::sendMouse(view.ptr, MouseAction::Move, 0, x, y, 0,
                                                    QtMouseButton_Left);
    vt::sendMouse(view.ptr, MouseAction::Release, QtMouseButton_Left, points.back().first,
                  points.back().second);
    vt::processPendingEvents();
  }

  // Compares decimals without a tolerance, so an offset worked out with a different rounding of
  // the units per pixel fails.
  static bool offsetsAre(const graphBuild& b, const char* v, const char* f) {
    return df::ExactlyEqual(b.variableOffset.Val().V, df::MustLoad(v)) &&
           df::ExactlyEqual(b.functionOffset.Val().V, df::MustLoad(f));
  }

  std::chrono::steady_clock::time_point t{std::chrono::seconds(1000)};
};

// The delta d is half the wheel angle and the steps are ceil(d / 50). An angle of 120 gives 60 /
// 50 = 1.2, hence 2 steps; −120 gives −1.2, hence −1; 240 gives 2.4, hence 3. The ceiling makes
// the wheel uneven: one notch forwards and one back leave the scale a step further in.
TEST_F(GraphNavTest, CtrlWheelStepsBothAxesByTheCeilingOfTheDeltaOverFifty) {
  const struct {
    int angle;
    int modifiers;
    int steps;
  } cases[] = {
      {120, QtModifier_Ctrl, 2},                      // d = 60 forwards
      {-120, QtModifier_Ctrl, -1},                    // d = −60 backwards
      {240, QtModifier_Ctrl, 3},                      // d = 120
      {120, 0, 0},                                    // no Ctrl: nothing
      {120, QtModifier_Ctrl | QtModifier_Shift, 0},  // not Ctrl alone
  };
  const graphWindowP w = open(graphOf({}));
  const qt::Widget view = w->window.Widgets->View;
  int reachedWindow = 0;
  // Counts wheel events that the view passes on to the window. The cases without a usable modifier
  // are included: they change no scale but must still be consumed.
  w->window.OnWheel(created.pkg, [&](double, double) { ++reachedWindow; });
  int expected = 0;
  for (const auto& c : cases) {
    vt::sendWheel(view.ptr, 100, 100, 0, c.angle, c.modifiers);
    vt::processPendingEvents();
    // The window is shared by all cases, so the expected scale is a running total: 2, 1, 4, 4, 4.
    expected += c.steps;
    EXPECT_EQ(build(w).variableScale.Val().V, expected) << c.angle << " " << c.modifiers;
    EXPECT_EQ(build(w).functionScale.Val().V, expected) << c.angle << " " << c.modifiers;
  }
  EXPECT_EQ(reachedWindow, 0);  // consumed by the view every time
  EXPECT_EQ(graphWheelSteps(0), 0);
  w->close();
}

// One zoom command changes both scales by 5. Commands 150 ms apart each get their own undo step,
// while repeats 50 ms apart extend the step already begun.
TEST_F(GraphNavTest, ZoomStepsApartAreUndoneOneByOneAndHeldStepsTogether) {
  const graphWindowP w = open(graphOf({}));
  const graphActions& a = w->actions;
  a.zoomIn.Trigger();
  elapse(150);
  a.zoomIn.Trigger();
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, 10);
  EXPECT_EQ(graphs.Val()[0].FunctionScale.V, 10);
  EXPECT_EQ(undoSteps(w), 2);
  EXPECT_EQ(text(a.undo), "取り消し [変更：変数のスケール]");

  // Held: repeats 50 ms apart join the step of the first.
  elapse(150);
  for (int i = 0; i < 4; ++i) {
    a.zoomOut.Trigger();
    elapse(50);
  }
  // Four zooms out of 5 each, starting from 10: 10 − 20 = −10. They add one step to the two
  // before.
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, -10);
  EXPECT_EQ(undoSteps(w), 3);
  a.undo.Trigger();
  vt::processPendingEvents();
  // One undo takes back the whole held run, not just its last repeat.
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, 10);
  EXPECT_EQ(graphs.Val()[0].FunctionScale.V, 10);

  // The 1:1 button joins the current step without renewing it.
  elapse(500);
  a.zoomIn.Trigger();
  w->window.Widgets->ScaleReset.Click();
  vt::processPendingEvents();
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, 0);
  EXPECT_EQ(graphs.Val()[0].FunctionScale.V, 0);
  // The undo left two steps and the zoom in made a third. The reset to 0 joins that third step
  // instead of adding a fourth.
  EXPECT_EQ(undoSteps(w), 3);
  w->close();
}

// Starts with both scales at the upper limit of 150 and tries both ways of zooming in, the command
// and Ctrl with the wheel. A step that would change nothing must not even produce a transaction,
// let alone an undo step.
TEST_F(GraphNavTest, AtTheLimitZoomingInCommitsNothing) {
  Graph g = graphOf({});
  g.VariableScale.V = 150;
  g.FunctionScale.V = 150;
  const graphWindowP w = open(g);
  int commits = 0;
  // Registered after the window is open, so only commits caused by the zooming are counted.
  graphs.OnTxnFinish(created.pkg, [&] { ++commits; });
  w->actions.zoomIn.Trigger();
  vt::sendWheel(w->window.Widgets->View.ptr, 50, 50, 0, 120, QtModifier_Ctrl);
  vt::processPendingEvents();
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(undoSteps(w), 0);
  EXPECT_EQ(build(w).variableScale.Val().V, 150);
  w->close();
}

// Filling the scale controls from the stored graph must not be taken for the user's input. The two
// scales differ in value and sign, so a mix-up of the controls would show as well.
TEST_F(GraphNavTest, OpeningAStoredGraphCommitsNothing) {
  Graph g = graphOf({"(* x x)"});
  g.VariableScale.V = 7;
  g.FunctionScale.V = -3;
  g.VariableOffset = IntoGraphOffset(df::MustLoad("1.5"));
  const graphWindowP w = open(g);
  // A commit while building would have pushed an undo step.
  EXPECT_EQ(undoSteps(w), 0);
  EXPECT_EQ(graphs.Val()[0].VariableScale.V, 7);
  EXPECT_EQ(graphs.Val()[0].FunctionScale.V, -3);
  EXPECT_EQ(w->window.Widgets->VariableScale.Value(), 7);
  EXPECT_EQ(w->window.Widgets->FunctionScale.Value(), -3);
  // Tool 0 is the hand, the tool a window starts with; the drag tests rely on that and do not
  // select it.
  EXPECT_EQ(build(w).tool.Val(), 0);
  w->close();
}

// An offset changes by the pixels dragged times the units per pixel; right and down count as
// positive. At step 7 a pixel is 0.02 × 0.7106813 = 0.014213626 units, so 37 pixels give
// 0.525904162 and −53 give −0.753322178.
TEST_F(GraphNavTest, HandDragsMoveThePlaneAndOneDragIsOneUndoStep) {
  const struct {
    int step, dx, dy;
    const char* v;
    const char* f;
  } cases[] = {
      {0, 50, -20, "1.00000000", "-0.40000000"},
      {7, 37, -53, "0.525904162", "-0.753322178"},
      {-12, -41, 29, "-1.47260192", "1.04159648"},
  };
  for (const auto& c : cases) {
    Graph g = graphOf({});
    g.VariableScale.V = c.step;
    g.FunctionScale.V = c.step;
    const graphWindowP w = open(g, 600, 400);
    const qt::Widget view = w->window.Widgets->View;
    // The drag passes a point about halfway, rounded to whole pixels. The result must depend only
    // on the total distance, and the several moves must still form one undo step.
    drag(view, {{200, 150}, {200 + c.dx / 2, 150 + c.dy / 2}, {200 + c.dx, 150 + c.dy}});
    EXPECT_TRUE(offsetsAre(build(w), c.v, c.f))
        << c.step << ": " << build(w).variableOffset.Val().V << " "
        << build(w).functionOffset.Val().V;
    EXPECT_EQ(undoSteps(w), 1) << c.step;
    EXPECT_EQ(text(w->actions.undo), "取り消し [変更：表示領域]");
    w->close();
  }
}

TEST_F(GraphNavTest, DragsThatMoveNothingCommitNothing) {
  const graphWindowP w = open(graphOf({}), 600, 400);
  const qt::Widget view = w->window.Widgets->View;
  int commits = 0;
  graphs.OnTxnFinish(created.pkg, [&] { ++commits; });
  // The hand tool, released where it was pressed.
  drag(view, {{120, 90}, {120, 90}, {120, 90}});
  // The pointer tool moves nothing.
  w->actions.pointer.Trigger();
  vt::processPendingEvents();
  // With the pointer tool even a long drag leaves both offsets at 0.
  drag(view, {{120, 90}, {180, 40}, {250, 10}});
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(undoSteps(w), 0);
  EXPECT_TRUE(offsetsAre(build(w), "0", "0"));
  w->close();
}

// At step 0 a grid step is 1 unit or 50 pixels, so one press moves by 2 units and the origin by
// 100 pixels. At step −19 a pixel is about 0.050539 units and a grid step 10 units, so 20 units
// come to about 395.7 pixels, expected as 396. Left moves the origin to the right, and Up moves it
// down, as rows grow downwards.
TEST_F(GraphNavTest, CtrlArrowsPanByTwoGridSteps) {
  const struct {
    int step;
    int key;
    const char* v;
    const char* f;
    double originX, originY;  // the origin's displacement from the centre
  } cases[] = {
      {0, QtKey_Left, "2", "0", 100, 0},  // grid step 1, 50 pixels
      {0, QtKey_Right, "-2", "0", -100, 0},
      {0, QtKey_Up, "0", "2", 0, 100},
      {0, QtKey_Down, "0", "-2", 0, -100},
      {-19, QtKey_Left, "20", "0", 396, 0},  // grid step 10, 198 pixels
  };
  for (const auto& c : cases) {
    Graph g = graphOf({});
    g.VariableScale.V = c.step;
    g.FunctionScale.V = c.step;
    const graphWindowP w = open(g, 600, 400);
    ASSERT_TRUE(vt::focusWidget(w->window.Widgets->View.ptr));
    vt::pressKey(w->window.Widgets->View.ptr, c.key, QtModifier_Ctrl, "");
    vt::processPendingEvents();
    const graphBuild& b = build(w);
    EXPECT_TRUE(offsetsAre(b, c.v, c.f)) << c.key << ": " << b.variableOffset.Val().V << " "
                                         << b.functionOffset.Val().V;
    EXPECT_EQ(b.auxInfo.Val()->originDelta[0], c.originX) << c.key;
    EXPECT_EQ(b.auxInfo.Val()->originDelta[1], c.originY) << c.key;
    // The clock has not advanced since the first press, yet this one makes a second step: pans by
    // key are not merged the way quick zooms are.
    vt::pressKey(w->window.Widgets->View.ptr, c.key, QtModifier_Ctrl, "");
    vt::processPendingEvents();
    EXPECT_EQ(undoSteps(w), 2) << "each press is one step";
    w->close();
  }
}

// A vertical move leaves the range of the variable as it was, so the evaluation already asked for
// still fits. Both ways of panning are tried: 60 pixels × 0.02 = 1.2 by dragging plus 2 by Ctrl+Up
// give 3.2.
TEST_F(GraphNavTest, VerticalPansKeepTheRequestAndHorizontalOnesRenewIt) {
  const graphWindowP w = open(graphOf({"(* x x)"}), 600, 400);
  const qt::Widget view = w->window.Widgets->View;
  const std::vector<ElementP> before = elements();
  ASSERT_EQ(before.size(), 1u);
  drag(view, {{300, 200}, {300, 260}});
  ASSERT_TRUE(vt::focusWidget(view.ptr));
  vt::pressKey(view.ptr, QtKey_Up, QtModifier_Ctrl, "");
  vt::processPendingEvents();
  EXPECT_TRUE(offsetsAre(build(w), "0", "3.2")) << build(w).functionOffset.Val().V;
  // The elements are shared pointers, so equality means the very same request is still in use and
  // not an equal one made anew.
  EXPECT_EQ(elements(), before);
  vt::pressKey(view.ptr, QtKey_Left, QtModifier_Ctrl, "");
  vt::processPendingEvents();
  EXPECT_NE(elements().at(0), before[0]);
  w->close();
}

// Half the view is 300 by 200 pixels, which at step 0 is 6 by 4 units. Preset 1 centres the
// origin, 2 puts it on the left edge and 3 in the lower-left corner.
TEST_F(GraphNavTest, OriginPresetsInA600By400View) {
  const struct {
    int step;
    int preset;
    const char* v;
    const char* f;
  } cases[] = {
      {0, 3, "-6", "4"},  // the lower-left corner
      {0, 2, "-6", "0"},  // the left edge
      {0, 1, "0", "0"},
      {7, 3, "-4.2640878", "2.8427252"},  // 300 and 200 pixels of 0.014213626
  };
  for (const auto& c : cases) {
    Graph g = graphOf({});
    g.VariableScale.V = c.step;
    g.FunctionScale.V = c.step;
    // Starts away from 0, so that preset 1 too has something to move and its undo step can be
    // counted.
    g.VariableOffset = IntoGraphOffset(df::MustLoad("3"));
    const graphWindowP w = open(g, 600, 400);
    const graphActions& a = w->actions;
    (c.preset == 1 ? a.resetOffset1 : c.preset == 2 ? a.resetOffset2 : a.resetOffset3).Trigger();
    vt::processPendingEvents();
    EXPECT_TRUE(offsetsAre(build(w), c.v, c.f))
        << c.preset << ": " << build(w).variableOffset.Val().V << " "
        << build(w).functionOffset.Val().V;
    EXPECT_EQ(undoSteps(w), 1) << "two transactions, one step";
    w->close();
  }
}

TEST_F(GraphNavTest, ThePointerToolInspectsTheColumnUnderTheMouse) {
  const graphWindowP w = open(graphOf({}), 600, 400);
  const qt::Widget view = w->window.Widgets->View;
  const qt::State<std::optional<int>> inspected = build(w).inspected;
  vt::sendMouse(view.ptr, MouseAction::Move, 0, 123, 40);
  vt::processPendingEvents();
  EXPECT_EQ(inspected.Val(), std::nullopt) << "the hand tool inspects nothing";

  const qt::Point at = view.MapToGlobal(123, 40);
  // Moves the actual pointer, not just an event to the view. Choosing the pointer tool has to pick
  // up the current mouse position by itself, before any move event arrives.
  vt::movePointer(static_cast<int>(at.x), static_cast<int>(at.y));
  w->actions.pointer.Trigger();
  vt::processPendingEvents();
  EXPECT_EQ(build(w).inspected.Val(), std::optional<int>(123)) << "where the mouse is";
  vt::sendMouse(view.ptr, MouseAction::Move, 0, 250, 40);
  vt::processPendingEvents();
  EXPECT_EQ(build(w).inspected.Val(), std::optional<int>(250));

  // Leaving the view, onto the list beside it.
  vt::sendMouse(w->window.Widgets->List.ptr, MouseAction::Move, 0, 20, 20);
  vt::processPendingEvents();
  EXPECT_EQ(build(w).inspected.Val(), std::nullopt);
  vt::sendMouse(view.ptr, MouseAction::Move, 0, 77, 40);
  vt::processPendingEvents();
  EXPECT_EQ(build(w).inspected.Val(), std::optional<int>(77));

  // The hand tool clears it at once.
  w->actions.hand.Trigger();
  // Checked without processing events first: the column must be cleared within the trigger itself.
  EXPECT_EQ(build(w).inspected.Val(), std::nullopt);
  // Halves round away from zero, so a position just left of the view gives −1 and not column 0; a
  // row shows no value for column −1.
  EXPECT_EQ(graphColumnOf(76.5), 77);
  EXPECT_EQ(graphColumnOf(-0.5), -1);
  w->close();
}

}  // namespace
}  // namespace ui
