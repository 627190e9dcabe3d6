// The pointer's position and the cursor shape as States, with pointer moves
// through the window system.

#include <gtest/gtest.h>

#include <optional>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "form_fixture.h"
#include "qt/state.h"
#include "qt/toolkit_constants.h"

namespace {

using qttest::W;
namespace vt = varnel_testing;

// A 100 × 50 area at (20, 20) of a shown 200 × 100 window.
class CursorStateTest : public qttest::FormTest {
 protected:
  void SetUp() override {
    window_ = Load(W("QWidget", "area"));
    area = Child<qt::Widget>(window_, "area");
    window_.Resize(200, 100);
    area.Move(20, 20);
    area.Resize(100, 50);
    window_.Show();
  }
  // Takes window coordinates, while the area's States report its own. The area sits at (20, 20),
  // so a move to (30, 25) is read there as (10, 5).
  void MoveTo(int x, int y) { vt::sendMouse(window_.ptr, vt::MouseAction::Move, 0, x, y); }
  int Shape() const { return QtWidgetGetCursor(area.ptr); }

  qt::Widget area;

 private:
  qt::Widget window_;
};

TEST_F(CursorStateTest, PositionIsAbsentUntilTheFirstMoveAndThenStays) {
  // This move comes before the State is made and lies outside the area, so it must not count as a
  // first position.
  MoveTo(5, 5);
  auto position = area.MousePosition1(pkg);
  EXPECT_TRUE(area.getPropBool("mouseTracking"));
  EXPECT_EQ(position.Val(), std::nullopt);
  MoveTo(30, 25);
  EXPECT_EQ(position.Val(), (qt::Point{10, 5}));
  MoveTo(150, 90);  // out of the area
  EXPECT_EQ(position.Val(), (qt::Point{10, 5}));
}

TEST_F(CursorStateTest, ChosenShapeAtTheRightEdge) {
  area.SetCursor(qt::TextC(), pkg);  // the area's own shape before the States
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  // The chooser gets the pointer's place within the area, which is 100 wide, so x >= 96 is a strip
  // of 4 at its right edge. A nullopt hands the choice back to the DefaultC given beside it.
  area.SetCursor2(scope, qt::DefaultC(), [](double x, double) -> std::optional<qt::Cursor> {
    if (x >= 96) return qt::HorizontalResizeC();
    return std::nullopt;
  });
  EXPECT_EQ(Shape(), qt::DefaultC());  // no position yet
  MoveTo(20 + 97, 30);
  EXPECT_EQ(Shape(), qt::HorizontalResizeC());
  MoveTo(20 + 50, 30);
  EXPECT_EQ(Shape(), qt::DefaultC());
  // Window point (119, 49) is (99, 29) in the area, its last column.
  MoveTo(20 + 99, 49);
  EXPECT_EQ(Shape(), qt::HorizontalResizeC());
  // Ending the scope brings back the TextC set before the chooser, not the chooser's fallback.
  dispose();
  EXPECT_EQ(Shape(), qt::TextC());
}

TEST_F(CursorStateTest, DecliningChooserShowsTheFallback) {
  area.SetCursor2(pkg, qt::OpenHandC(), [](double, double) { return std::nullopt; });
  EXPECT_EQ(Shape(), qt::OpenHandC());
  // Until this move there is no position to ask about; after it the chooser is asked and declines.
  // Both must look the same.
  MoveTo(40, 40);
  EXPECT_EQ(Shape(), qt::OpenHandC());
}

TEST_F(CursorStateTest, ShapeFollowsAState) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::State<qt::Cursor> shape = qt::UseState(qt::LinkC(), qt::Widget{}, scope);
  area.SetCursor1(shape, scope);
  EXPECT_EQ(Shape(), qt::LinkC());
  shape.Set(qt::ClosedHandC());
  EXPECT_EQ(Shape(), qt::ClosedHandC());
  // No shape was set on the area before the State, so the default one is left.
  dispose();
  EXPECT_EQ(Shape(), qt::DefaultC());
}

}  // namespace
