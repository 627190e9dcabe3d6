/*
 * Checks the accessibility setup of an input widget: the accessible name it gets, and the double
 * key press that asks for its spoken text. Each test calls setupSimpleA11y with a selector, a
 * role, the widget, a package and a state holding the text function. The fixture's logging
 * functions record each time a text is requested, so the tests judge speech by that log. Key
 * timing runs on a fake clock, and accessibility has to be switched on before a press can have an
 * effect.
 */
#include "ui/typeset/a11y_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/accessibility.h"
#include "bridge/testing/events.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/fake_gui_loop.h"
#include "qt/text_services.h"
#include "qt/widget_fixture.h"
#include "support/expect_panic.h"

namespace {

namespace vt = varnel_testing;

// A line edit with a buddy label in a window, focused, on virtual time. The
// spoken-text functions log their calls: the bridge's announcement itself
// reaches no screen reader here.
class SimpleA11y : public qttest::WidgetTest {
 protected:
  void SetUp() override {
    vt::setBuddy(label.ptr, edit.ptr);
    vt::resizeWidget(top.ptr, 300, 100);
    // A fatal failure in SetUp keeps the test body from running, so no key test starts without
    // focus.
    ASSERT_TRUE(vt::focusWidget(edit.ptr));
  }
  void TearDown() override {
    // The switch belongs to no single widget, so it is turned off here to keep one test from
    // affecting the next.
    vt::setAccessibilityActive(false);
    WidgetTest::TearDown();
  }

  // The returned function captures the fixture and writes to its log, so it must not be called
  // after the fixture is gone.
  ui::AltTextFn says(std::string text) {
    return [this, text] {
      asked.push_back(text);
      return text;
    };
  }
  // The two presses are 100 apart on the fake clock, close enough to count as a pair. The 1000
  // afterwards keeps the next call from pairing with this one.
  void doublePress(int key) {
    vt::pressKey(edit.ptr, key, 0, "");
    loop.Advance(100);
    vt::pressKey(edit.ptr, key, 0, "");
    loop.Advance(1000);
  }

  qttest::FakeGuiLoop loop;
  // Members are initialised in declaration order, so the window must stay above the label and the
  // edit that take it as parent.
  qt::Widget top = Make("QWidget");
  qt::Widget label = Make("QLabel", top);
  qt::Widget edit = Make("QLineEdit", top);
  std::vector<std::string> asked;
};

TEST_F(SimpleA11y, NamesTheWidgetAfterItsLabelAndRole) {
  label.setPropString("text", "単位");
  ui::setupSimpleA11y(0, "数式欄", edit, pkg,
                      qt::UseState<ui::AltTextFn>(ui::emptyAltText, {}, pkg));
  EXPECT_EQ(edit.getPropString("accessibleName"), "単位 数式欄");

  // Without a label, or with an empty one: the role alone.
  const qt::Widget alone = Make("QLineEdit", top);
  ui::setupSimpleA11y(1, "数式欄", alone, pkg,
                      qt::UseState<ui::AltTextFn>(ui::emptyAltText, {}, pkg));
  EXPECT_EQ(alone.getPropString("accessibleName"), "数式欄");
  label.setPropString("text", "");
  // Running the setup again on the same edit replaces its name, and the emptied label leaves no
  // leading blank.
  ui::setupSimpleA11y(0, "単位欄", edit, pkg,
                      qt::UseState<ui::AltTextFn>(ui::emptyAltText, {}, pkg));
  EXPECT_EQ(edit.getPropString("accessibleName"), "単位欄");

  EXPECT_EQ(ui::emptyAltText(), "");
  // Selector 0 listens for Ctrl and 1 for Shift; 2 is refused with a panic.
  EXPECT_PANIC(ui::setupSimpleA11y(2, "数式欄", edit, pkg,
                                   qt::UseState<ui::AltTextFn>(ui::emptyAltText, {}, pkg)),
               "");
}

TEST_F(SimpleA11y, DoubleCtrlSpeaksTheCurrentTextOnlyToAScreenReader) {
  const qt::State<ui::AltTextFn> text = qt::UseState<ui::AltTextFn>(says("first"), {}, pkg);
  ui::setupSimpleA11y(0, "数式欄", edit, pkg, text);

  // No assistive technology: the text is not even made.
  ASSERT_FALSE(qt::A11yActive());
  doublePress(QtKey_Ctrl);
  EXPECT_TRUE(asked.empty());

  ASSERT_TRUE(vt::setAccessibilityActive(true));
  ASSERT_TRUE(qt::A11yActive());
  // The text function is swapped after the setup, and only "second" is logged: the state is read
  // at the key press, not when the setup runs.
  text.Set(says("second"));
  doublePress(QtKey_Ctrl);
  EXPECT_EQ(asked, std::vector<std::string>{"second"});

  // Shift is not the key of selector 0.
  doublePress(QtKey_Shift);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SimpleA11y, DoubleShiftForSelectorOneUntilTheScopeEnds) {
  ASSERT_TRUE(vt::setAccessibilityActive(true));
  qt::CreatedPkg scope = qt::CreateSubpkg(pkg);
  ui::setupSimpleA11y(1, "単位欄", edit, scope.pkg,
                      qt::UseState<ui::AltTextFn>(says("m"), {}, scope.pkg));
  doublePress(QtKey_Ctrl);
  EXPECT_TRUE(asked.empty());
  doublePress(QtKey_Shift);
  EXPECT_EQ(asked, std::vector<std::string>{"m"});

  // The edit still exists and accessibility is still on, so the unchanged log shows that disposing
  // the scope ended the listening.
  scope.dispose();
  doublePress(QtKey_Shift);
  EXPECT_EQ(asked.size(), 1u);
}

}  // namespace
