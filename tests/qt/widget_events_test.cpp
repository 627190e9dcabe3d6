// Widget event handlers: the shared press listener, wheel consumption and
// restoring setters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "qt/callback_registry.h"
#include "qt/round.h"
#include "widget_fixture.h"

namespace {

using Log = std::vector<std::string>;

class PressTest : public qttest::WidgetTest {
 protected:
  // The size keeps both click positions, x = 10 and x = 60 at y = 20, inside the widget. A failed
  // assertion here skips the test body.
  void SetUp() override {
    varnel_testing::resizeWidget(w.ptr, 100, 50);
    ASSERT_TRUE(varnel_testing::focusWidget(w.ptr));
  }
  // A click at (10, 20), then at (60, 20), and so on, far enough apart that
  // the toolkit never makes a double click of two.
  void Press() {
    // The counter is raised after it is read, so the presses of a test fall at 10, 60, 10 and so
    // on.
    const int x = presses_++ % 2 ? 60 : 10;
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Press, QtMouseButton_Left, x, 20);
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Release, QtMouseButton_Left, x,
                              20);
  }
  // Made while the fixture is constructed; the base class with its list of owned widgets exists by
  // then, so the widget is deleted at tear-down.
  qt::Widget w = Make("QWidget");
  Log log;

 private:
  int presses_ = 0;
};

TEST_F(PressTest, HandlersShareOneListenerInSubscriptionOrder) {
  // Counts are compared with this starting value, so registrations made elsewhere do not matter.
  const std::size_t before = qt::CallbackRegistry().size();
  auto a = qt::CreateSubpkg(pkg);
  auto b = qt::CreateSubpkg(pkg);
  w.OnMousePress(a.pkg, [&](qt::MouseButton button, double x, double y) {
    log.push_back("a " + std::to_string(button) + " " + std::to_string(int(x)) + "," +
                  std::to_string(int(y)));
  });
  w.OnMousePress(b.pkg, [&](qt::MouseButton, double, double) { log.push_back("b"); });
  EXPECT_EQ(qt::CallbackRegistry().size(), before + 1);  // one native listener
  Press();
  EXPECT_EQ(log, (Log{"a 1 10,20", "b"}));
  a.dispose();
  Press();
  EXPECT_EQ(log, (Log{"a 1 10,20", "b", "b"}));
  b.dispose();
  EXPECT_EQ(qt::CallbackRegistry().size(), before);  // nothing listens any more
  Press();
  EXPECT_EQ(log.size(), 3u);
  // Subscribing after the shared listener has gone must install a new one.
  w.OnMousePress(pkg, [&](qt::MouseButton, double, double) { log.push_back("again"); });
  Press();
  EXPECT_EQ(log.back(), "again");
}

TEST_F(PressTest, HandlerAddedByAHandlerRunsFromTheNextPress) {
  bool added = false;
  w.OnMousePress(pkg, [&](qt::MouseButton, double, double) {
    log.push_back("first");
    // Without the guard the second press would add one more handler.
    if (added) return;
    added = true;
    w.OnMousePress(pkg, [&](qt::MouseButton, double, double) { log.push_back("late"); });
  });
  Press();
  EXPECT_EQ(log, Log{"first"});
  Press();
  EXPECT_EQ(log, (Log{"first", "first", "late"}));
}

TEST_F(PressTest, OtherMouseHandlers) {
  w.OnMouseRelease(pkg, [&](qt::MouseButton b, double x, double y) {
    log.push_back("release " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                  std::to_string(int(y)));
  });
  w.OnMouseDoubleClick(pkg, [&](qt::MouseButton b, double, double) {
    log.push_back("double " + std::to_string(b));
  });
  w.OnMouseMove(pkg, [&](double x, double y) {
    log.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  });
  w.SetMouseTracking(true, pkg);  // moves without a button
  varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Move, 0, 3, 4);
  Press();
  varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::DoubleClick, QtMouseButton_Right, 5,
                            6);
  ASSERT_FALSE(log.empty());
  // The log is searched below rather than compared whole, since presses and double clicks may
  // bring further entries. Only the move was sent before them, so it has to be first.
  EXPECT_EQ(log.front(), "move 3,4");
  EXPECT_NE(std::find(log.begin(), log.end(), "release 1 10,20"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "double 2"), log.end());
}

class WidgetTest : public qttest::WidgetTest {};

// The scroll area's own wheel handling never sees a consumed event.
TEST_F(WidgetTest, WheelHandlerTakesTheEvent) {
  qt::Widget scrollArea = Make("QScrollArea");
  // Content of 2000 in an area of 100 leaves room to scroll; without it the position would stay 0
  // whether or not the handler took the event.
  varnel_testing::setScrollContent(scrollArea.ptr, 100, 2000);
  varnel_testing::resizeWidget(scrollArea.ptr, 100, 100);
  ASSERT_TRUE(varnel_testing::focusWidget(scrollArea.ptr));
  // Wheel events go to the viewport, which scrolls the area.
  const auto viewport = scrollArea.findChild("qt_scrollarea_viewport");
  ASSERT_TRUE(viewport);
  // A second handle on the area's own child, which is deleted with the area and so is not passed
  // to Own.
  const qt::Widget area(*viewport);
  // Scroll distance depends on this setting, so it is fixed here instead of being taken from the
  // desktop. With it, the -120 sent below arrives as -60.
  varnel_testing::setWheelScrollLines(3);
  std::vector<double> deltas;
  {
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    area.OnWheel(scope, [&](double dx, double dy) {
      deltas.push_back(dx);
      deltas.push_back(dy);
    });
    varnel_testing::sendWheel(area.ptr, 50, 50, 0, -120);
    EXPECT_EQ(deltas, (std::vector<double>{0, -60}));
    EXPECT_EQ(varnel_testing::scrollPosition(scrollArea.ptr), 0);
    dispose();
  }
  // The same event now moves the area, which shows that the position of 0 above was the handler's
  // doing and not an event that went astray.
  varnel_testing::sendWheel(area.ptr, 50, 50, 0, -120);
  EXPECT_GT(varnel_testing::scrollPosition(scrollArea.ptr), 0);
  EXPECT_EQ(deltas.size(), 2u);
}

TEST_F(WidgetTest, MouseTrackingIsRestoredLastFirst) {
  qt::Widget w = Make("QWidget");
  auto one = qt::CreateSubpkg(pkg);
  auto two = qt::CreateSubpkg(pkg);
  // A setter's scope puts back the value found when it was set: the first found false, the second
  // true. Disposing the second therefore gives true again, and disposing the first gives false.
  w.SetMouseTracking(true, one.pkg);
  w.SetMouseTracking(false, two.pkg);
  EXPECT_FALSE(w.getPropBool("mouseTracking"));
  two.dispose();
  EXPECT_TRUE(w.getPropBool("mouseTracking"));
  one.dispose();
  EXPECT_FALSE(w.getPropBool("mouseTracking"));
}

TEST(Round, HalfAwayFromZero) {
  // 0.49999999999999994 is the largest double below 0.5: adding 0.5 to it rounds up to 1, so a
  // plain floor(x + 0.5) would return 1 instead of 0. The same formula would also turn -2.5 into
  // -2 instead of -3.
  const std::vector<std::pair<double, int>> cases{
      {2.5, 3}, {-2.5, -3}, {0.49999999999999994, 0}, {-0.5, -1}, {0.5, 1}, {1.4, 1}, {-1.6, -2}};
  for (auto [in, out] : cases) EXPECT_EQ(qt::Round(in), out) << in;
}

}  // namespace
