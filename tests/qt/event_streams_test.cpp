// Widget hooks as streams, the relay, doubled modifier keys, drags and
// clicks, with real events on an offscreen widget and virtual time.

#include "qt/event_streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "event_fixture.h"
#include "qt/callback_registry.h"
#include "qt/double_mod_key_events.h"
#include "qt/drag_events.h"
#include "qt/event_relay.h"
#include "qt/mouse_streams.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;

std::string show(const qt::Point& p) {
  return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) +
         ")";
}

class EventStreamsTest : public qttest::EventStreamTest {};

// Each subscription attaches handlers of its own and detaches them at its
// end.
TEST_F(EventStreamsTest, HookStreamsPerSubscription) {
  const std::size_t idle = qt::CallbackRegistry().size();
  rx::Observable<std::string> presses = qt::Events3<std::string>(
      std::bind_front(&qt::Widget::OnMousePress, w),
      [](qt::MouseButton b, double x, double, const qt::Yield<std::string>& yield) {
        if (b == qt::RightButton()) return;
        yield("press " + std::to_string(static_cast<int>(x)));
        yield("again");
      });
  auto a = qt::CreateSubpkg(pkg);
  auto b = qt::CreateSubpkg(pkg);
  auto show = [](const std::string& s) { return s; };
  Record(presses, a.pkg, show);
  Record(presses, b.pkg, [](const std::string& s) { return "b " + s; });
  Press(5, 5, QtMouseButton_Right);
  Press(7, 5);
  EXPECT_EQ(trace.Take(), (Log{"0 press 7", "0 again", "0 b press 7", "0 b again"}));
  a.dispose();
  b.dispose();
  EXPECT_EQ(qt::CallbackRegistry().size(), idle);
  Press(9, 5);
  EXPECT_TRUE(trace.log().empty());

  auto c = qt::CreateSubpkg(pkg);
  Record(qt::Events0(std::bind_front(&qt::Widget::OnResize, w)), c.pkg,
         [](const rx::EmptyValue&) { return "resized"; });
  varnel_testing::resizeWidget(w.ptr, 150, 100);
  EXPECT_EQ(trace.Take(), Log{"0 resized"});
}

TEST_F(EventStreamsTest, RelayDeliversToCurrentSubscribersOnly) {
  auto relay = qt::CreateEventRelay<int>();
  relay.Yield(1);  // nobody listens: lost
  Record(relay.Events(), pkg, [](const int& v) { return std::to_string(v); });
  relay.Yield(2);
  EXPECT_EQ(trace.Take(), Log{"0 2"});
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::On<int>(relay.Events(), scope, [&](const int& v) {
    if (v == 3) relay.Yield(4);
  });
  EXPECT_PANIC(relay.Yield(3), "synchronous feedback");
}

// Right presses neither appear nor stand between two left ones. (A right
// press also keeps the toolkit from turning the next left press into a
// double click, which widgets get instead of the press.)
TEST_F(EventStreamsTest, LeftPressesOfTheWidget) {
  Record(qt::leftBtnPressEvents(w), pkg, [](const qt::Point& p) { return show(p); });
  auto click = [this](int button) {
    Press(10, 10, button);
    Release(10, 10, button);
  };
  click(QtMouseButton_Left);
  click(QtMouseButton_Right);
  click(QtMouseButton_Left);  // the same point at the same virtual time: dropped
  click(QtMouseButton_Right);
  loop.Advance(51);
  click(QtMouseButton_Left);
  EXPECT_EQ(trace.Take(), (Log{"0 (10,10)", "51 (10,10)"}));
}

class DoubleModKeyTest : public qttest::EventStreamTest {
 protected:
  void SetUp() override {
    EventStreamTest::SetUp();
    Record(qt::DoubleModKeyEvents(w, qt::CTRL()), pkg,
           [](const rx::EmptyValue&) { return "double ctrl"; });
  }
  // The desktop sends a modifier key's press with the state before it,
  // which the toolkit reports with the key's own flag added.
  void Ctrl(int heldBefore = 0, bool repeat = false) {
    varnel_testing::pressKey(w.ptr, QtKey_Ctrl, heldBefore, "", repeat);
  }
};

TEST_F(DoubleModKeyTest, TwoPressesGiveOneValueAfterTheSecond) {
  Ctrl();
  loop.Advance(100);
  varnel_testing::pressKey(w.ptr, 'A', 0, "a");  // a letter: does not interrupt
  Ctrl(0, true);                                 // an auto-repeat neither counts nor interrupts
  Ctrl();
  loop.Advance(1000);
  EXPECT_EQ(trace.Take(), Log{"350 double ctrl"});
}

TEST_F(DoubleModKeyTest, OtherModifiersAndTriplesGiveNothing) {
  Ctrl(QtModifier_Shift);
  loop.Advance(100);
  Ctrl(QtModifier_Shift);
  loop.Advance(1000);
  for (int i = 0; i < 3; ++i) {
    Ctrl();
    loop.Advance(100);
  }
  loop.Advance(1000);
  EXPECT_TRUE(trace.log().empty());
  EXPECT_PANIC(qt::DoubleModKeyEvents(w, qt::TAB()), "invalid argument");
}

class GestureTest : public qttest::EventStreamTest {
 protected:
  // The press data counts its calls.
  std::function<int()> Counter() {
    return [this] { return ++pressData; };
  }
  static std::string ShowDrag(const qt::DragEvent<int>& d) {
    return "drag " + std::to_string(d.PressData) + " " + show(d.PressPoint) + show(d.MovePoint);
  }
  static std::string ShowClick(const qt::ClickEvent<int>& c) {
    return "click " + std::to_string(c.PressData) + " " + show(c.PressPoint) + show(c.ReleasePoint);
  }
  int pressData = 0;
};

TEST_F(GestureTest, DragsAndClicks) {
  Record(qt::DragEvents<int>(w, Counter()), pkg, ShowDrag);
  Record(qt::ClickEvents<int>(w, Counter()), pkg, ShowClick);
  Press(10, 20);
  Release(10, 20);
  EXPECT_EQ(trace.Take(), (Log{"0 drag 1 (10,20)(10,20)", "0 click 2 (10,20)(10,20)"}));

  loop.Advance(100);
  Press(30, 40);
  Move(31, 40);
  Move(32, 41);
  Press(32, 41, QtMouseButton_Right);
  Release(32, 41, QtMouseButton_Right, QtMouseButton_Left);  // leaves the drag open
  Move(33, 42);
  Move(500, 900);  // far outside, and released there: still a click
  Release(500, 900);
  Move(34, 42);
  EXPECT_EQ(trace.Take(), (Log{"100 drag 3 (30,40)(30,40)", "100 drag 3 (30,40)(31,40)",
                               "100 drag 3 (30,40)(32,41)", "100 drag 3 (30,40)(33,42)",
                               "100 drag 3 (30,40)(500,900)", "100 click 4 (30,40)(500,900)"}));
  EXPECT_EQ(pressData, 4);  // once per press and stream, never per move
}

// A new press ends the open drag, which reports nothing more.
TEST_F(GestureTest, ANewPressStartsANewDrag) {
  Record(qt::DragEvents<int>(w), pkg, ShowDrag);  // no press data: the zero value
  Press(10, 10);
  Move(11, 10);
  loop.Advance(100);
  Press(50, 50);
  Move(51, 50);
  EXPECT_EQ(trace.Take(), (Log{"0 drag 0 (10,10)(10,10)", "0 drag 0 (10,10)(11,10)",
                               "100 drag 0 (50,50)(50,50)", "100 drag 0 (50,50)(51,50)"}));
}

TEST_F(GestureTest, UnsubscribedGesturesHearNothing) {
  const std::size_t idle = qt::CallbackRegistry().size();
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  Record(qt::DragEvents<int>(w, Counter()), scope, ShowDrag);
  Record(qt::ClickEvents<int>(w, Counter()), scope, ShowClick);
  Press(10, 10);
  Move(12, 10);
  dispose();
  EXPECT_EQ(qt::CallbackRegistry().size(), idle);
  Move(13, 10);
  Release(13, 10);
  EXPECT_EQ(trace.Take().size(), 2u);
}

}  // namespace
