/*
 * Drives the advanced options window in both directions: a value chosen in a widget must reach the
 * committed AdvOpt, and a committed AdvOpt must show in the widgets. BoundWindow binds and
 * displays the window in its constructor, so the widgets can be read at once. After changing a
 * widget the tests call apply() before they read committed.
 */
#include "ui/options/win_advopt.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/options/bound_window.h"

namespace ui {
namespace {

using BoundAdvOpt = testing::BoundWindow<AdvOptWindow, AdvOpt>;

// The starting value for the tests: every flag is false and both policies hold values the window
// knows, at index 1 of the expand box and index 0 of the denominator box. The initialisers are
// positional, so they must follow the declaration order of AdvOpt.
AdvOpt allOff() {
  return AdvOpt{
      false, {"auto_expand"}, {"never_dispatch"}, false, false, false, false, false, false, false};
}

TEST(AdvancedOptionsWindow, OptionsShowAndStoreTheirValues) {
  struct Row {
    const char* combo;
    int index;
    const char* text;
    std::string stored;  // the field's value as text
  } rows[] = {
      {"sine", 0, "cos²x → 1 - sin²x", "true"},
      {"sine", 1, "sin²x → 1 - cos²x", "false"},
      {"expand", 0, "しない", "never_exapnd"},
      {"expand", 1, "自動判断（スカラー限定）", "auto_expand"},
      {"expand", 2, "いつも", "always_expand"},
      {"denominator", 0, "しない", "never_dispatch"},
      {"denominator", 1, "共通因数があるとき", "common_base_dispatch"},
      {"denominator", 2, "共通因数があるとき（係数の因数を含む）", "common_base_gcd_dispatch"},
  };
  // Any name other than sine or expand falls through to the denominator box, so a new kind of row
  // needs its own branch here and in fieldOf.
  auto boxOf = [](const AdvOptWidgets& w, const std::string& c) {
    return c == "sine" ? w.SineCosine : c == "expand" ? w.ExpandPolicy : w.DenominatorPolicy;
  };
  // The flag is turned into "true" or "false" so that one string column can serve the flag and
  // both policies.
  auto fieldOf = [](const AdvOpt& v, const std::string& c) -> std::string {
    if (c == "sine") return v.PreferSineSquared ? "true" : "false";
    return c == "expand" ? v.ExpandPolicy.V : v.DenominatorPolicy.V;
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.combo) + " " + r.text);
    // Chosen in the window, the option stores its value.
    {
      // This window is destroyed at the end of the block, before the second one is made. Some rows
      // choose what allOff already selects, such as expand 1, and there the value must simply
      // stay.
      BoundAdvOpt b(CreateAdvOptWindow, allOff());
      boxOf(b.w(), r.combo).SetCurrentIndex(r.index);
      b.apply();
      EXPECT_EQ(fieldOf(b.committed.Val(), r.combo), r.stored);
    }
    // Stored in the document, the value selects its option.
    AdvOpt stored = allOff();
    // Only the field under test differs from allOff, so the selected option can come from nothing
    // else.
    if (std::string(r.combo) == "sine") stored.PreferSineSquared = r.stored == "true";
    if (std::string(r.combo) == "expand") stored.ExpandPolicy = {r.stored};
    if (std::string(r.combo) == "denominator") stored.DenominatorPolicy = {r.stored};
    BoundAdvOpt b(CreateAdvOptWindow, stored);
    EXPECT_EQ(boxOf(b.w(), r.combo).CurrentIndex(), r.index);
    EXPECT_EQ(boxOf(b.w(), r.combo).getPropString("currentText"), r.text);
  }
}

// A stored policy the window does not know must survive an apply that changes something else.
TEST(AdvancedOptionsWindow, UnknownPolicyStaysUntilAnOptionIsChosen) {
  AdvOpt stored = allOff();
  stored.ExpandPolicy = {"expand_on_tuesdays"};
  stored.DenominatorPolicy = {""};
  BoundAdvOpt b(CreateAdvOptWindow, stored);
  // Index -1 is Qt's value for a combo box with nothing selected.
  EXPECT_EQ(b.w().ExpandPolicy.CurrentIndex(), -1);
  EXPECT_EQ(b.w().DenominatorPolicy.CurrentIndex(), -1);

  // An unrelated change gives the window something to apply while both policy boxes stay
  // unselected.
  b.w().CasualSubst.SetChecked(true);
  b.apply();
  EXPECT_EQ(b.committed.Val().ExpandPolicy.V, "expand_on_tuesdays");
  EXPECT_EQ(b.committed.Val().DenominatorPolicy.V, "");
  EXPECT_TRUE(b.committed.Val().CasualSubst);

  // Choosing an option replaces that policy alone; the other one keeps its stored text.
  b.w().ExpandPolicy.SetCurrentIndex(2);
  b.apply();
  EXPECT_EQ(b.committed.Val().ExpandPolicy.V, "always_expand");
  EXPECT_EQ(b.committed.Val().DenominatorPolicy.V, "");
}

TEST(AdvancedOptionsWindow, CheckBoxesMapToTheirFieldsInOrder) {
  using Box = qt::CheckBox AdvOptWidgets::*;
  using Field = bool AdvOpt::*;
  // Pointers to members pair each check box with its field, so one loop can test the whole table
  // and compare fields by identity.
  const struct {
    Box box;
    Field field;
    const char* text;
  } rows[] = {
      {&AdvOptWidgets::ChainRuleOnFallbackDeps, &AdvOpt::ChainRuleOnFallbackDeps,
       "依存変数の設定に従って合成函数の微分公式を適用する"},
      {&AdvOptWidgets::NumericIntegralEnabled, &AdvOpt::NumericIntegralEnabled,
       "数値積分を計算する"},
      {&AdvOptWidgets::DiffIntoIntegral, &AdvOpt::DiffIntoIntegral,
       "微分と積分を入れ替えて、積分の中身を微分する"},
      {&AdvOptWidgets::CalculusOnUnknownPower, &AdvOpt::CalculusOnUnknownPower,
       "指数が未知の場合でも、冪函数の微分・積分の公式を適用する"},
      {&AdvOptWidgets::CasualSubst, &AdvOpt::CasualSubst,
       "「代入」計算において、具体的に計算できない部分を無視する"},
      {&AdvOptWidgets::AlwaysMergePower, &AdvOpt::AlwaysMergePower,
       "底の符号を問わず、指数・冪根を常に統合する（実数範囲に限り）"},
      {&AdvOptWidgets::CancelArcTrig, &AdvOpt::CancelArcTrig,
       "逆三角函数と対応する三角函数の組み合わせを相殺させる（実数範囲に限り）"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // A new window for each row starts from allOff again, so flags set by earlier rows do not add
    // up.
    BoundAdvOpt b(CreateAdvOptWindow, allOff());
    EXPECT_EQ((b.w().*r.box).getPropString("text"), r.text);
    (b.w().*r.box).SetChecked(true);
    b.apply();
    // Just the paired field may be true. Two boxes wired to each other's fields would both fail
    // here, which a check of one field at a time with all boxes set would not reveal.
    for (const auto& other : rows) {
      EXPECT_EQ(b.committed.Val().*other.field, other.field == r.field) << other.text;
    }
    // And the stored flag checks its box when the window opens again.
    b.reopen();
    EXPECT_TRUE((b.w().*r.box).Checked());
  }
}

TEST(AdvancedOptionsWindow, FormTexts) {
  BoundAdvOpt b(CreateAdvOptWindow, allOff());
  EXPECT_EQ(b.window.RawTitle, "詳細オプション");
  EXPECT_EQ(b.window.Window.Title(), "詳細オプション");
  EXPECT_EQ(b.w().SineCosine.getPropInt("count"), 2);
  EXPECT_EQ(b.w().ExpandPolicy.getPropInt("count"), 3);
  // A false PreferSineSquared is index 1, so choosing index 0 next is a real change and puts the
  // "* " mark in the title.
  EXPECT_EQ(b.w().SineCosine.CurrentIndex(), 1);
  b.w().SineCosine.SetCurrentIndex(0);
  EXPECT_EQ(b.window.Window.Title(), "* 詳細オプション");
}

}  // namespace
}  // namespace ui
