// Functions of any widget: geometry, cursor, focus, buddies, closing.

#include <gtest/gtest.h>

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

// Exercises the functions that accept any widget handle, on small trees of widgets built for each
// test. Results are read back through the bridge's own getters, through the testing helpers, or as
// events that QtListen reports to the recorder under a number. Where a test counts events, the
// listener is attached after the set-up whose events should not count, and removed before the test
// ends.
constexpr int kCursorChange = 183;  // QEvent::CursorChange

class WidgetsTest : public bridgetest::CallbackTest {};

TEST_F(WidgetsTest, GeometryRoundTrips) {
  void* window = Widget();
  void* child = Widget("QWidget", window);
  QtWidgetMove(window, 40, 50);
  QtWidgetResize(window, 300, 200);
  QtWidgetMove(child, 10, 20);
  QtWidgetResize(child, 30, 40);
  QtWidgetSetMinSize(child, 25, 35);
  QtWidgetShow(window);
  int x = 0, y = 0;
  QtWidgetGetPosition(child, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  QtWidgetGetSize(window, &x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(QtObjectGetPropInt(child, "minimumWidth"), 25);
  EXPECT_EQ(QtObjectGetPropInt(child, "minimumHeight"), 35);
  QtWidgetResize(child, 5, 5);  // the minimum holds
  QtWidgetGetSize(child, &x, &y);
  EXPECT_EQ(x, 25);
  EXPECT_EQ(y, 35);
  QtWidgetGetSizeHint(child, &x, &y);  // a plain widget has no preference
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);

  int sx = 0, sy = 0, wx = 0, wy = 0;
  QtWidgetMapToGlobal(child, 3, 4, &sx, &sy);
  int winX = 0, winY = 0;
  QtWidgetMapToGlobal(window, 0, 0, &winX, &winY);
  // Measured from the window's own origin, so the place the platform gives the window does not
  // matter: 10 + 3 = 13 and 20 + 4 = 24.
  EXPECT_EQ(sx - winX, 13);
  EXPECT_EQ(sy - winY, 24);
  QtWidgetMapFromGlobal(child, sx, sy, &wx, &wy);
  EXPECT_EQ(wx, 3);
  EXPECT_EQ(wy, 4);
  EXPECT_EQ(QtWidgetGetDevicePixelRatio(child), 1.0);
  EXPECT_EQ(QtWidgetGetWindow(child), window);
}

TEST_F(WidgetsTest, CursorShapeChangesOnlyWhenItDiffers) {
  void* w = Widget();
  _QtEventListener* l = QtListen(w, kCursorChange, 0, RecordCallback, 1);
  EXPECT_EQ(QtWidgetGetCursor(w), QtCursor_Default);
  // The count of change events, not the shape, tells a skipped call from one that sets the same
  // shape again.
  QtWidgetSetCursor(w, QtCursor_Default);
  EXPECT_EQ(Recorder::Count(1), 0);
  QtWidgetSetCursor(w, QtCursor_Text);
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_EQ(QtWidgetGetCursor(w), QtCursor_Text);
  QtWidgetSetCursor(w, QtCursor_Text);
  QtWidgetSetCursor(w, 999);  // no such shape
  QtWidgetSetCursor(w, -1);
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_EQ(QtWidgetGetCursor(w), QtCursor_Text);
  QtUnlisten(w, l);
}

TEST_F(WidgetsTest, CursorPositionOnlyOverTheWidget) {
  void* window = Widget();
  void* child = Widget("QWidget", window);
  QtWidgetResize(window, 200, 100);
  QtWidgetMove(child, 50, 20);
  QtWidgetResize(child, 40, 30);
  QtWidgetShow(window);
  int sx = 0, sy = 0;
  // The pointer is placed through the child's own coordinates, so the expected answer is the same
  // 5 and 7.
  QtWidgetMapToGlobal(child, 5, 7, &sx, &sy);
  vt::movePointer(sx, sy);
  int x = -1, y = -1;
  EXPECT_EQ(QtWidgetGetCursorPosition(child, &x, &y), 1);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);

  // Over the window beside the child: outputs untouched.
  QtWidgetMapToGlobal(child, 45, 7, &sx, &sy);
  // 45 is past the child's width of 40, but in the window it is 50 + 45 = 95, well inside 200.
  vt::movePointer(sx, sy);
  x = y = -1;
  EXPECT_EQ(QtWidgetGetCursorPosition(child, &x, &y), 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(QtWidgetGetCursorPosition(window, &x, &y), 1);
  EXPECT_EQ(x, 95);
}

TEST_F(WidgetsTest, FocusYieldsToAnotherWindowsPopup) {
  void* window = Widget();
  void* edit = Widget("QLineEdit", window);
  EXPECT_EQ(QtWidgetAcceptsFocus(edit), 1);
  EXPECT_EQ(QtWidgetAcceptsFocus(window), 0);
  ASSERT_TRUE(vt::focusWidget(edit));
  EXPECT_EQ(QtWidgetHasFocus(edit), 1);

  void* menu = Widget("QMenu");
  // No focus call is made between here and the hiding of the menu: the field merely counts as
  // unfocused while the menu is open.
  QtWidgetShow(menu);  // a menu pops up
  EXPECT_EQ(QtWidgetHasFocus(edit), 0);
  QtWidgetHide(menu);
  EXPECT_EQ(QtWidgetHasFocus(edit), 1);

  void* popup = QtCreatePopupWindow(50, 50, nullptr);
  QtWidgetShow(popup);
  // A popup built by the library has the same effect as the menu.
  EXPECT_EQ(QtWidgetHasFocus(edit), 0);
  // The popup's own widgets keep theirs.
  void* inside = Widget("QLineEdit", popup);
  QtWidgetShow(inside);
  QtWidgetSetFocus(inside);
  EXPECT_EQ(QtWidgetHasFocus(inside), 1);
  QtWidgetHide(popup);
  // Hiding the popup is enough; the field was never given the focus again.
  EXPECT_EQ(QtWidgetHasFocus(edit), 1);
  vt::deleteObject(popup);

  QtWidgetClearFocus(edit);
  EXPECT_EQ(QtWidgetHasFocus(edit), 0);
  QtWidgetSetFocus(edit);
  EXPECT_EQ(QtWidgetHasFocus(edit), 1);
}

TEST_F(WidgetsTest, BuddyLabelIsSearchedBelowTheParent) {
  void* window = Widget();
  void* edit = Widget("QLineEdit", window);
  void* other = Widget("QLabel", window);
  // The label sits in a box beside the field, not directly under the window, so the search has to
  // go from the field's parent down through its other children.
  void* box = Widget("QWidget", window);
  void* label = Widget("QLabel", box);
  vt::setBuddy(label, edit);
  EXPECT_EQ(QtWidgetGetBuddyLabel(edit), label);
  // This one has a parent to search, but no label names it as its buddy.
  EXPECT_EQ(QtWidgetGetBuddyLabel(other), nullptr);
  EXPECT_EQ(QtWidgetGetBuddyLabel(window), nullptr);  // no parent
}

TEST_F(WidgetsTest, ShowHideRaiseAndClose) {
  void* window = Widget();
  QtWidgetShow(window);
  EXPECT_TRUE(vt::isVisible(window));
  QtWidgetHide(window);
  EXPECT_FALSE(vt::isVisible(window));
  QtWidgetShow(window);
  QtWidgetRaise(window);
  QtWidgetActivateWindow(window);
  // Activation may need events to be processed, so it is awaited rather than read at once.
  EXPECT_TRUE(vt::runLoopUntil([window] { return QtWidgetIsActiveWindow(window) == 1; }));

  // The third argument of 1 makes the listener swallow the event, so the close is refused. Once it
  // is removed, the same call hides the window.
  _QtEventListener* refuse = QtListen(window, QtEvent_Close, 1, RecordCallback, 1);
  QtWidgetClose(window);
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_TRUE(vt::isVisible(window));
  QtUnlisten(window, refuse);
  QtWidgetClose(window);
  EXPECT_FALSE(vt::isVisible(window));
}

TEST_F(WidgetsTest, RepaintIsImmediateUpdateIsLater) {
  void* window = Widget();
  QtWidgetResize(window, 50, 50);
  QtWidgetShow(window);
  // Lets the paints caused by showing the window pass before anything is counted.
  vt::runLoopFor(20);
  _QtEventListener* l = QtListen(window, QtEvent_Paint, 0, RecordCallback, 1);
  QtWidgetUpdate(window);
  QtWidgetUpdate(window);
  EXPECT_EQ(Recorder::Count(1), 0);
  EXPECT_TRUE(vt::runLoopUntil([] { return Recorder::Count(1) > 0; }));
  // Gives a second paint time to appear, so that the count of 1 means something.
  vt::runLoopFor(20);
  EXPECT_EQ(Recorder::Count(1), 1);  // coalesced
  QtWidgetRepaint(window);
  // Already counted although no loop ran in between.
  EXPECT_EQ(Recorder::Count(1), 2);
  QtUnlisten(window, l);
}

TEST_F(WidgetsTest, FontFromADescription) {
  void* w = Widget();
  // The size of 300 arrives as 150 points and the weight of 700 as 75, which is bold on Qt 5's
  // scale; the 1 between them ends up as the italic flag. A pixel size of -1 means that points are
  // in use. The comparison stops before the remaining flags.
  QtWidgetSetFont(w, String("DejaVu Sans").get(), 300, 1, 700);
  const std::string font = TakeText(QtObjectGetPropString(w, "font"));
  // Family, point size, pixel size, style hint, weight, italic.
  EXPECT_EQ(font.substr(0, font.find(",0,0,0,0")), "DejaVu Sans,150,-1,5,75,1") << font;
}

// Objects of another class are refused (with a warning), nulls ignored.
TEST_F(WidgetsTest, BadInput) {
  // A real toolkit object that is no widget, so it is the check of the class that is tested here
  // and not the one for null.
  void* notWidget = QtApplication();
  QtWidgetShow(notWidget);
  QtWidgetShow(nullptr);
  int x = 7, y = 7;
  QtWidgetGetSize(notWidget, &x, &y);
  QtWidgetGetPosition(nullptr, &x, &y);
  // Refused calls leave their outputs as they were.
  EXPECT_EQ(x, 7);
  EXPECT_EQ(QtWidgetGetCursorPosition(nullptr, &x, &y), 0);
  EXPECT_EQ(QtWidgetHasFocus(notWidget), 0);
  EXPECT_EQ(QtWidgetGetWindow(notWidget), nullptr);
  EXPECT_EQ(QtWidgetGetBuddyLabel(nullptr), nullptr);
  void* w = Widget();
  // On a valid widget both outputs may be missing.
  QtWidgetGetSize(w, nullptr, nullptr);
}

}  // namespace
