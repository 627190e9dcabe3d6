/*
 * Runs the dimension field on a real offscreen widget: its menu, the keys and clicks that open it,
 * its size, its spoken text and its custom window. setupDimField joins the fixture's widget to a
 * Value state, a Menu and a slot for the custom window. The tests either act on widgets and read
 * the state, or set the state and read the widget's properties. Expected sizes come from laying
 * out the dimension's own node with the same fonts, so they follow the font instead of being fixed
 * numbers.
 */
#include "ui/fields/dim_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/testing/actions.h"
#include "bridge/testing/images.h"
#include "ng/units/known_dimension.h"
#include "qt/fake_gui_loop.h"
#include "qt/round.h"
#include "qt/text_services.h"
#include "support/expect_panic.h"
#include "ui/document/var_dim.h"
#include "ui/fields/field_fixture.h"
#include "ui/typeset/layout.h"

namespace {

namespace vt = varnel_testing;
using ng::Dimension;

const Dimension kVelocity = ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -1);

class DimField : public fieldtest::FieldTest {
 protected:
  // Turns the fixture's bare widget into a dimension field, so a test calls it before sending
  // events or reading sizes.
  ui::dimFieldParts setup(const Dimension& d, ui::DimFieldPopupPosition position) {
    return ui::setupDimField(field, pkg, {d, position, style});
  }
  // The "カスタム..." entry of the field's menu.
  static qt::Action customAction(const ui::dimFieldParts& f) {
    // Relies on the custom entry being the last action, the order that the first test checks.
    return qt::Action(qt::Object{vt::widgetActions(f.Menu.ptr).back()});
  }
};

TEST_F(DimField, TheMenuOffersEveryKnownDimensionThenCustom) {
  const ui::dimFieldParts f = setup(Dimension(), 0);
  EXPECT_EQ(vt::actionTexts(f.Menu.ptr), (std::vector<std::string>{"次元を選ぶ...", "カスタム..."}));
  const std::vector<void*> entries = vt::widgetActions(f.Menu.ptr);
  void* choose = vt::actionMenu(entries[0]);
  ASSERT_NE(choose, nullptr);
  std::vector<std::string> expected;
  // Kept in table order, so that position i in the submenu can be matched with known[i] below.
  for (const auto& [description, d] : ng::KnownDimensions()) expected.emplace_back(description);
  EXPECT_EQ(vt::actionTexts(choose), expected);

  // Choosing one sets the field in one transaction.
  int commits = 0;
  f.Value.OnTxnFinish(pkg, [&] { ++commits; });
  const auto known = ng::KnownDimensions();
  // Out of order and with both ends of the table, so a shift between menu and table would show.
  // Three choices must give three commits.
  for (std::size_t i : {std::size_t{3}, std::size_t{0}, known.size() - 1}) {
    qt::Action(qt::Object{vt::widgetActions(choose)[i]}).Trigger();
    EXPECT_EQ(f.Value.Val(), known[i].second) << known[i].first;
  }
  EXPECT_EQ(commits, 3);
}

TEST_F(DimField, OpensOnAReleaseSpaceMenuAndShiftF10) {
  const ui::dimFieldParts f = setup(Dimension(), 0);
  const struct {
    const char* what;
    // Function keys are numbered in sequence, so F1 + 9 is F10.
    int key, modifiers;
  } keys[] = {{"Space", ' ', 0}, {"Menu", QtKey_Menu, 0}, {"Shift+F10", QtKey_F1 + 9, QtModifier_Shift}};
  for (const auto& k : keys) {
    focus();
    // Only the press is sent: the keys open the menu without waiting for a release, unlike the
    // mouse button.
    vt::pressKey(field.ptr, k.key, k.modifiers, k.key == ' ' ? " " : "");
    vt::processPendingEvents();
    EXPECT_TRUE(f.Menu.Visible()) << k.what;
    f.Menu.Hide();
  }
  focus();
  key('M', 0, "m");
  EXPECT_FALSE(f.Menu.Visible());
  click(QtMouseButton_Right);
  EXPECT_FALSE(f.Menu.Visible());
  click(QtMouseButton_Left);
  ASSERT_TRUE(f.Menu.Visible());
  // At the field's bottom-left corner.
  const vt::ScreenRect r = vt::globalGeometry(f.Menu.ptr);
  // The fixture makes the field 60 high, so the local point (0, 60) is its bottom-left corner,
  // compared here in screen coordinates.
  EXPECT_EQ((qt::Point{double(r.x), double(r.y)}), field.MapToGlobal(0, 60));
  f.Menu.Hide();
}

TEST_F(DimField, TheSizeAndNameFollowTheDimension) {
  // Stands in for the real event loop, so that the Advance calls below decide how much time passes
  // between the key presses.
  qttest::FakeGuiLoop loop;
  std::vector<std::string> said;
  const qt::AnnouncerOverride announcer(
      [&](std::string_view text, int) { said.emplace_back(text); });
  const ui::dimFieldParts f = setup(kVelocity, 0);
  // The first part is the text of the label whose buddy is the field; the fixture sets up that
  // link.
  EXPECT_EQ(field.getPropString("accessibleName"), "欄 次元切り替えボタン");
  for (const Dimension& d : {kVelocity, Dimension().WithNewPower(ng::kBaseLength, ng::ReduceF(1, 2))}) {
    f.Value.Set(d);
    ui::NodeP n = ui::dimensionN(d);
    ui::Layout(*n, style.Val().FontPalette);
    // Both nodes plus their margins stay within 150, so the least width applies. The height has no
    // such floor here and is the node's height plus 5 above and 5 below.
    EXPECT_EQ(minWidth(), 150);
    EXPECT_EQ(minHeight(), qt::Round(n->height + 10));
  }
  f.Value.Set(kVelocity);
  focus();
  // Two Ctrl presses 100 apart count as a double press. The longer wait afterwards lets the
  // announcement arrive, and it must come exactly once.
  for (int i = 0; i < 2; ++i) {
    vt::pressKey(field.ptr, QtKey_Ctrl, 0, "");
    loop.Advance(100);
  }
  loop.Advance(1000);
  EXPECT_EQ(said, std::vector<std::string>{"[速度](lかける(tのマイナス1じょう))"});
}

// The columns of the picture that hold ink darker than mid-grey.
std::vector<int> darkColumns(const vt::Image& image) {
  // Filled from left to right, with the break adding a column once however many dark pixels it
  // has, so back() is the rightmost inked column.
  std::vector<int> columns;
  for (int x = 0; x < image.width; ++x) {
    for (int y = 0; y < image.height; ++y) {
      const vt::Pixel p = image.at(x, y);
      // Compares the sum of the channels with 384: (100, 100, 100) gives 300 and counts as ink,
      // (200, 200, 200) gives 600 and does not.
      if (p.red + p.green + p.blue < 3 * 128) {
        columns.push_back(x);
        break;
      }
    }
  }
  return columns;
}

// A dimension wider than the field's 150 pixels widens it, so that at its
// smallest the field still shows the whole text, closing bracket included,
// inside its right margin.
TEST_F(DimField, AWideDimensionWidensTheFieldToShowItWhole) {
  const Dimension custom = Dimension()
                               .WithNewPower(ng::kBaseLength, ng::ReduceF(-1, 2))
                               .WithNewPower(ng::kBaseMass, ng::ReduceF(3, 2))
                               .WithNewPower(ng::kBaseTime, ng::ReduceF(-5, 3))
                               .WithNewPower(ng::kBaseCurrent, ng::ReduceF(2, 1))
                               .WithNewPower(ng::kBaseTemperature, ng::ReduceF(-1, 1));
  // The widest of the known dimensions, and one of many bases.
  Dimension widest;
  double widestWidth = 0;
  for (const auto& [description, d] : ng::KnownDimensions()) {
    // The width is measured with the field's own fonts, so the choice stays right when the table
    // or the font changes.
    ui::NodeP n = ui::dimensionN(d);
    ui::Layout(*n, style.Val().FontPalette);
    if (n->width > widestWidth) widestWidth = n->width, widest = d;
  }
  const ui::dimFieldParts f = setup(Dimension(), 0);
  for (const Dimension& d : {Dimension(), widest, custom}) {
    SCOPED_TRACE(ui::dimensionAltText(d));
    f.Value.Set(d);
    ui::NodeP n = ui::dimensionN(d);
    ui::Layout(*n, style.Val().FontPalette);
    // A node 100 wide stays at the least width of 150, while one 200 wide asks for 210.
    EXPECT_EQ(minWidth(), std::max(150, qt::Round(n->width + 10)));
    // Shrinks the field to its minimum, the size at which text would be cut off first.
    field.Resize(minWidth(), minHeight());
    const vt::Image picture = vt::grabWidget(field.ptr);
    ASSERT_EQ(picture.width, minWidth());
    // At a width of 150 the right margin is columns 145 to 149. The check below accepts ink up to
    // column 146, which leaves two columns of slack.
    const std::vector<int> ink = darkColumns(picture);
    ASSERT_FALSE(ink.empty());
    // The text ends inside the margin of 5, not at the edge.
    EXPECT_LE(ink.back(), picture.width - 4);
  }
  // Without this the known dimensions could all fit into 150, and the loop would pass for them
  // without testing any widening.
  EXPECT_GT(widestWidth + 10, 150) << "a known dimension wider than the field's least width";
}

TEST_F(DimField, CustomOpensAFreshWindowAboveTheFieldThatFeedsIt) {
  const ui::dimFieldParts f = setup(kVelocity, ui::kDimPopupAbove);
  customAction(f).Trigger();
  ASSERT_TRUE(f.Custom->has_value());
  // A copy of the handles, still usable for the first window after the slot in f.Custom has been
  // emptied.
  const ui::DimWindow w = **f.Custom;
  EXPECT_TRUE(w.Window.Visible());
  // The box starts from the field's value: velocity has time to the power -1.
  EXPECT_EQ(w.Window.Widgets->TimeN.Value(), -1);

  int commits = 0;
  f.Value.OnTxnFinish(pkg, [&] { ++commits; });
  w.Window.Widgets->TimeN.SetValue(-2);
  // Only the time exponent changes; the length exponent is carried over from the value the window
  // opened with.
  EXPECT_EQ(f.Value.Val(), ng::dim2(ng::kBaseLength, 1, ng::kBaseTime, -2));
  EXPECT_EQ(commits, 1);

  // Hiding it ends it: the window goes, and a new opening starts from the
  // field's value.
  const vt::ObjectWatch watch(w.Window.ptr);
  w.Window.Hide();
  // The window is deleted later, not within Hide, so the watch can only be relied on after this
  // flush.
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
  EXPECT_FALSE(f.Custom->has_value());
  // The field held -2 from the edit above. Setting it back to -1 tells a window that reads the
  // field from one that kept its old number.
  f.Value.Set(kVelocity);
  customAction(f).Trigger();
  ASSERT_TRUE(f.Custom->has_value());
  EXPECT_EQ((*f.Custom)->Window.Widgets->TimeN.Value(), -1);
  (*f.Custom)->Window.Hide();
}

}  // namespace
