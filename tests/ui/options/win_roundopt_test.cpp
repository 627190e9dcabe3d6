/*
 * Tests the window that chooses between showing all digits, stored as -1, and rounding to a number
 * of digits from 2 to 33. Each case binds the window to a stored number, works the two radio
 * buttons and the digit box, and compares the look of the widgets and the number committed by
 * apply().
 */
#include "ui/options/win_roundopt.h"

#include <gtest/gtest.h>

#include "ui/options/bound_window.h"

namespace ui {
namespace {

using BoundRoundOpt = testing::BoundWindow<RoundOptWindow, std::int32_t>;

struct Look {
  bool all, rounding;
  int box;
  bool boxEnabled, labelsEnabled;
  friend bool operator==(const Look&, const Look&) = default;
};
// Both labels fold into one flag, so a single disabled label already reads as disabled.
Look look(const BoundRoundOpt& b) {
  const RoundOptWidgets& w = b.w();
  return {w.RoundingDisabled.Checked(), w.RoundingEnabled.Checked(), w.NumDigits.Value(),
          w.NumDigits.getPropBool("enabled"),
          w.NumDigitsLabel1.getPropBool("enabled") && w.NumDigitsLabel2.getPropBool("enabled")};
}

TEST(NumberDisplayWindow, StoredDigitsAsShownAndCommitted) {
  const struct {
    std::int32_t stored;
    Look shown;
    std::int32_t committed;  // after a change of nothing but the dirty mark
  } rows[] = {
      {-1, {true, false, 7, false, false}, -1},  // the form's 7 stays in the box
      {8, {false, true, 8, true, true}, 8},     {2, {false, true, 2, true, true}, 2},
      {33, {false, true, 33, true, true}, 33},  {50, {false, true, 33, true, true}, 33},
      {1, {false, true, 2, true, true}, 2},     {0, {false, true, 2, true, true}, 2},
  };
  // Stored numbers outside the box's range are pulled to its nearest end: 50 shows and commits as
  // 33, and 0 as 2. Since apply() needs a modified window, each row flips the radio buttons away
  // and back, which ends at the same choice.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.stored);
    BoundRoundOpt b(CreateRoundOptWindow, r.stored);
    EXPECT_EQ(look(b), r.shown);
    // Toggling a radio button there and back marks the window modified.
    if (r.stored == -1) {
      b.w().RoundingEnabled.SetChecked(true);
      b.w().RoundingDisabled.SetChecked(true);
    } else {
      b.w().RoundingDisabled.SetChecked(true);
      b.w().RoundingEnabled.SetChecked(true);
    }
    ASSERT_TRUE(b.modified());
    b.apply();
    EXPECT_EQ(b.committed.Val(), r.committed);
  }
}

TEST(NumberDisplayWindow, ChoosingRoundingTakesTheBoxValue) {
  BoundRoundOpt b(CreateRoundOptWindow, 12);
  b.w().NumDigits.SetValue(20);
  // Disabling rounding commits -1, but the 20 typed before stays in the box and is committed once
  // rounding is chosen again.
  b.w().RoundingDisabled.SetChecked(true);
  b.apply();
  EXPECT_EQ(b.committed.Val(), -1);
  // The box keeps what it last showed while "all digits" is bound.
  b.reopen();
  EXPECT_EQ(look(b), (Look{true, false, 20, false, false}));

  b.w().RoundingEnabled.SetChecked(true);
  EXPECT_EQ(look(b), (Look{false, true, 20, true, true}));
  b.apply();
  EXPECT_EQ(b.committed.Val(), 20);
  b.w().NumDigits.SetValue(5);
  b.apply();
  EXPECT_EQ(b.committed.Val(), 5);
}

TEST(NumberDisplayWindow, FormTexts) {
  BoundRoundOpt b(CreateRoundOptWindow, -1);
  EXPECT_EQ(b.window.RawTitle, "数値の表示形式");
  EXPECT_EQ(b.w().RoundingDisabled.getPropString("text"), "すべての有効数字を表示");
  EXPECT_EQ(b.w().RoundingEnabled.getPropString("text"), "四捨五入");
  EXPECT_EQ(b.w().NumDigitsLabel1.Text(), "有効数字：");
  EXPECT_EQ(b.w().NumDigitsLabel2.Text(), "桁");
  EXPECT_EQ(b.w().NumDigits.getPropInt("minimum"), 2);
  EXPECT_EQ(b.w().NumDigits.getPropInt("maximum"), 33);
}

}  // namespace
}  // namespace ui
