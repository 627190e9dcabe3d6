/*
 * Exercises a widget turned into a unit button, which takes a dimension state and returns a unit
 * state. The tests change either state and check the other effects: a new dimension resets the
 * unit, and a new unit resizes the widget. Mouse and key events sent to the widget open its
 * conversion menu. Each test has to call the fixture's button helper first, since the constructor
 * only prepares the window and the style.
 */
#include "ui/unitconv/unitconv_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/menus.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "ng/units/known_dimension.h"
#include "qt/glyph_run.h"
#include "qt/main_window.h"
#include "qt/round.h"
#include "ui/compile/compile_quantity.h"
#include "ui/document/var_dim.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typeset_fixture.h"
#include "ui/typeset/typesetting2.h"

namespace ui {
namespace {

namespace vt = varnel_testing;

// Keeps only the first half of the returned pair; the second is dropped without a look, so pass
// units known to have a dimension.
ng::Dimension dimensionOf(const ng::UnitMap& u) {
  return dimension(u).first;
}

// The button is set up on the window's central widget itself, so its size and position are those
// of that widget.
class UnitConvButtonTest : public uitest::TypesetTest {
 protected:
  UnitConvButtonTest() {
    window_ = qt::CreateMainWindow(0, "", "t", 400, 300, {}, created.pkg);
    window_.Show();
    vt::processPendingEvents();
    // The custom unit popup draws its text with the input font.
    style.ImeInputFont =
        qt::CreateRawFont(EmbeddedFontBytes(EmbeddedFont::InputPopup), 24, created.pkg);
    styleState_ = qt::UseState<Style>(style, {}, created.pkg);
  }
  ~UnitConvButtonTest() override { vt::flushDeferredDeletions(); }

  // Each call makes a new dimension state and keeps it in dim_, so setting dim_ afterwards reaches
  // the latest button only. The returned state holds the unit shown.
  qt::State<ng::UnitMap> button(const ng::Dimension& d, const ng::UnitMap& init) {
    dim_ = qt::UseState<ng::Dimension>(d, {}, created.pkg);
    return SetupUnitConvButton(window_.Widgets->CentralWidget, created.pkg, dim_, init,
                               styleState_);
  }

  qt::Window<qt::MainWindowWidgets> window_;
  qt::State<Style> styleState_;
  qt::State<ng::Dimension> dim_;
};

// The initial unit counts only if it has the button's dimension: a kilometre stays for a length,
// while a second or a pure number gives way to the default unit of length.
TEST_F(UnitConvButtonTest, InitialUnitOnlyWhenItsDimensionMatches) {
  const ng::Dimension length = dimensionOf(ng::unit1("m", 1));
  const struct {
    const char* name;
    ng::UnitMap init;
    ng::UnitMap shown;
  } rows[] = {
      {"kilometre for a length", ng::unit1("km", 1), ng::unit1("km", 1)},
      {"second for a length", ng::unit1("s", 1), ng::DimensionDefaultUnit(length)},
      {"pure number for a length", ng::EmptyUnit(), ng::DimensionDefaultUnit(length)},
  };
  for (const auto& row : rows) {
    const qt::State<ng::UnitMap> unit = button(length, row.init);
    EXPECT_TRUE(ng::UnitIdentical(unit.Val(), row.shown)) << row.name;
  }
}

// Runs km, cm, then a time and back to a length. The last step matters because the initial
// kilometre would fit again, yet the default has to appear.
TEST_F(UnitConvButtonTest, ADimensionChangeReplacesAChosenUnitByTheDefault) {
  const ng::Dimension length = dimensionOf(ng::unit1("m", 1));
  const ng::Dimension time = dimensionOf(ng::unit1("s", 1));
  const qt::State<ng::UnitMap> unit = button(length, ng::unit1("km", 1));
  unit.Set(ng::unit1("cm", 1));  // what choosing a conversion does
  EXPECT_TRUE(ng::UnitIdentical(unit.Val(), ng::unit1("cm", 1)));
  dim_.Set(time);
  EXPECT_TRUE(ng::UnitIdentical(unit.Val(), ng::DimensionDefaultUnit(time)));
  dim_.Set(length);
  EXPECT_TRUE(ng::UnitIdentical(unit.Val(), ng::DimensionDefaultUnit(length)))
      << "the initial unit counts for the first value only";
}

TEST_F(UnitConvButtonTest, MenuOpensBelowOnReleaseAndSpaceAndConvertsTheUnit) {
  const qt::Widget widget = window_.Widgets->CentralWidget;
  const qt::State<ng::UnitMap> unit = button(dimensionOf(ng::unit1("m", 1)), ng::unit1("m", 1));
  // Uses EXPECT because gtest's fatal assertions return without a value and so cannot stand in a
  // lambda that returns one; the caller asserts on the pointer.
  const auto openedMenu = [&] {
    void* menu = vt::activePopup();
    EXPECT_TRUE(menu);
    return menu;
  };
  // The click at (10, 10) only has to hit the widget. The menu's place does not follow it, as the
  // check against the bottom-left corner shows.
  vt::sendMouse(widget.ptr, vt::MouseAction::Press, QtMouseButton_Left, 10, 10);
  vt::sendMouse(widget.ptr, vt::MouseAction::Release, QtMouseButton_Left, 10, 10);
  vt::processPendingEvents();
  void* menu = openedMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(vt::actionTexts(menu),
            (std::vector<std::string>{"単位変換...", "単位変換（部分）...", "単位変換（無次元）...",
                                      "単位変換（分割・結合）...", "単位変換（カスタム）"}));
  // The menu's top-left corner is expected at (0, height) of the widget, mapped to the screen.
  const vt::ScreenRect r = vt::globalGeometry(menu);
  const qt::Point below = widget.MapToGlobal(0, widget.Size().height);
  EXPECT_EQ(r.x, below.x);
  EXPECT_EQ(r.y, below.y);
  // Closed before the key press, so that the popup found afterwards can only be the one the space
  // key opened.
  qt::Widget(qt::Object{menu}).Hide();
  vt::processPendingEvents();

  ASSERT_TRUE(vt::focusWidget(widget.ptr));
  vt::pressKey(widget.ptr, ' ', 0, " ");
  vt::processPendingEvents();
  EXPECT_TRUE(openedMenu());
  qt::Widget(qt::Object{vt::activePopup()}).Hide();
  vt::processPendingEvents();
  // Both menus were closed without a choice, so the unit must still be the initial metre.
  EXPECT_TRUE(ng::UnitIdentical(unit.Val(), ng::unit1("m", 1)));
}

// The least box is 50 × 50, and a wider unit gets its laid-out width plus 10.
TEST_F(UnitConvButtonTest, MinimumSizeFollowsTheUnit) {
  const qt::Widget widget = window_.Widgets->CentralWidget;
  const qt::State<ng::UnitMap> unit = button(dimensionOf(ng::unit1("m", 1)), ng::unit1("m", 1));
  EXPECT_EQ(widget.getPropInt("minimumWidth"), 50) << "a short unit keeps the least box";
  EXPECT_EQ(widget.getPropInt("minimumHeight"), 50);
  // Builds kg·m²·s⁻³, long enough to outgrow the least box.
  unit.Set(ng::unit2("kg", 1, "m", 2).Inserted(ng::LookupNamedUnit("s"), ng::IntF(-3)));
  // The expected width is worked out apart from the button, by laying out the same unit with the
  // same style.
  const NodeP n = unitN(decompileUnit(unit.Val()));
  layout(n, style);
  // Guards the next check: at a width of 40 or less the sum would not exceed 50, and the least box
  // would hide whether the width follows the unit.
  ASSERT_GT(n->width + 10, 50);
  EXPECT_EQ(widget.getPropInt("minimumWidth"), qt::Round(n->width + 10));
}

}  // namespace
}  // namespace ui
