/*
 * Turns mouse, wheel, shortcut and action input into changes of the graph's scales, offsets and
 * inspected column. Zooming steps the two scale controls together, while presets, grid panning and
 * dragging compute new offsets from the units per pixel or the grid size. Undo grouping works
 * through tags on the shared build: a command that starts a new step replaces the tag before it
 * changes a value. The inspected column is a stream that follows the selected tool, and it must be
 * set up before the function list reads it.
 */
#include "ui/win_graph/graph_nav.h"

#include <cmath>
#include <memory>
#include <utility>

#include "qt/derived_state.h"
#include "qt/drag_events.h"
#include "qt/event_streams.h"
#include "qt/modifiers.h"
#include "qt/on.h"
#include "qt/async_state.h"
#include "qt/state_node.h"
#include "qt/toolkit_constants.h"
#include "rx/flatten.h"
#include "rx/map.h"
#include "rx/sequence.h"
#include "rx/sources.h"
#include "rx/take.h"
#include "ui/editor/undo.h"
#include "ui/win_graph/graph_samples.h"

namespace ui {

namespace {

using steadyTime = std::chrono::steady_clock::time_point;

// One clock serves the whole process, so replacing it affects every graph window; an empty
// function means the steady clock.
graphNavClock& clockSlot() {
  static graphNavClock clock;
  return clock;
}

steadyTime now() {
  const graphNavClock& c = clockSlot();
  return c ? c() : std::chrono::steady_clock::now();
}

// Both offsets in one transaction; nothing when neither changes. An
// unchanged offset is left out, so that a vertical pan keeps the samples
// (and every answer) and a horizontal one the function offset.
void setBothOffsets(const graphBuild& b, GraphOffset v, GraphOffset f) {
  const bool vChanged = !df::ExactlyEqual(v.V, b.variableOffset.peekValue().V);
  const bool fChanged = !df::ExactlyEqual(f.V, b.functionOffset.peekValue().V);
  if (vChanged && fChanged) {
    // Both values are stored before the single notification, so no dependent computes with one new
    // and one old offset.
    b.variableOffset.storeValue(v);
    b.functionOffset.storeValue(f);
    const qt::NodeRef nodes[] = {b.variableOffset.node(), b.functionOffset.node()};
    qt::notifyNewValue(nodes);
  } else if (vChanged) {
    b.variableOffset.Set(v);
  } else if (fChanged) {
    b.functionOffset.Set(f);
  }
}

df::Real times(df::Real x, double n) { return df::Mul(x, df::Decimal(n), nullptr); }

// The fresh tag makes each preset an undo step of its own, and must come before the values change.
void setOffsets(const graphBuildP& b, df::Real variable, df::Real function) {
  b->offsetTag = newUndoTag();
  b->variableOffset.Set(IntoGraphOffset(variable));
  b->functionOffset.Set(IntoGraphOffset(function));
}

// The origin presets: centre, left edge, lower-left corner.
void origin(const graphBuildP& b, int preset) {
  const qt::Extent size = b->viewSize.Val();
  const df::Real uV = GraphUnitPerPixel(b->variableScale.Val());
  const df::Real uF = GraphUnitPerPixel(b->functionScale.Val());
  const df::Real two = df::Two();
  const df::Real left = df::Negate(df::Div(times(uV, size.width), two, nullptr));
  const df::Real bottom = df::Div(times(uF, size.height), two, nullptr);
  switch (preset) {
    case 1:
      setOffsets(b, df::Zero, df::Zero);
      return;
    case 2:
      setOffsets(b, left, df::Zero);
      return;
    default:
      setOffsets(b, left, bottom);
      return;
  }
}

// The arrows move the view, so the origin goes the other way. With a grid size of 5, Ctrl+Right (a
// = 2) lowers the variable offset by 10, and Ctrl+Up (c = 2) raises the function offset by 10.
void panByGrid(const graphBuildP& b, int a, int c) {
  if (a == 0 && c == 0) return;
  GraphOffset v = b->variableOffset.Val();
  GraphOffset f = b->functionOffset.Val();
  if (a != 0) {
    const df::Real g = getGridSize(b->variableScale.Val());
    v = IntoGraphOffset(df::Sub(v.V, df::Mul(df::Number(a), g, nullptr), nullptr));
  }
  if (c != 0) {
    const df::Real g = getGridSize(b->functionScale.Val());
    f = IntoGraphOffset(df::Add(f.V, df::Mul(df::Number(c), g, nullptr), nullptr));
  }
  b->offsetTag = newUndoTag();
  setBothOffsets(*b, v, f);
}

struct pressOffsets {
  GraphOffset variable;
  GraphOffset function;
};

// Measured from the press point and the offsets held then, not from the previous move, so rounding
// does not add up during a drag. At 0.1 units per pixel, 30 pixels to the right give the pressed
// offset plus 3.
void dragTo(const graphBuild& b, const qt::DragEvent<pressOffsets>& d) {
  if (b.tool.peekValue() != 0) return;
  const df::Real uV = GraphUnitPerPixel(b.variableScale.peekValue());
  const df::Real uF = GraphUnitPerPixel(b.functionScale.peekValue());
  const double dx = d.MovePoint.x - d.PressPoint.x;
  const double dy = d.MovePoint.y - d.PressPoint.y;
  const GraphOffset v = IntoGraphOffset(df::Add(d.PressData.variable.V, times(uV, dx), nullptr));
  const GraphOffset f = IntoGraphOffset(df::Add(d.PressData.function.V, times(uF, dy), nullptr));
  setBothOffsets(b, v, f);
}

using column = std::optional<int>;

// The pointer tool: the column under the mouse now, then while the mouse
// is over the view every move's column, none when it leaves.
rx::Observable<column> pointerColumns(const qt::Widget& view) {
  // One visit of the mouse: its moves until it leaves, then a final none that clears the inspected
  // column.
  const auto overView = [view] {
    const rx::Observable<column> moves = rx::Map(
        qt::mouseMoveEvents(view), [](const qt::Point& p) { return column(graphColumnOf(p.x)); });
    const rx::Observable<rx::EmptyValue> leave =
        qt::Events0(std::bind_front(&qt::Widget::OnMouseLeave, view));
    return rx::EndWith(column{}, rx::TakeUntil(moves, leave));
  };
  // Starts as if the mouse had just entered, because no enter event comes when the tool is chosen
  // with the mouse already over the view.
  const rx::Observable<rx::EmptyValue> enters = rx::StartWith(
      qt::Events0(std::bind_front(&qt::Widget::OnMouseEnter, view)), rx::EmptyValue{});
  rx::Observable<column> tracked =
      rx::SwitchMap(enters, [overView](const rx::EmptyValue&) { return overView(); });
  // Gives a column at once, without waiting for the first move.
  const qt::Widget::PointerPosition at = view.MousePosition();
  if (!at.inside) return tracked;
  return rx::StartWith(std::move(tracked), column(graphColumnOf(at.x)));
}

}  // namespace

void setGraphNavClock(graphNavClock clock) { clockSlot() = std::move(clock); }

int graphWheelSteps(double d) { return static_cast<int>(std::ceil(d / 50)); }

int graphColumnOf(double x) { return static_cast<int>(std::lround(x)); }

void setupGraphNavigation(const graphBuildP& b, const graphActions& actions,
                          const qt::Window<GraphWidgets>& window, const qt::Pkg& pkg) {
  const GraphWidgets& ws = *window.Widgets;
  const qt::Widget view = ws.View;

  // Tools and cursor.
  view.OnMousePress(pkg, [p = b->pressed](qt::MouseButton button, double, double) {
    if (button == qt::LeftButton()) p.Set(true);
  });
  view.OnMouseRelease(pkg, [p = b->pressed](qt::MouseButton button, double, double) {
    if (button == qt::LeftButton()) p.Set(false);
  });
  const qt::State<toolT> tool = b->tool;
  const qt::State<bool> pressed = b->pressed;
  const qt::State<qt::Cursor> cursor = qt::UseState2(tool, pressed, {}, pkg, [tool, pressed] {
    if (tool.Val() == 1) return qt::DefaultC();
    return pressed.Val() ? qt::ClosedHandC() : qt::OpenHandC();
  });
  view.SetCursor1(cursor, pkg);

  // Zoom: consecutive steps within the gap share the scale tag.
  auto last = std::make_shared<steadyTime>(now());
  // The gap runs from the previous step, not from the first of the group. Steps at 0, 80 and 160
  // ms share one tag, and one at 300 ms, 140 ms later, gets a new one. The tag is renewed before
  // the values change, so the change is already recorded under it.
  const auto zoom = [b, last, variable = ws.VariableScale, function = ws.FunctionScale](int a) {
    const steadyTime t = now();
    if (t - *last > kZoomGroupGap) b->scaleTag = newUndoTag();
    variable.SetValue(variable.Value() + a);
    function.SetValue(function.Value() + a);
    *last = t;
  };
  actions.zoomIn.OnTrigger(pkg, [zoom] { zoom(5); });
  actions.zoomOut.OnTrigger(pkg, [zoom] { zoom(-5); });
  view.OnWheel(pkg, [zoom](double, double dy) {
    // Requires Ctrl alone: with Shift held as well the modifiers differ and the wheel does not
    // zoom.
    if (qt::CurrentModifiers() == qt::Ctrl() && dy != 0) zoom(graphWheelSteps(dy));
  });
  ws.ScaleReset.OnClick(pkg, [variable = ws.VariableScale, function = ws.FunctionScale] {
    variable.SetValue(0);
    function.SetValue(0);
  });

  // Offsets.
  actions.resetOffset1.OnTrigger(pkg, [b] { origin(b, 1); });
  actions.resetOffset2.OnTrigger(pkg, [b] { origin(b, 2); });
  actions.resetOffset3.OnTrigger(pkg, [b] { origin(b, 3); });
  // Runs once per press, so all moves of one drag share an undo step and start from the same
  // offsets.
  const auto atPress = [b] {
    b->offsetTag = newUndoTag();
    return pressOffsets{b->variableOffset.Val(), b->functionOffset.Val()};
  };
  qt::On<qt::DragEvent<pressOffsets>>(
      qt::DragEvents<pressOffsets>(view, atPress), pkg,
      [b](const qt::DragEvent<pressOffsets>& d) { dragTo(*b, d); });
  const struct {
    const char* keys;
    int a, c;
  } arrows[] = {{"Ctrl+Left", -2, 0}, {"Ctrl+Right", 2, 0}, {"Ctrl+Up", 0, 2}, {"Ctrl+Down", 0, -2}};
  for (const auto& k : arrows) {
    // The lambda copies a and c, since the table is local and gone when the shortcut fires.
    window.OnShortcut(k.keys, 0, pkg, [b, a = k.a, c = k.c] { panByGrid(b, a, c); });
  }

  // Inspection.
  view.SetMouseTracking(true, pkg);
  b->inspected = qt::UseAsyncState<column>(
      column{}, view, pkg, [tool, view](const qt::State<column>&) {
        // Changing the tool drops the earlier pointer stream; leaving the pointer tool also clears
        // the column at once.
        return rx::SwitchMap(tool.Observe(), [view](const toolT& t) -> rx::Observable<column> {
          if (t != 1) return rx::Value(column{});
          return pointerColumns(view);
        });
      });
}

}  // namespace ui
