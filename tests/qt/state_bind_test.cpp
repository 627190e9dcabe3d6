// States bound to widgets repaint them after each transaction.

#include <gtest/gtest.h>

#include <utility>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "qt/state.h"
#include "widget_fixture.h"

namespace {

// Checks that a state bound to a widget makes it paint once per transaction for as long as the
// binding's scope lives. A listener counts paint events, and SetUp drains the early ones so that
// counting starts from zero. Paints() handles the waiting events, then returns the count and
// resets it, so each check covers only what happened since the previous one.
class StateBindTest : public qttest::WidgetTest {
 protected:
  void SetUp() override {
    varnel_testing::resizeWidget(w.ptr, 50, 50);
    ASSERT_TRUE(varnel_testing::focusWidget(w.ptr));
    w.listen(qt::paintEvent(), false, pkg, [this](qt::Event) { ++paints; });
    varnel_testing::processPendingEvents();
    paints = 0;
  }
  // The paints that the events waiting now bring.
  int Paints() {
    varnel_testing::processPendingEvents();
    return std::exchange(paints, 0);
  }

  qt::Widget w = Make("QWidget");
  int paints = 0;
};

TEST_F(StateBindTest, OnePaintPerTransactionWhileBound) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::State<int> viaConstructor = qt::UseState(0, w, scope);
  viaConstructor.Set(1);
  EXPECT_EQ(Paints(), 1);
  viaConstructor.Set(1);  // unchanged: repainted all the same
  EXPECT_EQ(Paints(), 1);
  dispose();
  viaConstructor.Set(2);
  EXPECT_EQ(Paints(), 0);

  auto [scope2, dispose2] = qt::CreateSubpkg(pkg);
  qt::State<int> bound = qt::UseState(0, {}, pkg);
  // The state lives in the outer scope and only the binding in scope2, so dispose2() ends the
  // repaints but not the state.
  bound.Bind(w, scope2);
  bound.Set(1);
  EXPECT_EQ(Paints(), 1);
  dispose2();
  bound.Set(2);
  EXPECT_EQ(Paints(), 0);
}

}  // namespace
