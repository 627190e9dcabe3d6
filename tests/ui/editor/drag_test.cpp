// The drag snapshot, taken at the press with real mouse events.

#include "ui/editor/drag.h"

#include <gtest/gtest.h>

#include <vector>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "qt/fake_gui_loop.h"
#include "qt/on.h"
#include "ui/editor/view_fixture.h"

namespace {

namespace vt = varnel_testing;
using vt::MouseAction;

// Each input of the drag sits in its own State or shared struct, so a test can change it after the
// press and see whether the events still carry the old value.
class Drag : public viewtest::ViewTest {
 protected:
  void send(MouseAction a, int x, int y) { vt::sendMouse(view.ptr, a, QtMouseButton_Left, x, y); }

  // Members are built in declaration order, so the loop exists before the view and the States and
  // is destroyed after them.
  qttest::FakeGuiLoop loop;
  qt::Widget view = focusableView(200, 100);
  qt::State<ui::Scroll> scroll = qt::UseState<ui::Scroll>({30, 5}, {}, pkg);
  qt::State<ui::Pad> pad = qt::UseState<ui::Pad>({10, 20, 0, 0}, {}, pkg);
  std::shared_ptr<ui::scrollbarGeometry> geometry = std::make_shared<ui::scrollbarGeometry>();
  std::vector<qt::DragEvent<ui::snapshot>> events;
};

TEST_F(Drag, SnapshotIsTakenAtThePress) {
  const qt::State<ui::clickOp> hover = qt::UseState<ui::clickOp>({ui::kClickQuantity, {}}, {}, pkg);
  geometry->vertical.valid = true;
  geometry->vertical.x = 190;
  qt::On<qt::DragEvent<ui::snapshot>>(ui::drag(view, scroll, pad, geometry, hover), pkg,
                                      [this](const auto& d) { events.push_back(d); });
  send(MouseAction::Press, 50, 40);
  // What changes during the drag is not seen by it.
  scroll.Set({0, 0});
  // The geometry is changed in place through the shared pointer, so the later check for a true
  // value shows that the snapshot holds a copy of the struct, not the pointer.
  geometry->vertical.valid = false;
  hover.Set({});
  send(MouseAction::Move, 60, 45);
  send(MouseAction::Release, 60, 45);
  // The press and the move give one event each; the release at the move's own point adds none.
  ASSERT_EQ(events.size(), 2u);
  for (const auto& d : events) {
    // The offsets are pad minus scroll as they stood at the press: 10 - 30 = -20 and 20 - 5 = 15.
    // Had the reset scroll been read, they would be 10 and 20.
    EXPECT_EQ(d.PressData.offsetX, 10 - 30);
    EXPECT_EQ(d.PressData.offsetY, 20 - 5);
    EXPECT_TRUE(d.PressData.sg.vertical.valid);
    EXPECT_EQ(d.PressData.sg.vertical.x, 190);
    EXPECT_EQ(d.PressData.hoverOp.kind, ui::kClickQuantity);
    EXPECT_EQ(d.PressPoint.x, 50);
  }
  EXPECT_EQ(events[0].MovePoint.x, 50);  // the press itself comes first
  EXPECT_EQ(events[1].MovePoint.x, 60);
}

TEST_F(Drag, WithoutHoverOperation) {
  qt::On<qt::DragEvent<ui::snapshot>>(ui::drag1(view, scroll, pad, geometry), pkg,
                                      [this](const auto& d) { events.push_back(d); });
  send(MouseAction::Press, 5, 5);
  send(MouseAction::Release, 5, 5);
  // A press and release on one point give a single event, the press.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].PressData.hoverOp.kind, ui::kClickNone);
  EXPECT_FALSE(events[0].PressData.sg.vertical.valid);
}

}  // namespace
