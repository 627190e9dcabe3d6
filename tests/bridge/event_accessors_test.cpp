// Reading key, mouse, wheel and property events inside a listener.

#include <gtest/gtest.h>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"

namespace {

using bridgetest::Recorder;
using bridgetest::TakeText;
namespace vt = varnel_testing;

// What the last listener call read.
struct Reading {
  // -1 marks an output that no accessor has written; no case below expects it as a real reading.
  int key = -1, modifiers = -1, repeat = -1;
  // Not 0, because 0 is the accessor's answer for a key without a letter.
  char letter = '?';
  int button = -1, x = -1, y = -1;
  int dx = -1, dy = -1;
};
// At namespace scope so that callbacks without captures can reach it. It outlasts a test, hence
// the reset in SetUp.
Reading reading;
// The listener whose event a callback reads. A test that installs another removes the old one
// first, since the pointer is overwritten.
_QtEventListener* current = nullptr;

class EventAccessorsTest : public bridgetest::CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    reading = Reading();
    // Calls the accessors of all three kinds on whatever event arrives, which lets the tests check
    // that those of the wrong kind write nothing.
    Recorder::On(1, [] {
      _QtEvent* e = QtGetCurrentEvent(current);
      QtKeyEvent_Get_Key_Modifiers_Repeat_Letter(e, &reading.key, &reading.modifiers,
                                                 &reading.repeat, &reading.letter);
      QtMouseEvent_Get_Button_Position(e, &reading.button, &reading.x, &reading.y);
      QtWheelEvent_Get_DeltaX_DeltaY(e, &reading.dx, &reading.dy);
    });
  }

  // A shown, focused widget with a listener for `type` reading into `reading`.
  void* Listened(int type) {
    void* w = Widget();
    vt::resizeWidget(w, 100, 100);
    // An expectation, as a fatal assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(vt::focusWidget(w));
    current = QtListen(w, type, 1, RecordCallback, 1);
    return w;
  }
};

struct KeyCase {
  int key;
  int modifiers;
  const char* text;
  char letter;
};

TEST_F(EventAccessorsTest, KeyLetters) {
  const int shift = QtModifier_Shift, ctrl = QtModifier_Ctrl;
  // A letter in the text gives the result with its case. Ctrl+C sends the control character 3, so
  // the letter comes from the key and its case from Shift: 'c' without, 'C' with. An empty text
  // also falls back to the key, giving 'z'. Digits and arrow keys give 0.
  const KeyCase cases[] = {
      {'A', shift, "A", 'A'},
      {'A', 0, "a", 'a'},
      {'A', 0, "A", 'A'},  // Caps Lock: the text's case, without Shift
      {'1', 0, "1", 0},
      {'C', ctrl, "\x03", 'c'},
      {'C', ctrl | shift, "\x03", 'C'},
      {'A', 0, "\xEF\xBD\x81", 'A'},  // U+FF41: its low byte
      {'Z', 0, "", 'z'},
      {QtKey_Left, 0, "", 0},
  };
  void* w = Listened(QtEvent_KeyPress);
  for (const KeyCase& c : cases) {
    // Reset for each case, or a value left by the previous key could pass for a new reading.
    reading = Reading();
    vt::pressKey(w, c.key, c.modifiers, c.text);
    EXPECT_EQ(reading.key, c.key) << c.text;
    EXPECT_EQ(reading.modifiers, c.modifiers) << c.text;
    EXPECT_EQ(reading.repeat, 0);
    EXPECT_EQ(reading.letter, c.letter) << c.text;
    // The accessors of other kinds leave their outputs alone.
    EXPECT_EQ(reading.button, -1);
    EXPECT_EQ(reading.dx, -1);
  }
  // The last argument marks the press as an automatic repeat.
  vt::pressKey(w, 'A', 0, "a", true);
  EXPECT_EQ(reading.repeat, 1);
  QtUnlisten(w, current);
}

TEST_F(EventAccessorsTest, KeypadModifierIsPassedOn) {
  void* w = Listened(QtEvent_KeyPress);
  const int keypad = 0x20000000;
  vt::pressKey(w, '5', keypad, "5");
  // The bridge exports no constant for this bit, yet it does not mask it out: code that compares
  // modifiers with 0 must reckon with it on keypad keys.
  EXPECT_EQ(reading.modifiers, keypad);
  QtUnlisten(w, current);
}

struct WheelCase {
  int angleX, angleY, modifiers;
  int dx, dy;
};

TEST_F(EventAccessorsTest, WheelAmounts) {
  // Fixes the scroll setting, so the amounts below do not depend on the machine.
  vt::setWheelScrollLines(3);
  const int shift = QtModifier_Shift, ctrl = QtModifier_Ctrl;
  // With this setting an amount is half the angle: 120 gives 60, and -7 gives -3, as the fraction
  // is cut towards zero. Shift turns a vertical turn into a horizontal one, but not when Ctrl is
  // held as well.
  const WheelCase cases[] = {
      {0, 120, 0, 0, 60}, {0, 120, shift, 60, 0}, {0, 120, shift | ctrl, 0, 60},
      {0, 20, 0, 0, 10},  {0, -120, 0, 0, -60},   {0, -7, 0, 0, -3},
      {120, 0, 0, 60, 0}};
  void* w = Listened(QtEvent_Wheel);
  for (const WheelCase& c : cases) {
    reading = Reading();
    vt::sendWheel(w, 10, 10, c.angleX, c.angleY, c.modifiers);
    EXPECT_EQ(reading.dx, c.dx) << c.angleY << " " << c.modifiers;
    EXPECT_EQ(reading.dy, c.dy) << c.angleY << " " << c.modifiers;
    EXPECT_EQ(reading.key, -1);
  }
  QtUnlisten(w, current);
}

TEST_F(EventAccessorsTest, MouseButtonAndPosition) {
  void* w = Listened(QtEvent_MouseButtonPress);
  vt::sendMouse(w, vt::MouseAction::Press, QtMouseButton_Right, 12, 34);
  EXPECT_EQ(reading.button, QtMouseButton_Right);
  EXPECT_EQ(reading.x, 12);
  EXPECT_EQ(reading.y, 34);
  EXPECT_EQ(reading.letter, '?');
  // Ends the press, so that no button counts as held when the move is tested.
  vt::sendMouse(w, vt::MouseAction::Release, QtMouseButton_Right, 12, 34);
  QtUnlisten(w, current);

  static int x = -1, y = -1;
  // Uses callback 2, as callback 1 would read the button as well and not the position alone.
  current = QtListen(w, QtEvent_MouseMove, 0, RecordCallback, 2);
  Recorder::On(2, [] { QtMouseEvent_Get_Position(QtGetCurrentEvent(current), &x, &y); });
  // Without mouse tracking a move arrives only while a button is held.
  vt::sendMouse(w, vt::MouseAction::Press, QtMouseButton_Left, 1, 1);
  vt::sendMouse(w, vt::MouseAction::Move, QtMouseButton_Left, 40, 50);
  vt::sendMouse(w, vt::MouseAction::Release, QtMouseButton_Left, 40, 50);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
  QtUnlisten(w, current);
}

TEST_F(EventAccessorsTest, MisuseLeavesOutputsAlone) {
  // A local copy with the start values, so any write through a null event would show.
  Reading r;
  QtKeyEvent_Get_Key_Modifiers_Repeat_Letter(nullptr, &r.key, &r.modifiers, &r.repeat, &r.letter);
  QtMouseEvent_Get_Button_Position(nullptr, &r.button, &r.x, &r.y);
  QtMouseEvent_Get_Position(nullptr, &r.x, &r.y);
  QtWheelEvent_Get_DeltaX_DeltaY(nullptr, &r.dx, &r.dy);
  EXPECT_EQ(r.key, -1);
  EXPECT_EQ(r.letter, '?');
  EXPECT_EQ(r.button, -1);
  EXPECT_EQ(r.dx, -1);
  EXPECT_EQ(TakeText(QtDynamicPropertyChangeEvent_GetPropertyName(nullptr)), "");

  // Null outputs are skipped.
  void* w = Listened(QtEvent_KeyPress);
  // Takes the place of the callback set in SetUp, which passes all the outputs.
  Recorder::On(1, [] {
    QtKeyEvent_Get_Key_Modifiers_Repeat_Letter(QtGetCurrentEvent(current), nullptr, nullptr,
                                               nullptr, &reading.letter);
  });
  vt::pressKey(w, 'Q', 0, "q");
  EXPECT_EQ(reading.letter, 'q');
  QtUnlisten(w, current);
}

TEST_F(EventAccessorsTest, PaintEventHasNoPropertyName) {
  // Not empty at the start, so the empty name expected below must come from the callback.
  static std::string name = "unset";
  void* w = Widget();
  // Installed before the widget is shown, in time for its first paint.
  current = QtListen(w, QtEvent_Paint, 0, RecordCallback, 2);
  Recorder::On(2, [] {
    name = TakeText(QtDynamicPropertyChangeEvent_GetPropertyName(QtGetCurrentEvent(current)));
  });
  vt::showWidget(w);
  // Painting happens in the loop, and maybe more than once, so the test waits for a count above 0
  // and not for an exact one.
  EXPECT_TRUE(vt::runLoopUntil([] { return Recorder::Count(2) > 0; }));
  EXPECT_EQ(name, "");
  QtUnlisten(w, current);
}

}  // namespace
