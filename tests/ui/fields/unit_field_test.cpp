/*
 * Runs the unit field on a real offscreen widget, with its popup for typing a unit. setupUnitField
 * joins the fixture's widget to a Value state and a Popup, and the tests open the popup by key or
 * mouse, type into its window and read the value back. A value is a list of parts, each with a
 * name and the numerator and denominator of its exponent as text. Size and speech are checked by
 * setting the value and reading what the widget reports.
 */
#include "ui/fields/unit_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/fields/field_fixture.h"
#include "qt/fake_gui_loop.h"
#include "qt/round.h"
#include "qt/text_services.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting2.h"

namespace {

using fieldtest::vt::MouseAction;
using ui::unitPartQ;
namespace vt = varnel_testing;

class UnitField : public fieldtest::FieldTest {
 protected:
  ui::unitFieldParts setup(std::vector<unitPartQ> initial = {}) {
    return ui::setupUnitField(field, pkg, initial, style);
  }
  // Types into the open popup and presses Enter.
  void enter(const ui::IMEP& popup, const std::string& text) {
    for (char c : text) {
      // A key press carries a key code and a text. Letters use the code of the capital, so 'k' is
      // sent as code 'K' with text "k", while '/' is its own code.
      const bool letter = c >= 'a' && c <= 'z';
      vt::pressKey(popup->window.ptr, letter ? c - 'a' + 'A' : c, 0, std::string(1, c));
    }
    vt::pressKey(popup->window.ptr, QtKey_Enter1, 0, "\r");
    vt::processPendingEvents();
  }
};

TEST_F(UnitField, OpensOnALeftReleaseAndOnSpaceOnly) {
  const ui::unitFieldParts f = setup();
  focus();
  const struct {
    const char* what;
    int key, modifiers;
    bool opens;
  } keys[] = {{"Menu", QtKey_Menu, 0, false},
              {"Shift+F10", QtKey_F1 + 9, QtModifier_Shift, false},
              {"a letter", 'M', 0, false},
              {"Space", ' ', 0, true}};
  for (const auto& k : keys) {
    // Each round starts with the popup hidden and the buffer filled, so its outcome does not
    // depend on the round before.
    f.Popup->window.Hide();
    focus();
    // Planted so that a cleared buffer can be told from one that was left alone.
    f.Popup->buffer.Set("km");
    key(k.key, k.modifiers, k.key == ' ' ? " " : "");
    EXPECT_EQ(f.Popup->Visible(), k.opens) << k.what;
    // Opening empties what was typed before.
    EXPECT_EQ(f.Popup->buffer.Val(), k.opens ? "" : "km") << k.what;
  }

  f.Popup->window.Hide();
  click(QtMouseButton_Right);
  EXPECT_FALSE(f.Popup->Visible());
  // A release outside the field, after a press inside: no opening.
  vt::sendMouse(field.ptr, MouseAction::Press, QtMouseButton_Left, 10, 10);
  // The field is 200 wide, so x = 250 lies to its right.
  vt::sendMouse(field.ptr, MouseAction::Release, QtMouseButton_Left, 250, 10);
  EXPECT_FALSE(f.Popup->Visible());
  click(QtMouseButton_Left);
  EXPECT_TRUE(f.Popup->Visible());
}

TEST_F(UnitField, EachEnteredUnitReplacesTheValue) {
  const ui::unitFieldParts f = setup({{"m", "1", "1"}});
  int commits = 0;
  f.Value.OnTxnFinish(pkg, [&] { ++commits; });
  click(QtMouseButton_Left);
  enter(f.Popup, "km/h");
  // The old "m" is gone, not multiplied in, and the division turns h into a part with exponent -1.
  EXPECT_EQ(f.Value.Val(), (std::vector<unitPartQ>{{"km", "1", "1"}, {"h", "-1", "1"}}));
  EXPECT_FALSE(f.Popup->Visible());
  EXPECT_EQ(commits, 1);
}

TEST_F(UnitField, TheMinimumSizeFollowsTheUnit) {
  const ui::unitFieldParts f = setup();
  // Nothing to show: the least size.
  EXPECT_EQ(minWidth(), 50);
  // These floors hold for an empty value, which has no node to measure.
  EXPECT_EQ(minHeight(), 40);
  const std::vector<unitPartQ> long_{{"kg", "1", "1"}, {"m", "2", "1"}, {"s", "-3", "1"},
                                     {"A", "-1", "1"}, {"mol", "1", "2"}};
  f.Value.Set(long_);
  ui::NodeP n = ui::unitN(long_);
  ui::Layout(*n, style.Val().FontPalette);
  // Makes sure the node is what sets the width: above 100 plus the margins of 20 it is well past
  // the floor of 50.
  ASSERT_GT(n->width, 100);
  EXPECT_EQ(minWidth(), qt::Round(n->width + 20));
  // The height keeps its floor, so only a node taller than 20 raises it.
  EXPECT_EQ(minHeight(), std::max(40, qt::Round(n->height + 20)));
}

TEST_F(UnitField, NamedAfterItsLabelAndSpokenOnADoubleCtrl) {
  qttest::FakeGuiLoop loop;
  std::vector<std::string> said;
  const qt::AnnouncerOverride announcer(
      [&](std::string_view text, int) { said.emplace_back(text); });
  const ui::unitFieldParts f = setup({{"km", "1", "1"}, {"h", "-1", "1"}});
  EXPECT_EQ(field.getPropString("accessibleName"), "欄 単位エディター");
  focus();
  for (int i = 0; i < 2; ++i) {
    vt::pressKey(field.ptr, QtKey_Ctrl, 0, "");
    // Both presses fall close enough together to count as a double Ctrl; the wait after the loop
    // lets the speech come out.
    loop.Advance(100);
  }
  loop.Advance(1000);
  // An exponent of 1 is left unsaid, so km is read bare and only h gets its -1.
  EXPECT_EQ(said, std::vector<std::string>{"単位 km,hの-1じょう"});
}

}  // namespace
