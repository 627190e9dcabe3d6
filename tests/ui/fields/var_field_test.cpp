/*
 * Tests the variable field by building it on the fixture's field widget with setup(), sending key
 * and mouse events to that widget or to the popup's window, and reading the outcome from the parts
 * that setupVarField returns. The popup's buffer and visibility show what typing did, and the
 * Value state holds the accepted expression. The size and fading tests instead check the widget's
 * minimum size and its grabbed pixels. setup() has to run first, because it connects the widget to
 * the parts the tests read.
 */
#include "ui/fields/var_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/testing/images.h"
#include "ui/fields/field_fixture.h"
#include "qt/fake_gui_loop.h"
#include "qt/round.h"
#include "qt/text_services.h"
#include "support/expect_panic.h"
#include "ui/expr/expr_text.h"
#include "ui/typeset/layout.h"
#include "ui/typeset/typesetting3.h"

namespace {

namespace vt = varnel_testing;

ui::ExprP fieldExpr(const char* text) {
  return ui::ParseExpr(text).value;
}

class VarField : public fieldtest::FieldTest {
 protected:
  ui::varFieldParts setup(ui::InputMethod method, const char* initial = "x") {
    return ui::setupVarField(field, pkg, method, fieldExpr(initial), style);
  }
  // The typeset size of an expression, laid out as the field lays it out.
  std::pair<double, double> nodeSize(const char* text) {
    // Layout writes the width and height into the node, so they are read only after it has run.
    ui::NodeP n = ui::ExprToNode2(fieldExpr(text), nullptr);
    ui::Layout(*n, style.Val().FontPalette);
    return {n->width, n->height};
  }
  // Blank space on one side of the expression; the size test adds it twice, once for each side.
  double pad() { return 4 * style.Val().FontPalette.LineWidth; }
};

TEST_F(VarField, ALetterOnTheFocusedFieldOpensThePopupHoldingIt) {
  // Both rounds set up the same widget, so the popup is hidden at the end of each round before the
  // next setup.
  for (ui::InputMethod method : {1, 2}) {
    const ui::varFieldParts f = setup(method);
    focus();
    key('Y', 0, "y");
    EXPECT_TRUE(f.Popup->Visible()) << method;
    EXPECT_EQ(f.Popup->buffer.Val(), "y") << method;
    f.Popup->window.Hide();
  }
}

TEST_F(VarField, AKeyThePopupRefusesLeavesItClosed) {
  // Variable names take no digits: numeric subscripts are counted apart.
  const ui::varFieldParts f = setup(2);
  focus();
  key('7', 0, "7");
  EXPECT_FALSE(f.Popup->Visible());
  // Tab is refused as well and must not reach the buffer.
  key(QtKey_Tab);
  EXPECT_FALSE(f.Popup->Visible());
  EXPECT_EQ(f.Popup->buffer.Val(), "");
}

TEST_F(VarField, SpaceAndALeftPressOpenAnEmptyPopup) {
  const ui::varFieldParts f = setup(1);
  focus();
  // The buffer is filled beforehand, so finding it empty afterwards proves that opening clears it.
  f.Popup->buffer.Set("ab");
  key(' ', 0, " ");
  EXPECT_TRUE(f.Popup->Visible());
  EXPECT_EQ(f.Popup->buffer.Val(), "");

  f.Popup->window.Hide();
  f.Popup->buffer.Set("ab");
  // A right press must leave the popup closed; only the left press that follows may open it.
  vt::sendMouse(field.ptr, vt::MouseAction::Press, QtMouseButton_Right, 5, 5);
  EXPECT_FALSE(f.Popup->Visible());
  vt::sendMouse(field.ptr, vt::MouseAction::Press, QtMouseButton_Left, 5, 5);
  EXPECT_TRUE(f.Popup->Visible());
  EXPECT_EQ(f.Popup->buffer.Val(), "");
}

TEST_F(VarField, EnterReplacesTheValue) {
  const ui::varFieldParts f = setup(1);
  focus();
  key('Y', 0, "y");
  // Enter goes to the popup's window, not to the field, since the popup holds the typed text.
  vt::pressKey(f.Popup->window.ptr, QtKey_Enter1, 0, "\r");
  vt::processPendingEvents();
  EXPECT_EQ(ui::exprS(f.Value.Val()), "y");
  EXPECT_FALSE(f.Popup->Visible());
}

TEST_F(VarField, WhileThePopupIsOpenTheFieldShowsABlank) {
  const ui::varFieldParts f = setup(1, "(* x y z)");
  focus();
  // Kept as the reference: the field must differ from it while editing and match it pixel for
  // pixel once the popup is hidden.
  const vt::Image shown = vt::grabWidget(field.ptr);
  key(' ', 0, " ");
  ASSERT_TRUE(f.Popup->Visible());
  const vt::Image editing = vt::grabWidget(field.ptr);
  EXPECT_NE(editing.argb, shown.argb);
  f.Popup->window.Hide();
  vt::processPendingEvents();
  EXPECT_EQ(vt::grabWidget(field.ptr).argb, shown.argb);
}

TEST_F(VarField, TheMinimumSizeFollowsTheExpressionWithinBounds) {
  const struct {
    const char* what;
    const char* expr;
  } rows[] = {
      {"a symbol", "x"},
      {"a long product", "(* a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s t u v w x y z)"},
      {"a tall tower of fractions",
       "(/ (/ (/ (/ 1 2) (/ 3 4)) (/ (/ 5 6) (/ 7 8))) (/ (/ (/ 1 2) (/ 3 4)) (/ (/ 5 6) (/ 7 "
       "8))))"},
  };
  const ui::varFieldParts f = setup(1);
  for (const auto& row : rows) {
    f.Value.Set(fieldExpr(row.expr));
    const auto [w, h] = nodeSize(row.expr);
    // The padded size is clamped first and rounded afterwards: 30 gives 50, 120.4 gives 120 and
    // 700 gives 500.
    EXPECT_EQ(minWidth(), qt::Round(std::clamp(w + 2 * pad(), 50.0, 500.0))) << row.what;
    EXPECT_EQ(minHeight(), qt::Round(std::clamp(h + 2 * pad(), 50.0, 250.0))) << row.what;
  }
  // The bounds themselves are reached.
  EXPECT_EQ(minHeight(), 250);
  f.Value.Set(fieldExpr(rows[1].expr));
  EXPECT_EQ(minWidth(), 500);
  f.Value.Set(fieldExpr("x"));
  EXPECT_EQ(minWidth(), 50);
  EXPECT_EQ(minHeight(), 50);
}

// The darkest grey level among the pixels of columns [x0, x1).
int darkest(const vt::Image& image, int x0, int x1) {
  // Starts at white, so an empty column range gives 255.
  int level = 255;
  for (int y = 0; y < image.height; ++y)
    for (int x = x0; x < x1; ++x) {
      const vt::Pixel p = image.at(x, y);
      level = std::min(level, (p.red + p.green + p.blue) / 3);
    }
  return level;
}

TEST_F(VarField, AnExpressionWiderThanTheFieldIsFadedAtTheSides) {
  const char* wide =
      "(* a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p q r s "
      "t u v w x y z)";
  setup(1, wide);
  vt::processPendingEvents();
  const vt::Image image = vt::grabWidget(field.ptr);
  ASSERT_EQ(image.width, 500);  // held at the largest minimum width
  // With a width of 500 the band is 75: the middle covers columns 75 to 424, the edges 0 to 73 and
  // 426 to 499. Columns 74 and 425, next to the borders, are left out of the edge checks.
  const int band = image.width * 15 / 100;
  const int middle = darkest(image, band, image.width - band);
  EXPECT_LT(middle, 60);
  // Half-transparent white over the ink of the edge bands.
  EXPECT_GT(darkest(image, 0, band - 1), middle + 60);
  EXPECT_GT(darkest(image, image.width - band + 1, image.width), middle + 60);
}

TEST_F(VarField, NamedAfterItsLabelAndSpokenOnADoubleCtrl) {
  qttest::FakeGuiLoop loop;
  std::vector<std::string> said;
  // Collects the announced texts in a list, so that a repeated announcement would show up as a
  // second entry.
  const qt::AnnouncerOverride announcer(
      [&](std::string_view text, int) { said.emplace_back(text); });
  setup(1, "(# x i :)");
  EXPECT_EQ(field.getPropString("accessibleName"), "欄 変数エディター");
  focus();
  // Two presses 100 apart on the fake clock count as a double press; the longer advance after the
  // loop lets the announcement come due.
  for (int i = 0; i < 2; ++i) {
    vt::pressKey(field.ptr, QtKey_Ctrl, 0, "");
    loop.Advance(100);
  }
  loop.Advance(1000);
  EXPECT_EQ(said, std::vector<std::string>{"(x[下付きi])"});
}

TEST_F(VarField, AFieldThatCannotTakeTheFocusIsAMistake) {
  // Policy 0 accepts no focus; it is set before setup() because setup() itself is what panics.
  field.setPropInt("focusPolicy", 0);
  EXPECT_PANIC(setup(1), "invalid argument");
}

}  // namespace
