// Controls of loaded forms bound to States.

#include "qt/control_bindings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

using qttest::W;
using Keys = std::vector<std::string>;

TEST(RoundDecimals, HalfAwayFromZeroAtTheBoxsDecimals) {
  struct Case {
    double value;
    int decimals;
    double held;
  };
  const double huge = std::numeric_limits<double>::max();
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

}  // namespace
