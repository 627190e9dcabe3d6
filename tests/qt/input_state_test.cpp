// States following controls: one transaction per hook firing, each with
// the value read then.

#include "qt/input_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "form_fixture.h"
#include "state_fixture.h"

namespace {

using rxtest::Log;

class InputStateTest : public qttest::StateTest {};

// A hook the test fires by hand.
struct FakeHook {
  std::vector<qt::Hook> handlers;
  qt::SignalHook hook() {
    return [this](const qt::Pkg&, qt::Hook h) { handlers.push_back(std::move(h)); };
  }
  void Fire() const {
    for (const qt::Hook& h : handlers) h();
  }
};

TEST_F(InputStateTest, EveryFiringIsATransactionWithTheValueReadThen) {
  FakeHook a, b;
  int control = 3;
  int reads = 0;
  IntState s = qt::UseInputState2(a.hook(), b.hook(), {}, pkg, [&] {
    ++reads;
    return control;
  });
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(s.Val(), 3);
  Watch("s", s, pkg);
  a.Fire();  // the control still reads the old value
  control = 4;
  b.Fire();
  EXPECT_EQ(trace.Take(), (Log{"0 notify s", "0 notify s"}));
  EXPECT_EQ(s.Val(), 4);
  EXPECT_EQ(reads, 3);
}

class InputStateFormTest : public qttest::FormTest {};

TEST_F(InputStateFormTest, SpinBoxValue) {
  qt::Widget form = Load(qttest::W("QSpinBox", "spin"));
  auto spin = Child<qt::SpinBox>(form, "spin");
  spin.SetValue(5);
  qt::State<int> s = qt::UseInputState1(std::bind_front(&qt::SpinBox::OnChange, spin), {}, pkg,
                                        [spin] { return spin.Value(); });
  EXPECT_EQ(s.Val(), 5);
  std::vector<int> seen;
  s.OnTxnFinish(pkg, [&] { seen.push_back(s.Val()); });
  spin.setPropInt("value", 8);
  EXPECT_EQ(seen, std::vector<int>{8});
}

// Checking one radio button unchecks the other: two firings, the other's
// first, each reading the group as it is by then.
TEST_F(InputStateFormTest, RadioGroupClickFiresBothHooks) {
  qt::Widget form = Load(qttest::W("QRadioButton", "a") + qttest::W("QRadioButton", "b"));
  auto a = Child<qt::RadioButton>(form, "a");
  auto b = Child<qt::RadioButton>(form, "b");
  a.SetChecked(true);
  Log fired;
  a.OnToggle(pkg, [&] { fired.push_back("a"); });
  b.OnToggle(pkg, [&] { fired.push_back("b"); });
  qt::State<std::string> choice = qt::UseInputState2(
      std::bind_front(&qt::RadioButton::OnToggle, a),
      std::bind_front(&qt::RadioButton::OnToggle, b), {}, pkg,
      [a, b] { return std::string(a.Checked() ? "a" : "") + (b.Checked() ? "b" : ""); });
  EXPECT_EQ(choice.Val(), "a");
  Log seen;
  choice.OnTxnFinish(pkg, [&] { seen.push_back(fired.back() + ":" + choice.Val()); });
  varnel_testing::clickButton(b.ptr);
  EXPECT_EQ(fired, (Log{"a", "b"}));
  EXPECT_EQ(seen, (Log{"a:b", "b:b"}));
}

}  // namespace
