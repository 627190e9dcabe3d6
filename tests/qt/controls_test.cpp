// Widgets and control kinds, made from form texts.

#include "qt/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "form_fixture.h"
#include "qt/control_helpers.h"
#include "qt/toolkit.h"
#include "qt/toolkit_constants.h"
#include "support/expect_panic.h"

namespace {

using qttest::W;

// Drives the widget wrappers against real controls built from form texts. A test loads a form,
// fetches typed children by name, registers handlers under a pkg and then changes the control
// through its wrapper or sends input through varnel_testing. Counters and logs show which handlers
// ran. Where a handler is registered under a sub-pkg, the test disposes it and repeats the input
// to see that the handler is gone or the old state is back. The geometry tests cover mapping,
// cursors, focus and the pointer, and the last test covers key filters.
class ControlsTest : public qttest::FormTest {};

TEST_F(ControlsTest, CheckBoxToggles) {
  qt::Widget form = Load(W("QCheckBox", "check"));
  auto check = Child<qt::CheckBox>(form, "check");
  int toggles = 0;
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  check.OnToggle(scope, [&] { ++toggles; });
  check.SetChecked(true);
  check.SetChecked(false);
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(check.Checked());
  dispose();
  // The box still changes here, but its handler went with the scope, so the count stays at 2.
  check.SetChecked(true);
  EXPECT_EQ(toggles, 2);
  // QCheckBox has no such signal, and connecting must fail loudly, naming class and signal,
  // instead of leaving a handler that is not called.
  EXPECT_PANIC(check.connect("valueChanged(int)", pkg, [] {}),
               "no such signal: QCheckBox::valueChanged(int)");
}

TEST_F(ControlsTest, WheelHandlerKeepsASpinBoxStill) {
  qt::Widget form = Load(W("QSpinBox", "spin"));
  auto spin = Child<qt::SpinBox>(form, "spin");
  spin.SetValue(5);
  form.Resize(200, 80);
  // Gives the spin box a known area, so that the wheel events at 10, 10 fall inside it.
  spin.Resize(120, 30);
  ASSERT_TRUE(varnel_testing::focusWidget(spin.ptr));
  int changes = 0;
  spin.OnChange(pkg, [&] { ++changes; });
  {
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    int wheels = 0;
    spin.OnWheel(scope, [&](double, double) { ++wheels; });
    varnel_testing::sendWheel(spin.ptr, 10, 10, 0, 120);
    EXPECT_EQ(wheels, 1);
    // The handler receives the wheel in place of the box, which therefore stays at 5.
    EXPECT_EQ(spin.Value(), 5);
    dispose();
  }
  // The same event without the handler does change the value, which shows that the handler was
  // what held it still.
  varnel_testing::sendWheel(spin.ptr, 10, 10, 0, 120);
  EXPECT_NE(spin.Value(), 5);
  // OnChange was connected after SetValue(5), and the wheel that the handler took caused no
  // change, so only the last wheel counts.
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, BuddyText) {
  // The label's buddy property names the line edit; BuddyText goes the other way and finds the
  // label's text from the edit.
  qt::Widget form = Load(W("QLabel", "label",
                           "<property name=\"text\"><string>幅</string></property>"
                           "<property name=\"buddy\"><cstring>width</cstring></property>") +
                         W("QLineEdit", "width") + W("QLineEdit", "lonely"));
  EXPECT_EQ(Child<qt::LineEdit>(form, "width").BuddyText(), "幅");
  EXPECT_EQ(Child<qt::LineEdit>(form, "lonely").BuddyText(), "");
  EXPECT_EQ(form.BuddyText(), "");  // no parent
}

TEST_F(ControlsTest, ComboBoxItems) {
  qt::Widget form = Load(W("QComboBox", "combo"));
  auto combo = Child<qt::ComboBox>(form, "combo");
  EXPECT_EQ(combo.CurrentIndex(), -1);
  int changes = 0;
  combo.OnChange(pkg, [&] { ++changes; });
  for (const char* item : {"一", "二", "三"}) qt::comboBoxAppendItem(combo, item);
  EXPECT_EQ(qt::comboBoxGetItemCount(combo), 3);
  combo.SetCurrentIndex(2);
  EXPECT_EQ(combo.CurrentIndex(), 2);
  qt::comboxBoxClear(combo);
  EXPECT_EQ(qt::comboBoxGetItemCount(combo), 0);
  EXPECT_EQ(combo.CurrentIndex(), -1);
  // A lower bound, because Qt by itself selects the first item added to an empty box, which
  // signals on top of the selection of index 2 and the clearing.
  EXPECT_GE(changes, 2);
}

TEST_F(ControlsTest, FindChildPrefersTheDirectChild) {
  // The nested label comes first in the form, so a plain depth-first search would return it
  // instead of the button.
  qt::Widget form = Load(W("QFrame", "box", W("QLabel", "twin")) + W("QPushButton", "twin"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form.findChild("twin")->className(), "QPushButton");
}

TEST_F(ControlsTest, ButtonsAndTexts) {
  qt::Widget form = Load(W("QPushButton", "ok") +
                         W("QToolButton", "tool",
                           "<property name=\"text\"><string>T</string>"
                           "</property>") +
                         W("QPlainTextEdit", "plain") + W("QDoubleSpinBox", "dspin") +
                         W("QSlider", "slider") + W("QRadioButton", "radio"));
  auto ok = Child<qt::PushButton>(form, "ok");
  int clicks = 0;
  ok.OnClick(pkg, [&] { ++clicks; });
  ok.Click();
  ok.SetIcon("list-add");
  EXPECT_EQ(clicks, 1);
  auto tool = Child<qt::ToolButton>(form, "tool");
  // Adds 10 where the other button adds 1, so the sum 11 shows that each handler ran once.
  tool.OnClick(pkg, [&] { clicks += 10; });
  varnel_testing::clickButton(tool.ptr);
  EXPECT_EQ(clicks, 11);
  EXPECT_EQ(tool.Text(), "T");
  auto plain = Child<qt::PlainTextEdit>(form, "plain");
  plain.setPropString("plainText", "a\nb");
  EXPECT_EQ(plain.Text(), "a\nb");
  auto dspin = Child<qt::DoubleSpinBox>(form, "dspin");
  int changes = 0;
  dspin.OnChange(pkg, [&] { ++changes; });
  // 1.25 fits the two decimals a double spin box has by default, so it reads back unrounded.
  dspin.SetValue(1.25);
  EXPECT_EQ(dspin.Value(), 1.25);
  auto slider = Child<qt::Slider>(form, "slider");
  slider.OnChange(pkg, [&] { ++changes; });
  slider.SetValue(7);
  EXPECT_EQ(slider.Value(), 7);
  auto radio = Child<qt::RadioButton>(form, "radio");
  radio.OnToggle(pkg, [&] { ++changes; });
  radio.SetChecked(true);
  EXPECT_TRUE(radio.Checked());
  // One change each from the double spin box, the slider and the radio button.
  EXPECT_EQ(changes, 3);
}

TEST_F(ControlsTest, AnchorClickReportsTheAddress) {
  qt::Widget form = Load(W("QTextBrowser", "browser"));
  auto browser = Child<qt::TextBrowser>(form, "browser");
  std::vector<std::string> links;
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  browser.OnAnchorClick(scope, [&](const std::string& href) { links.push_back(href); });
  // The part after the # belongs to the address and must arrive with it.
  varnel_testing::emitAnchorClicked(browser.ptr, "https://example.org/doc#part");
  EXPECT_EQ(links, std::vector<std::string>{"https://example.org/doc#part"});
  dispose();
  varnel_testing::emitAnchorClicked(browser.ptr, "https://example.org/other");
  EXPECT_EQ(links.size(), 1u);
}

class GeometryTest : public qttest::FormTest {};

TEST_F(GeometryTest, MappingRoundsHalfAwayFromZero) {
  qt::Widget form = Load("");
  form.Move(40, 30);
  // The width rounds down to 200; the height is a tie and rounds up to 100.
  form.Resize(200.4, 99.5);
  ASSERT_TRUE(varnel_testing::focusWidget(form.ptr));
  EXPECT_TRUE(qt::AppIsActive());
  EXPECT_EQ(form.Size(), (qt::Extent{200, 100}));
  // 0.5 rounds to 1 and -0.5 to -1, so both calls must map the same point.
  EXPECT_EQ(form.MapToGlobal(0.5, -0.5), form.MapToGlobal(1, -1));
  // A round trip holds wherever the window really ends up on the screen.
  EXPECT_EQ(form.MapFromGlobal(form.MapToGlobal(3, 4).x, form.MapToGlobal(3, 4).y),
            (qt::Point{3, 4}));
  // Takes the position from the toolkit instead of relying on the 40, 30 asked for above.
  const auto global = varnel_testing::globalGeometry(form.ptr);
  EXPECT_EQ(form.MapToGlobal(0, 0), (qt::Point{double(global.x), double(global.y)}));
  // A plain widget has no preferred size.
  EXPECT_LT(form.SizeHint().width, 0);
  // The size hint is negative here, so RefSize has to give the actual size, 200 by 100.
  EXPECT_EQ(form.RefSize(), form.Size());
}

TEST_F(GeometryTest, CursorIsRestoredLastFirst) {
  qt::Widget form = Load("");
  const int original = QtWidgetGetCursor(form.ptr);
  // One scope for each cursor, so that they can be ended one at a time.
  auto one = qt::CreateSubpkg(pkg);
  auto two = qt::CreateSubpkg(pkg);
  form.SetCursor(qt::TextC(), one.pkg);
  form.SetCursor(qt::LinkC(), two.pkg);
  EXPECT_EQ(QtWidgetGetCursor(form.ptr), qt::LinkC());
  // The newest scope ends first and uncovers the cursor set under one; ending one then brings back
  // the original.
  two.dispose();
  EXPECT_EQ(QtWidgetGetCursor(form.ptr), qt::TextC());
  one.dispose();
  EXPECT_EQ(QtWidgetGetCursor(form.ptr), original);
}

TEST_F(GeometryTest, FocusPointerAndVisibility) {
  qt::Widget form = Load(W("QLineEdit", "a") + W("QLineEdit", "b") + W("QLabel", "label"));
  auto a = Child<qt::LineEdit>(form, "a");
  auto b = Child<qt::LineEdit>(form, "b");
  // Moves b away from a, so that a point inside b lies outside a in the pointer check below.
  b.Move(0, 40);
  form.Resize(200, 100);
  std::vector<std::string> log;
  a.OnFocusIn(pkg, [&] { log.push_back("in"); });
  a.OnFocusOut(pkg, [&] { log.push_back("out"); });
  form.OnResize(pkg, [&] { log.push_back("resize"); });
  form.OnMove(pkg, [&] { log.push_back("move"); });
  ASSERT_TRUE(varnel_testing::focusWidget(a.ptr));
  EXPECT_TRUE(a.HasFocus());
  EXPECT_TRUE(a.AcceptsFocus());
  EXPECT_FALSE(Child<qt::Label>(form, "label").AcceptsFocus());
  // Taking the focus for b is what gives a its single "out".
  b.SetFocus();
  EXPECT_TRUE(b.HasFocus());
  EXPECT_FALSE(a.HasFocus());
  b.ClearFocus();
  EXPECT_FALSE(b.HasFocus());
  form.Resize(220, 100);
  form.Move(50, 60);
  // Resize and move events may still be queued, so they are delivered before the log is read.
  varnel_testing::processPendingEvents();
  EXPECT_EQ(std::count(log.begin(), log.end(), "in"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "out"), 1);
  // Only presence is checked for resize and move, since the toolkit may send more than one of
  // each; the focus events above must come exactly once.
  EXPECT_NE(std::find(log.begin(), log.end(), "resize"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "move"), log.end());

  // The pointer is placed in screen coordinates, and MousePosition has to turn them back into 5, 6
  // of the widget.
  const qt::Point inside = b.MapToGlobal(5, 6);
  varnel_testing::movePointer(int(inside.x), int(inside.y));
  const auto at = b.MousePosition();
  EXPECT_TRUE(at.inside);
  EXPECT_EQ((qt::Point{at.x, at.y}), (qt::Point{5, 6}));
  EXPECT_FALSE(a.MousePosition().inside);

  EXPECT_TRUE(form.Visible());
  b.Hide();
  EXPECT_FALSE(b.Visible());
  b.Show();
  EXPECT_TRUE(b.Visible());
  b.SetEnabled(false);
  EXPECT_FALSE(b.getPropBool("enabled"));
  b.SetToolTip("ヒント");
  EXPECT_EQ(b.getPropString("toolTip"), "ヒント");
  b.SetAccessibleName("幅");
  EXPECT_EQ(b.getPropString("accessibleName"), "幅");
}

TEST_F(ControlsTest, FontAndPage) {
  qt::Widget form = Load(W("QLabel", "label") + W("QTextBrowser", "browser"));
  auto label = Child<qt::Label>(form, "label");
  // The weight 700 reads back as 75 in the toolkit's description. The rfind from position 0 tests
  // the beginning alone and leaves any later fields open.
  qt::setFont(label, "DejaVu Sans", 12, 1, 700);
  // The toolkit's description: family, size, ..., weight 75 (bold), italic.
  EXPECT_EQ(label.getPropString("font").rfind("DejaVu Sans,12,-1,5,75,1", 0), 0u)
      << label.getPropString("font");
  label.SetText("ラベル");
  EXPECT_EQ(label.Text(), "ラベル");
  auto browser = Child<qt::TextBrowser>(form, "browser");
  browser.SetUrl("qrc:/attr5/qtcore-index.html");
  EXPECT_EQ(browser.getPropString("source"), "qrc:/attr5/qtcore-index.html");
  // SetText keeps the tags as characters, whereas SetHtml below parses them and only "bold"
  // remains as text.
  browser.SetText("<b>plain</b>");
  EXPECT_EQ(browser.getPropString("plainText"), "<b>plain</b>");
  browser.SetHtml("<b>bold</b>");
  EXPECT_EQ(browser.getPropString("plainText"), "bold");
}

// Which typed keys reach the line edit past its filter: a listener made
// before the filter runs after it, so it sees only what the filter lets
// through.
TEST_F(ControlsTest, NumKeyFilterLetsDigitsAndThePointWhenAllowed) {
  qt::Widget form = Load(W("QLineEdit", "edit"));
  auto edit = Child<qt::LineEdit>(form, "edit");
  ASSERT_TRUE(varnel_testing::focusWidget(edit.ptr));
  const struct {
    const char* what;
    int key, modifiers;
    std::string text;
    bool integer, decimal;  // accepted by each filter
  } keys[] = {
      {"a", 'A', 0, "a", false, false},
      {".", '.', 0, ".", false, true},
      {"-", '-', 0, "-", false, false},
      {"Shift+%", '%', QtModifier_Shift, "%", false, false},
      {"full-width 5", 0xff15, 0, "５", false, false},
      {"5", '5', 0, "5", true, true},
      {"Backspace", QtKey_Backspace, 0, "\b", true, true},
      {"Left", QtKey_Left, 0, "", true, true},
      {"Ctrl+V", 'V', QtModifier_Ctrl, "\x16", true, true},
  };
  enum { integer, decimal, removed };
  // The decimal filter gets a scope that outlives its round and ends at the start of the removed
  // round. The integer filter lives in its round's own scope.
  auto [filters, disposeFilters] = qt::CreateSubpkg(pkg);
  for (int mode : {integer, decimal, removed}) {
    SCOPED_TRACE(mode);
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    std::vector<std::string> passed, expected;
    // Names the key being pressed for the listener to record, so it must be set before each
    // pressKey.
    const char* typing = nullptr;
    edit.listen(qt::keyPressEvent(), false, scope, [&](qt::Event) { passed.push_back(typing); });
    if (mode == integer) edit.ApplyNumKeyFilter(scope);
    if (mode == decimal) edit.ApplyDecimalNumKeyFilter(filters);
    if (mode == removed) disposeFilters();
    for (const auto& k : keys) {
      typing = k.what;
      varnel_testing::pressKey(edit.ptr, k.key, k.modifiers, k.text);
      // With the filters gone each key is expected; otherwise the table's column for the round's
      // filter decides.
      if (mode == removed || (mode == integer ? k.integer : k.decimal)) expected.push_back(k.what);
    }
    EXPECT_EQ(passed, expected);
    // Ends the listener before passed and typing, which it holds by reference, go out of scope,
    // and clears the edit for the next round.
    dispose();
  }
}

}  // namespace
