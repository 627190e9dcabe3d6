// Controls of loaded forms bound to States.

#include "qt/control_bindings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "qt/control_helpers.h"
#include "support/expect_panic.h"

namespace {

using qttest::W;
using Keys = std::vector<std::string>;

// Checks roundDecimals and the Bind functions that tie a form's controls to States. Each binding
// test loads a form from text, looks up its controls and binds them, which first puts the initial
// value into the control. From then on changes of the control flow into the State, and a count or
// a list of transactions shows how often; the check box tests also set the State and see the box
// stay as it was. The combo tests add that ending the binding's scope empties the box.
TEST(RoundDecimals, HalfAwayFromZeroAtTheBoxsDecimals) {
  struct Case {
    double value;
    int decimals;
    double held;
  };
  const double huge = std::numeric_limits<double>::max();
  // 0.125 and 2.5 are exact in binary, so they are true ties and go away from zero. Decimals of -1
  // count as 0, so 1.25 gives 1. The largest double times 100 would overflow and 10 to the 320th
  // is beyond a double, yet both values must come back unchanged.
  const Case cases[] = {
      {0.125, 2, 0.13}, {-0.125, 2, -0.13},  {2.5, 0, 3},     {-2.5, 0, -3},
      {0.1, 320, 0.1},  {1.25, -1, 1},       {huge, 2, huge}, {1e300, 10, 1e300},
      {0.1, 15, 0.1},   {123.456, 1, 123.5}, {-0.0, 3, -0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qt::roundDecimals(c.value, c.decimals), c.held) << c.value << " " << c.decimals;
  }
}

class ControlBindingsTest : public qttest::FormTest {};

TEST_F(ControlBindingsTest, CheckBoxesHoldTheCheckedKeys) {
  qt::Widget form = Load(W("QCheckBox", "h") + W("QCheckBox", "c") + W("QCheckBox", "c2"));
  const auto h = Child<qt::CheckBox>(form, "h"), c = Child<qt::CheckBox>(form, "c"),
             c2 = Child<qt::CheckBox>(form, "c2");
  // "G" has no box; "c" has two.
  qt::State<Keys> keys =
      qt::BindCheckBoxes<std::string>({"G", "h", "G"}, pkg, {{h, "h"}, {c, "c"}, {c2, "c"}});
  EXPECT_TRUE(h.Checked());
  EXPECT_FALSE(c.Checked() || c2.Checked());
  std::vector<Keys> seen;
  keys.OnTxnFinish(pkg, [&] { seen.push_back(keys.Val()); });
  // Checking a box appends its key even when the key is already there, so c and c2 together leave
  // "c" twice. Unchecking c2 then removes both, although c itself stays checked. "G" has no box
  // and survives throughout.
  c.SetChecked(true);
  c2.SetChecked(true);
  h.SetChecked(false);
  c2.SetChecked(false);  // every occurrence goes
  EXPECT_EQ(
      seen,
      (std::vector<Keys>{
          {"G", "h", "G", "c"}, {"G", "h", "G", "c", "c"}, {"G", "G", "c", "c"}, {"G", "G"}}));
  // One way only.
  keys.Set({"h"});
  EXPECT_FALSE(h.Checked());
}

TEST_F(ControlBindingsTest, CheckBoxFollowsOneWay) {
  qt::Widget form = Load(W("QCheckBox", "check"));
  const auto check = Child<qt::CheckBox>(form, "check");
  int transactions = 0;
  qt::State<bool> on = qt::BindCheckBox(check, true, pkg);
  on.OnTxnFinish(pkg, [&] { ++transactions; });
  EXPECT_TRUE(check.Checked());
  EXPECT_TRUE(on.Val());
  check.SetChecked(false);
  EXPECT_FALSE(on.Val());
  EXPECT_EQ(transactions, 1);
  on.Set(true);
  EXPECT_FALSE(check.Checked());
}

TEST_F(ControlBindingsTest, SpinBoxesHoldWhatTheBoxAllows) {
  qt::Widget form =
      Load(W("QSpinBox", "size", "<property name=\"maximum\"><number>72</number></property>") +
           W("QDoubleSpinBox", "spacing",
             "<property name=\"decimals\"><number>2</number></property>"
             "<property name=\"minimum\"><double>-10</double></property>"));
  const auto size = Child<qt::SpinBox>(form, "size");
  const auto spacing = Child<qt::DoubleSpinBox>(form, "spacing");
  qt::State<int> points = qt::BindSpinBox(size, 100, pkg);
  EXPECT_EQ(points.Val(), 72);  // beyond the maximum: the maximum
  qt::State<double> space = qt::BindDoubleSpinBox(spacing, 0.125, pkg);
  // The State takes what the box holds after rounding to two decimals, not the 0.125 passed in.
  EXPECT_EQ(space.Val(), 0.13);
  std::vector<int> seen;
  points.OnTxnFinish(pkg, [&] { seen.push_back(points.Val()); });
  size.SetValue(12);
  size.SetValue(12);  // no change, no signal
  // Held at the maximum, 72, which differs from 12 and therefore signals.
  size.SetValue(80);
  EXPECT_EQ(seen, (std::vector<int>{12, 72}));
  // Possible because the form lowers the minimum to -10; a double spin box starts at 0 by default.
  spacing.SetValue(-2.5);
  EXPECT_EQ(space.Val(), -2.5);
}

class ComboBindingTest : public ControlBindingsTest {
 protected:
  void SetUp() override {
    form_ = Load(W("QComboBox", "combo"));
    combo = Child<qt::ComboBox>(form_, "combo");
  }
  // Two options share the value 2, so a test can tell which of them a search picks.
  const std::vector<qt::Option<int>> options{{"一", 1}, {"二", 2}, {"二'", 2}};
  qt::ComboBox combo;

 private:
  qt::Widget form_;
};

TEST_F(ComboBindingTest, NoMatchSelectsNothing) {
  qt::State<int> value = qt::BindComboBox(combo, pkg, 7, options);
  EXPECT_EQ(qt::comboBoxGetItemCount(combo), 3);
  EXPECT_EQ(combo.CurrentIndex(), -1);
  EXPECT_EQ(value.Val(), 7);
  combo.SetCurrentIndex(0);  // by the program: reaches the State too
  EXPECT_EQ(value.Val(), 1);
  combo.SetCurrentIndex(-1);
  // With nothing selected the State goes back to the initial 7 rather than keeping the 1.
  EXPECT_EQ(value.Val(), 7);
}

TEST_F(ComboBindingTest, LaterMatchWinsAndDisposalEmptiesQuietly) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  qt::State<int> value = qt::BindComboBox(combo, scope, 2, options);
  EXPECT_EQ(combo.CurrentIndex(), 2);
  EXPECT_EQ(value.Val(), 2);
  int transactions = 0;
  // Follows on pkg, not on scope, so the counter still listens when dispose empties the box.
  value.OnTxnFinish(pkg, [&] { ++transactions; });
  // Moves from one option of value 2 to the other: the value stays 2, yet a transaction is
  // counted.
  combo.SetCurrentIndex(1);
  EXPECT_EQ(transactions, 1);
  dispose();
  EXPECT_EQ(qt::comboBoxGetItemCount(combo), 0);
  // Emptying the box changes its index too, but that change must not reach the State, which keeps
  // its 2.
  EXPECT_EQ(transactions, 1);
  EXPECT_EQ(value.Val(), 2);
}

TEST_F(ComboBindingTest, Misuse) {
  EXPECT_PANIC(qt::BindComboBox<int>(combo, pkg, 0, {}), "invalid argument");
  qt::comboBoxAppendItem(combo, "x");
  EXPECT_PANIC(qt::BindComboBox(combo, pkg, 0, options), "invalid usage");
  // Without this the leftover item would raise "invalid usage" again, and the disposed scope would
  // not be what is tested.
  qt::comboxBoxClear(combo);
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  EXPECT_PANIC(qt::BindComboBox(combo, scope, 0, options), "use of disposed pkg");
  // The refused binding must not leave options behind in the box.
  EXPECT_EQ(qt::comboBoxGetItemCount(combo), 0);
}

}  // namespace
