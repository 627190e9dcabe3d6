/*
 * Covers the slider's scale, the split of a number into significand and power, and the popup that
 * edits a quantity through them. The popup tests open it on a laid-out node, act on its fields,
 * slider, buttons or keys, and read the pairs of previous and next expression that it hands to its
 * callback. Each opening has its own sub-package, which the close callback disposes, while the
 * popup, its parent window and the style last for the whole test.
 */
#include "ui/windows/quantity_edit_window.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/varnel.h"
#include "qt/glyph_run.h"
#include "qt/main_window.h"
#include "support/expect_panic.h"
#include "ui/quantity/slider_table.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/typeset_fixture.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// The scale runs in hundredths: position n stands for (n + 1) / 100, so 0 is 0.01, 99 is 1.0 and
// 999 is 10.0. Both directions are compared with the table for the 1000 positions.
TEST(QuantitySlider, EveryPositionMapsToItsSignificandAndBack) {
  for (int n = 0; n < 1000; ++n) {
    ASSERT_EQ(sliderValueToSignificand(n), kSliderSignificands[n]) << n;
    ASSERT_EQ(significandToSliderValue(kSliderSignificands[n]), n) << n;
  }
  EXPECT_EQ(sliderValueToSignificand(0), "0.01");
  EXPECT_EQ(sliderValueToSignificand(99), "1.0");
  EXPECT_EQ(sliderValueToSignificand(999), "10.0");
  EXPECT_PANIC(sliderValueToSignificand(std::numeric_limits<std::int32_t>::min()),
               "invalid argument");
}

// A text between two positions goes to the nearer one, with ties upward: 0.014 stays at position
// 0, while 0.015 counts as 0.02 and gives 1. Values below the scale end at 0 and values above it
// at 999, which is also the answer for a text that gives no usable number.
TEST(QuantitySlider, SignificandsOutsideTheScaleClamp) {
  const struct {
    const char* text;
    int value;
  } rows[] = {
      {"0.001", 0}, {"0.0", 0},    {"0.014", 0},  {"0.015", 1}, {"1.5", 149},
      {"1.50", 149}, {"25", 999},  {"10.0", 999}, {"9.995", 999},
      {"", 999},     {"abc", 999}, {"1.0e400000", 999},
  };
  for (const auto& r : rows) EXPECT_EQ(significandToSliderValue(r.text), r.value) << r.text;
}

// The significand has one digit before the point and no trailing zeros: 12.5 is 1.25 with power 1,
// and 0.003 is 3 with power -3. Zero gets the power 0.
TEST(QuantitySignificand, SplitsTheNumberIntoSignificandAndPower) {
  const struct {
    const char* number;
    const char* significand;
    int power;
  } rows[] = {
      {"1500.0", "1.5", 3}, {"5", "5", 0},     {"12.5", "1.25", 1},
      {"0.003", "3", -3},   {"2.5e4", "2.5", 4}, {"0.0", "0", 0},
  };
  for (const auto& r : rows) {
    const auto split = splitSignificand(r.number);
    ASSERT_TRUE(split.has_value()) << r.number;
    EXPECT_EQ(split->first, r.significand) << r.number;
    EXPECT_EQ(split->second, r.power) << r.number;
  }
  EXPECT_FALSE(splitSignificand("1.0000000000000000000000000000000000001").has_value())
      << "more than 34 digits";
}

class QuantityPopupTest : public uitest::TypesetTest {
 protected:
  QuantityPopupTest() {
    // The popup is opened over this window's central widget, so the window is shown, at a fixed
    // place, before a test opens the popup.
    window_ = qt::CreateMainWindow(0, "", "t", 600, 500, {}, created.pkg);
    window_.Move(0, 0);
    window_.Show();
    vt::processPendingEvents();
    // The unit field's input popup measures with its own font.
    style.ImeInputFont =
        qt::CreateRawFont(EmbeddedFontBytes(EmbeddedFont::InputPopup), 24, created.pkg);
    // The state is made from the style as it is now, so the input font has to be set before this
    // line.
    styleState_ = qt::UseState<Style>(style, {}, created.pkg);
    // The callback only records. Nothing hands the new expression back to the popup, so the chain
    // of edits that a test checks is the popup's own work.
    popup_ = CreateQtyEditWindow(created.pkg, [this](const ExprP& previous, const ExprP& next) {
      edits_.push_back({previous, next});
    });
  }
  // created comes from the base class, so its package is still there while this body runs. Hiding
  // comes first, since a test may end with the popup open.
  ~QuantityPopupTest() override {
    popup_.window.Hide();
    vt::processPendingEvents();
    vt::flushDeferredDeletions();
  }

  // Opens the popup on a quantity node at (50, 300) of the content.
  bool open(const char* quantity) {
    quantity_ = Expr0(ExprType::Quantity, quantity);
    node_ = laidOut(quantity);
    // The node gets the very expression kept in quantity_, so that a test can recognise it as the
    // previous one of the first edit.
    node_->exprInfo.expr = quantity_;
    // opening_ and disposed_ describe the latest opening only, so a test that opens the popup
    // again closes it first.
    opening_ = qt::CreateSubpkg(created.pkg);
    disposed_ = false;
    const bool opened =
        popup_.Popup(NodeGeometry{node_, 50, 300}, Scroll{0, 0}, Pad{10, 10, 0, 0}, styleState_,
                     window_.Widgets->CentralWidget, opening_.pkg, [this] {
                       disposed_ = true;
                       opening_.dispose();
                     });
    vt::processPendingEvents();
    return opened;
  }
  const QtyEditWidgets& w() const { return *popup_.window.Widgets; }
  // An empty text stands for no edit so far.
  std::string lastApplied() const { return edits_.empty() ? "" : edits_.back().second->content; }

  qt::Window<qt::MainWindowWidgets> window_;
  qt::State<Style> styleState_;
  QtyEditWindow popup_;
  ExprP quantity_;
  NodeP node_;
  qt::CreatedPkg opening_;
  bool disposed_ = false;
  std::vector<std::pair<ExprP, ExprP>> edits_;
};

// 1500.0 is 1.5 with power 3, and 1.5 is 150 hundredths, hence slider position 149.
TEST_F(QuantityPopupTest, OpensOnTheQuantitysSignificandPowerAndSlider) {
  ASSERT_TRUE(open("$1500.0$m,1,1"));
  EXPECT_TRUE(popup_.window.Visible());
  EXPECT_EQ(popup_.window.Title(), "数値");
  EXPECT_EQ(w().Significand.Text(), "1.5");
  EXPECT_EQ(w().Power.Text(), "3");
  EXPECT_EQ(w().Slider.Value(), 149);
  EXPECT_TRUE(edits_.empty()) << "opening changes nothing";
}

TEST_F(QuantityPopupTest, EachChangeIsAppliedOnceAndChained) {
  ASSERT_TRUE(open("$1500.0$m,1,1"));
  const std::string strike(kInvalidFieldStyle);
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* applied;  // the last quantity handed over; null: no new edit
    const char* significand;
    const char* power;
    int slider;
    bool significandStruck;
  };
  // Each step goes on from the state the last one left. Slider 249 is 2.5, which with power 3
  // gives 2500.0; typing 25 then gives 25000, written 2.5e4, while the slider stops at 999. The
  // text 1. counts as 1.0. The text 1e5 is struck and leaves slider and quantity alone, and 1.00
  // clears the mark without an edit, because the quantity would be the same. From power 0, ÷10
  // gives 0.1, and two ×10 lead through 1.0 to 10.0.
  const Step steps[] = {
      {"slider to 249", [&] { w().Slider.SetValue(249); }, "$2500.0$m,1,1", "2.5", "3", 249, false},
      {"significand 25", [&] { w().Significand.SetText("25"); }, "$2.5e4$m,1,1", "25", "3", 999,
       false},
      {"power 0", [&] { w().Power.SetText("0"); }, "$25.0$m,1,1", "25", "0", 999, false},
      {"significand 1.", [&] { w().Significand.SetText("1."); }, "$1.0$m,1,1", "1.", "0", 99,
       false},
      {"significand 1e5", [&] { w().Significand.SetText("1e5"); }, nullptr, "1e5", "0", 99, true},
      {"significand 1.00 means the same", [&] { w().Significand.SetText("1.00"); }, nullptr,
       "1.00", "0", 99, false},
      {"÷10 at power 0", [&] { w().Div10.Click(); }, "$0.1$m,1,1", "1.00", "-1", 99, false},
      {"×10 twice", [&] { w().Mul10.Click(); w().Mul10.Click(); }, "$10.0$m,1,1", "1.00", "1",
       99, false},
  };
  for (const Step& step : steps) {
    const std::size_t before = edits_.size();
    step.act();
    vt::processPendingEvents();
    if (step.applied) {
      // More than one edit is allowed here, since the last step clicks twice and produces two.
      ASSERT_GT(edits_.size(), before) << step.name;
      EXPECT_EQ(lastApplied(), step.applied) << step.name;
    } else {
      EXPECT_EQ(edits_.size(), before) << step.name;
    }
    EXPECT_EQ(w().Significand.Text(), step.significand) << step.name;
    EXPECT_EQ(w().Power.Text(), step.power) << step.name;
    EXPECT_EQ(w().Slider.Value(), step.slider) << step.name;
    EXPECT_EQ(w().Significand.getPropString("styleSheet"), step.significandStruck ? strike : "")
        << step.name;
  }
  // One edit per change of the text, each replacing the one before.
  ASSERT_FALSE(edits_.empty());
  EXPECT_EQ(edits_.front().first, quantity_);
  // The previous expression of an edit must be the very one handed over before it, and the two
  // contents must differ, so an edit that changes nothing would fail here.
  for (std::size_t i = 1; i < edits_.size(); ++i) {
    EXPECT_EQ(edits_[i].first, edits_[i - 1].second) << i;
    EXPECT_NE(edits_[i].first->content, edits_[i].second->content) << i;
  }
}

// Escape in the significand or the power field ends its editing and leaves
// the popup open, the quantity as it is; a second Escape closes the popup.
TEST_F(QuantityPopupTest, EscapeInAFieldEndsItsEditingASecondEscapeClosesThePopup) {
  for (const qt::LineEdit& field : {w().Significand, w().Power}) {
    ASSERT_TRUE(open("$1500.0$m,1,1"));
    ASSERT_TRUE(vt::focusWidget(field.ptr));
    // Both presses go to the same field. At the second one it no longer has the focus, and the
    // popup has to close all the same.
    const auto escape = [&] {
      vt::pressKey(field.ptr, QtKey_Escape, 0, "\x1b");
      vt::releaseKey(field.ptr, QtKey_Escape, 0, "\x1b");
      vt::processPendingEvents();
    };
    escape();
    EXPECT_FALSE(field.HasFocus());
    EXPECT_TRUE(popup_.window.Visible()) << "the first Escape ends the editing";
    EXPECT_FALSE(disposed_);
    escape();
    EXPECT_FALSE(popup_.window.Visible());
    EXPECT_TRUE(disposed_);
    EXPECT_TRUE(edits_.empty());
  }
}

TEST_F(QuantityPopupTest, InvalidPowerIsStruckAndNotApplied) {
  ASSERT_TRUE(open("$2.0"));
  w().Power.SetText("");
  EXPECT_EQ(w().Power.getPropString("styleSheet"), std::string(kInvalidFieldStyle));
  // This number does not fit 32 bits, so like the empty text it must produce no edit. The valid 2
  // afterwards gives 2.0 * 10^2, which is 200.0.
  w().Power.SetText("99999999999");
  EXPECT_TRUE(edits_.empty());
  w().Power.SetText("2");
  EXPECT_EQ(w().Power.getPropString("styleSheet"), "");
  EXPECT_EQ(lastApplied(), "$200.0");
}

TEST_F(QuantityPopupTest, PowerStopsAtTheIntegerLimits) {
  ASSERT_TRUE(open("$2.0"));
  // One step below this power would not fit 32 bits, so ÷10 has to leave the field as it is; ×10
  // at the upper limit does the same.
  w().Power.SetText(std::to_string(std::numeric_limits<std::int32_t>::min()));
  w().Div10.Click();
  EXPECT_EQ(w().Power.Text(), std::to_string(std::numeric_limits<std::int32_t>::min()));
  w().Power.SetText(std::to_string(std::numeric_limits<std::int32_t>::max()));
  w().Mul10.Click();
  EXPECT_EQ(w().Power.Text(), std::to_string(std::numeric_limits<std::int32_t>::max()));
  // Beyond the decimal range the text goes in as typed.
  EXPECT_EQ(lastApplied(), "$2e2147483647");
}

TEST_F(QuantityPopupTest, NumberThatDoesNotParseExactlyOpensNothing) {
  EXPECT_FALSE(open("$1.0000000000000000000000000000000000001"));
  EXPECT_FALSE(popup_.window.Visible());
}

TEST_F(QuantityPopupTest, ReturnHidesAndEndsTheOpening) {
  ASSERT_TRUE(open("$1500.0"));
  w().Slider.SetValue(249);
  vt::focusWidget(w().Significand.ptr);
  // The press alone ends the opening, so no release follows.
  vt::pressKey(w().Significand.ptr, QtKey_Enter1, 0, "\r");
  vt::processPendingEvents();
  EXPECT_FALSE(popup_.window.Visible());
  EXPECT_TRUE(disposed_);
  EXPECT_EQ(lastApplied(), "$2500.0");
  // Nothing of the opening is connected any more.
  const std::size_t before = edits_.size();
  // The slider outlives the opening and can still be moved; its link to the edits went with the
  // disposed scope.
  w().Slider.SetValue(500);
  EXPECT_EQ(edits_.size(), before);
}

TEST_F(QuantityPopupTest, AUnitEnteredInTheUnitFieldIsApplied) {
  ASSERT_TRUE(open("$1500.0$m,1,1"));
  w().Slider.SetValue(249);
  vt::processPendingEvents();
  ASSERT_EQ(lastApplied(), "$2500.0$m,1,1");
  // Press and release together make the click that brings up the unit's own input popup.
  vt::sendMouse(w().Unit.ptr, vt::MouseAction::Press, QtMouseButton_Left, 10, 10);
  vt::sendMouse(w().Unit.ptr, vt::MouseAction::Release, QtMouseButton_Left, 10, 10);
  vt::processPendingEvents();
  // The unit's input popup opens over the quantity popup and takes the keys.
  void* input = vt::activePopup();
  ASSERT_NE(input, nullptr);
  // The quantity popup is itself a popup, so a non-null result does not yet show that the unit's
  // input has opened.
  ASSERT_NE(input, popup_.window.ptr);
  for (const char c : std::string("km/h")) {
    // Qt's codes for letter keys are those of the capitals, so k is sent with the code of K and
    // the text "k". The slash is its own code.
    const bool letter = c >= 'a' && c <= 'z';
    vt::pressKey(input, letter ? c - 'a' + 'A' : c, 0, std::string(1, c));
  }
  vt::pressKey(input, QtKey_Enter1, 0, "\r");
  vt::processPendingEvents();
  // km/h is stored as two unit parts: km with exponent 1 and h with exponent -1.
  EXPECT_EQ(lastApplied(), "$2500.0$km,1,1$h,-1,1") << "the number stays, the unit changes";
  EXPECT_TRUE(popup_.window.Visible()) << "entering the unit does not close the popup";
  EXPECT_FALSE(disposed_);
  // The number still follows the slider, with the new unit.
  w().Slider.SetValue(99);
  vt::processPendingEvents();
  EXPECT_EQ(lastApplied(), "$1000.0$km,1,1$h,-1,1");
}

TEST_F(QuantityPopupTest, KeyFiltersLetOnlyDigitsAndThePointIn) {
  ASSERT_TRUE(open("$1.0"));
  const struct {
    qt::Widget field;
    const char* keys;
    const char* text;
  } rows[] = {
      {w().Significand, "2.5-e", "2.5"},
      {w().Power, "1.-2", "12"},
  };
  for (const auto& row : rows) {
    // The filter acts on keys only: SetText can put in a text that typing could not, such as the
    // 1e5 of an earlier test. The field is emptied so that the result holds nothing but the typed
    // keys.
    qt::LineEdit(row.field).SetText("");
    vt::focusWidget(row.field.ptr);
    for (const char* k = row.keys; *k; ++k) {
      // Each character is sent as a key of its own, so a refused one drops out alone: in the power
      // field "1.-2" loses the point and the minus and leaves 12.
      const std::string text(1, *k);
      const int code = *k >= 'a' && *k <= 'z' ? *k - 'a' + 'A' : *k;
      vt::pressKey(row.field.ptr, code, 0, text);
      vt::releaseKey(row.field.ptr, code, 0, text);
    }
    vt::processPendingEvents();
    EXPECT_EQ(qt::LineEdit(row.field).Text(), row.text) << row.keys;
  }
}

}  // namespace
}  // namespace ui
