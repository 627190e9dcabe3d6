// Buttons, combo boxes, line edits with the digit filter, text browsers.

#include <gtest/gtest.h>

#include <string>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"

namespace {

using bridgetest::Recorder;
using bridgetest::String;
using bridgetest::TakeText;
namespace vt = varnel_testing;

// Drives buttons, combo boxes, line edits and text browsers through the bridge's C functions and
// reads the outcome back from properties, signal counters and the recorder. The digit filter tests
// add a listener for key presses and one for releases on a line edit and then install the filter,
// so the recorder's counts tell which keys got past it. The link test walks a page by keyboard and
// reads the address of the clicked link inside the callback. Several tests also hand a function a
// null pointer or a widget of another class, to show that it does nothing or returns an empty
// result.
class ControlsTest : public bridgetest::CallbackTest {};

TEST_F(ControlsTest, ButtonClickToggles) {
  void* button = Widget("QPushButton");
  // Without this the clicks would still be signalled, but "checked" would stay 0 and the toggling
  // below could not be seen.
  QtObjectSetPropBool(button, "checkable", 1);
  const vt::SignalCounter clicked(button, "clicked(bool)");
  const vt::SignalCounter pressed(button, "pressed()");
  QtButtonClick(button);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(pressed.count(), 1);
  EXPECT_EQ(QtObjectGetPropBool(button, "checked"), 1);
  QtButtonClick(button);
  EXPECT_EQ(QtObjectGetPropBool(button, "checked"), 0);

  _QtIcon* icon = QtCreateIconFromStock(String("list-add").get());
  QtButtonSetIcon(button, icon);
  QtDeleteIcon(icon);  // the button keeps a copy
  // A null icon is accepted.
  QtButtonSetIcon(button, nullptr);
  QtButtonClick(Widget("QLabel"));  // not a button
}

TEST_F(ControlsTest, ComboBoxClearsOneByOne) {
  void* box = Widget("QComboBox");
  for (const char* item : {"m", "km", "光年"}) QtComboBoxAppendItem(box, String(item).get());
  // A null text adds no item, so the count below stays at 3.
  QtComboBoxAppendItem(box, nullptr);
  EXPECT_EQ(QtComboBoxGetItemCount(box), 3);
  EXPECT_EQ(TakeText(QtObjectGetPropString(box, "currentText")), "m");
  // Counted from here on, since adding the first item to the empty box already changed the current
  // index from -1 to 0.
  const vt::SignalCounter changed(box, "currentIndexChanged(int)");
  QtComboBoxClear(box);
  EXPECT_EQ(QtComboBoxGetItemCount(box), 0);
  // One change for each of the three items removed; a single reset of the list would report the
  // move to -1 just once.
  EXPECT_EQ(changed.count(), 3);
  EXPECT_EQ(QtObjectGetPropInt(box, "currentIndex"), -1);
  EXPECT_EQ(QtComboBoxGetItemCount(Widget("QLineEdit")), 0);  // not a combo box
}

// Which key events reach the line edit past the filter: a listener
// installed before the filter sees only those (the last installed filter
// runs first).
class DigitFilterTest : public ControlsTest {
 protected:
  // The base class resets the recorder first, so the counts of both callbacks start at zero. The
  // tests install the filter later, in their own bodies, which keeps the listeners behind it.
  void SetUp() override {
    ControlsTest::SetUp();
    window_ = Widget();
    // A child of the window, so the fixture does not list it for deletion: it goes with its
    // parent.
    edit_ = Widget("QLineEdit", window_);
    presses_ = QtListen(edit_, QtEvent_KeyPress, 0, RecordCallback, 1);
    releases_ = QtListen(edit_, QtEvent_KeyRelease, 0, RecordCallback, 2);
    // A fatal failure here keeps the test body from running with keys that would not reach the
    // edit.
    ASSERT_TRUE(vt::focusWidget(edit_));
  }
  // The listeners are removed while the edit still exists; the base class then deletes the window
  // and the edit with it.
  void TearDown() override {
    QtUnlisten(edit_, presses_);
    QtUnlisten(edit_, releases_);
    ControlsTest::TearDown();
  }

  // Whether the press and the release both got through, or neither.
  bool Passes(int key, int modifiers, const std::string& text) {
    // The recorder's counts grow through the whole test, so a key is judged by the difference it
    // makes.
    const int before = Recorder::Count(1);
    const int releasesBefore = Recorder::Count(2);
    vt::pressKey(edit_, key, modifiers, text);
    vt::releaseKey(edit_, key, modifiers, text);
    const bool pressed = Recorder::Count(1) > before;
    // A filter that swallowed the press but let the release through, or the reverse, fails here
    // whatever the caller expects.
    EXPECT_EQ(pressed, Recorder::Count(2) > releasesBefore) << text;
    return pressed;
  }

  void* window_ = nullptr;
  void* edit_ = nullptr;
  _QtEventListener* presses_ = nullptr;
  _QtEventListener* releases_ = nullptr;
};

constexpr int kKeypad = 0x20000000;  // Qt::KeypadModifier

struct KeyCase {
  const char* name;
  int key;
  int modifiers;
  const char* text;
  bool withoutDot;
  bool withDot;
};

TEST_F(DigitFilterTest, Keys) {
  const int ctrl = QtModifier_Ctrl, shift = QtModifier_Shift;
  // The text decides for most keys: "5" passes, while the fullwidth digit and "ab" do not. The
  // keypad modifier alone lets nothing through, as keypad + and * show. Editing keys and Ctrl+V
  // pass although their texts are not digits. The point is the one case that differs between the
  // two columns.
  const KeyCase cases[] = {
      {"5", '5', 0, "5", true, true},
      {"keypad 5", '5', kKeypad, "5", true, true},
      {"Backspace", QtKey_Backspace, 0, "\b", true, true},
      {"Delete", QtKey_Delete, 0, "\x7f", true, true},
      {"Ctrl+V", 'V', ctrl, "\x16", true, true},
      {"Left", QtKey_Left, 0, "", true, true},
      {"keypad Left", QtKey_Left, kKeypad, "", true, true},
      {".", '.', 0, ".", false, true},
      {"keypad .", '.', kKeypad, ".", false, true},
      {",", ',', 0, ",", false, false},
      {"a", 'A', 0, "a", false, false},
      {"Shift+%", '%', shift, "%", false, false},
      {"fullwidth 5", 0xff15, 0, "５", false, false},
      {"two characters", 'A', 0, "ab", false, false},
      {"keypad +", '+', kKeypad, "+", false, false},
      {"keypad *", '*', kKeypad, "*", false, false},
      {"Shift+keypad -", '-', shift | kKeypad, "-", false, false},
  };
  for (const int allowDot : {0, 1}) {
    void* filter = QtLineEditAddNumKeyFilter(edit_, allowDot);
    ASSERT_NE(filter, nullptr);
    for (const KeyCase& c : cases) {
      EXPECT_EQ(Passes(c.key, c.modifiers, c.text), allowDot ? c.withDot : c.withoutDot)
          << c.name << (allowDot ? " with the point" : " without the point");
    }
    // Removed before the next round, or the filter without the point would still be there and
    // block "." in the round that allows it.
    QtLineEditRemoveNumKeyFilter(edit_, filter);
  }
  // Without the filter everything passes again.
  EXPECT_TRUE(Passes('A', 0, "a"));
}

TEST_F(DigitFilterTest, TypedTextAndInputMethodText) {
  void* filter = QtLineEditAddNumKeyFilter(edit_, 0);
  // The results are not needed here: the text of the edit shows that "x" and "." were held back.
  for (const char* text : {"1", "x", "2", "."}) Passes(text[0], 0, text);
  EXPECT_EQ(TakeText(QtObjectGetPropString(edit_, "text")), "12");
  // Input method text does not arrive as key presses, so the filter lets through the fullwidth
  // digit and even the "x".
  vt::commitText(edit_, "５x");
  EXPECT_EQ(TakeText(QtObjectGetPropString(edit_, "text")), "12５x");
  QtLineEditRemoveNumKeyFilter(edit_, filter);
}

TEST_F(ControlsTest, FilterOutlivesItsLineEdit) {
  // Made directly, not with Widget(), because the test deletes it itself and the fixture would
  // delete it a second time.
  void* edit = vt::makeWidget("QLineEdit");
  void* filter = QtLineEditAddNumKeyFilter(edit, 1);
  vt::ObjectWatch watch(filter);
  vt::deleteObject(edit);
  QtLineEditRemoveNumKeyFilter(edit, filter);  // the edit is gone: not touched
  // The removal leaves the filter to a deferred deletion, which has to run before the watch is
  // asked.
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
  EXPECT_EQ(QtLineEditAddNumKeyFilter(Widget("QLabel"), 0), nullptr);
  QtLineEditRemoveNumKeyFilter(nullptr, nullptr);
}

TEST_F(ControlsTest, LinkClickStoresTheResolvedAddress) {
  // Static because the callback below captures nothing.
  static void* browser = nullptr;
  static std::string href;
  browser = Widget("QTextBrowser");
  QtWidgetResize(browser, 400, 300);
  QtTextBrowserSetUrl(browser, String("qrc:/attr5/qtcore-index.html").get());
  EXPECT_EQ(TakeText(QtObjectGetPropString(browser, "source")), "qrc:/attr5/qtcore-index.html");
  // Activating a link only reports it.
  QtObjectSetPropBool(browser, "openLinks", 0);
  void* owner = QtTextBrowserOnAnchorClick(browser, RecordCallback, 1);
  ASSERT_NE(owner, nullptr);
  Recorder::On(1, [] { href = TakeText(QtObjectGetPropString(browser, "varnel_href")); });
  ASSERT_TRUE(vt::focusWidget(browser));

  // The page's first links are its own headings; Tab walks the links, and
  // Return follows the one reached, until the first attribution page.
  std::string first;
  int clicks = 0;
  // Stops at the first attribution page, or after 60 links if none turns up; the comparison of
  // href below then fails instead of the loop running on.
  while (clicks < 60 && href.find("-attribution-") == std::string::npos) {
    vt::pressKey(browser, QtKey_Tab, 0, "\t");
    vt::pressKey(browser, QtKey_Enter1, 0, "\r");
    // Each Tab and Return must give exactly one click, so a link that reports twice or not at all
    // ends the test at once.
    ASSERT_EQ(Recorder::Count(1), ++clicks);
    if (clicks == 1) first = href;
  }
  // A link within the page is stored with the page's address in front of the fragment.
  EXPECT_EQ(first, "qrc:/attr5/qtcore-index.html#core-functionalities");
  EXPECT_EQ(href, "qrc:/attr5/qtcore-attribution-zlib.html");

  // Deleting the owner ends the hook.
  QtDeleteObjectLater(owner);
  vt::flushDeferredDeletions();
  // The browser still stands on the last link, so this Return would raise the count if the hook
  // were left.
  vt::pressKey(browser, QtKey_Enter1, 0, "\r");
  EXPECT_EQ(Recorder::Count(1), clicks);

  EXPECT_EQ(QtTextBrowserOnAnchorClick(browser, nullptr, 1), nullptr);
  EXPECT_EQ(QtTextBrowserOnAnchorClick(Widget("QLabel"), RecordCallback, 1), nullptr);
}

}  // namespace
