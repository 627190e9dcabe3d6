// Windows built in code, main-window parts, window flags and frame colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/testing/platform_log.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"

namespace {

using bridgetest::String;
using bridgetest::TakeText;
using Lines = std::vector<std::string>;
namespace vt = varnel_testing;

// Qt::WindowType values.
constexpr int kWindow = 0x1;
// Qt::Popup contains the window bit: 0x9 = 0x8 | 0x1. Masking the flags with it therefore gives
// 0x1 for an ordinary window and 0x9 for a popup.
constexpr int kPopup = 0x9;
constexpr int kTitle = 0x1000, kSystemMenu = 0x2000, kMinimise = 0x4000, kMaximise = 0x8000;
constexpr int kClose = 0x08000000, kCustomize = 0x02000000;

// Checks windows made by the library, widgets turned into windows, and the parts of a main window,
// through their flags, their visibility and what reaches the platform log. Windows without a
// parent are handed to Own, and TearDown deletes them before the base class does its own clean-up.
// A window that goes with its parent, or that the test deletes itself, must not be handed to Own,
// or it would be deleted twice.
class WindowsTest : public bridgetest::CallbackTest {
 protected:
  void TearDown() override {
    for (void* w : windows_) vt::deleteObject(w);
    CallbackTest::TearDown();
  }
  // A window of the library, deleted after the test.
  void* Own(void* window) {
    windows_.push_back(window);
    return window;
  }

 private:
  std::vector<void*> windows_;
};

TEST_F(WindowsTest, CanvasWindows) {
  _QtIcon* icon = QtCreateIconFromStock(String("go-home").get());
  void* window = Own(QtCreateWindow(icon, String("グラフ").get(), 300, 200, nullptr));
  // The caller deletes its icon handle as soon as the window is made.
  QtDeleteIcon(icon);
  EXPECT_EQ(TakeText(QtObjectGetClassName(window)), "CanvasWindow");
  EXPECT_EQ(TakeText(QtObjectGetPropString(window, "windowTitle")), "グラフ");
  EXPECT_EQ(vt::windowFlags(window) & kPopup, kWindow);
  int w = 0, h = 0;
  QtWidgetGetSize(window, &w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // Creating a window does not show it.
  EXPECT_FALSE(vt::isVisible(window));

  void* popup = Own(QtCreatePopupWindow(120, 40, nullptr));
  EXPECT_EQ(TakeText(QtObjectGetClassName(popup)), "CanvasWindow");
  EXPECT_EQ(vt::windowFlags(popup) & kPopup, kPopup);
  QtWidgetGetSize(popup, &w, &h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 40);

  // With a parent, still a window of its own, deleted with the parent.
  void* parent = vt::makeWidget("QWidget");
  void* child = QtCreateWindow(nullptr, nullptr, 10, 10, parent);
  EXPECT_EQ(QtWidgetGetWindow(child), child);
  // The watch is set up while the child still exists; after the deletion the bare pointer may no
  // longer be used.
  vt::ObjectWatch watch(child);
  vt::deleteObject(parent);
  EXPECT_FALSE(watch.alive());
}

TEST_F(WindowsTest, PopupClosesOnAClickElsewhere) {
  void* other = Own(QtCreateWindow(nullptr, nullptr, 200, 200, nullptr));
  // The two windows lie apart, one from 0 to 200 and the popup from 300 on, so the click at 20, 20
  // is outside the popup.
  QtWidgetMove(other, 0, 0);
  QtWidgetShow(other);
  void* popup = Own(QtCreatePopupWindow(50, 50, nullptr));
  QtWidgetMove(popup, 300, 300);
  QtWidgetShow(popup);
  ASSERT_TRUE(vt::isVisible(popup));
  vt::sendMouse(other, vt::MouseAction::Press, QtMouseButton_Left, 20, 20);
  vt::sendMouse(other, vt::MouseAction::Release, QtMouseButton_Left, 20, 20);
  EXPECT_FALSE(vt::isVisible(popup));
  EXPECT_TRUE(vt::isVisible(other));
}

// Escape in a popup first ends the editing of a text field: the field gives
// up the focus and the popup stays open; the next Escape closes it. In a
// popup made from a form's widget as in one built in code. A button is no
// field: Escape closes the popup at once.
TEST_F(WindowsTest, EscapeInAPopupsTextFieldEndsTheEditingFirst) {
  // The combo box appears twice because the answer depends on whether it takes text, not on its
  // class.
  const struct {
    const char* className;
    bool editable;  // the combo box takes text
    bool field;
  } cases[] = {
      {"QLineEdit", false, true}, {"QSpinBox", false, true},   {"QPlainTextEdit", false, true},
      {"QComboBox", true, true},  {"QComboBox", false, false}, {"QPushButton", false, false},
  };
  for (const bool built : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.className) + (c.editable ? " (editable)" : "") +
                   (built ? ", built" : ", from a widget"));
      void* popup = nullptr;
      if (built) {
        popup = Own(QtCreatePopupWindow(300, 200, nullptr));
      } else {
        popup = Own(vt::makeWidget("QWidget"));
        // The order matters: the plain widget is first made a window of its own and then given the
        // popup flags.
        QtEnsureWindowWidget(popup);
        QtWidgetSetWindowPopup(popup);
      }
      // The popup is the parent, so deleting the popup in TearDown removes this widget too.
      void* widget = vt::makeWidget(c.className, popup);
      if (c.editable) QtObjectSetPropBool(widget, "editable", 1);
      QtWidgetMove(popup, 100, 100);
      QtWidgetShow(popup);
      ASSERT_TRUE(vt::focusWidget(widget));
      ASSERT_TRUE(vt::isVisible(popup));
      const auto escape = [&] {
        // Sent as a whole key stroke, after which pending events are handled, so that a close
        // which was only queued has happened before the checks.
        vt::pressKey(popup, QtKey_Escape, 0, "\x1b");
        vt::releaseKey(popup, QtKey_Escape, 0, "\x1b");
        vt::processPendingEvents();
      };
      escape();
      if (c.field) {
        EXPECT_TRUE(vt::isVisible(popup)) << "the first Escape ends the editing";
        // With no widget holding the focus, the second Escape finds no field to leave and reaches
        // the popup.
        EXPECT_EQ(vt::windowFocusWidget(popup), nullptr);
        escape();
      }
      EXPECT_FALSE(vt::isVisible(popup));
    }
  }
}

TEST_F(WindowsTest, MainWindowAndItsParts) {
  void* window = QtCreateMainWindow(nullptr, String("Zentrivo").get(), 840, 480, nullptr);
  EXPECT_EQ(TakeText(QtObjectGetClassName(window)), "QMainWindow");
  EXPECT_EQ(QtObjectGetPropInt(window, "contextMenuPolicy"), 0);  // Qt::NoContextMenu
  EXPECT_EQ(TakeText(QtObjectGetPropString(window, "windowTitle")), "Zentrivo");

  void* central = QtMainWindowCreateCentralWidget(window);
  // The central widget is found by its object name, so the name is part of what callers can rely
  // on.
  EXPECT_EQ(QtObjectFindChild(window, "centralWidget"), central);
  EXPECT_EQ(QtObjectGetPropInt(central, "focusPolicy"), 0xb);  // Qt::StrongFocus
  EXPECT_EQ(QtWidgetAcceptsFocus(central), 1);

  void* menuBar = QtMainWindowCreateMenuBar(window);
  EXPECT_EQ(TakeText(QtObjectGetClassName(menuBar)), "QMenuBar");
  EXPECT_EQ(QtWidgetGetWindow(menuBar), window);

  void* toolBar = QtMainWindowCreateToolBar(window);
  EXPECT_EQ(TakeText(QtObjectGetClassName(toolBar)), "QToolBar");
  // The user cannot drag the tool bar to another place.
  EXPECT_EQ(QtObjectGetPropBool(toolBar, "movable"), 0);

  void* statusBar = QtMainWindowCreateStatusBar(window);
  EXPECT_EQ(TakeText(QtObjectGetClassName(statusBar)), "QStatusBar");
  void* label = QtStatusBarAddLabel(statusBar);
  EXPECT_EQ(TakeText(QtObjectGetClassName(label)), "QLabel");
  EXPECT_EQ(TakeText(QtObjectGetPropString(label, "text")), "");
  EXPECT_EQ(QtObjectGetPropBool(statusBar, "sizeGripEnabled"), 0);
  // QStatusBar sends this signal both when a message appears and when it is cleared, so a count of
  // 1 after 50 ms in the loop means the text is still there.
  const vt::SignalCounter messages(statusBar, "messageChanged(QString)");
  QtStatusBarShowMessage(statusBar, String("計算中").get());
  vt::runLoopFor(50);
  EXPECT_EQ(messages.count(), 1);  // no time-out took it away

  // The parts belong to the window.
  vt::ObjectWatch watch(label);
  vt::deleteObject(window);
  EXPECT_FALSE(watch.alive());
}

TEST_F(WindowsTest, PartsNeedAMainWindow) {
  void* plain = Widget();
  // A plain widget or null gives null back rather than a part without a main window.
  EXPECT_EQ(QtMainWindowCreateCentralWidget(plain), nullptr);
  EXPECT_EQ(QtMainWindowCreateMenuBar(plain), nullptr);
  EXPECT_EQ(QtMainWindowCreateStatusBar(plain), nullptr);
  EXPECT_EQ(QtMainWindowCreateToolBar(nullptr), nullptr);
  EXPECT_EQ(QtStatusBarAddLabel(plain), nullptr);
  // No result to compare; the call only has to return.
  QtStatusBarShowMessage(plain, String("x").get());
}

TEST_F(WindowsTest, FlagsAndModality) {
  void* parent = Widget();
  void* child = Widget("QWidget", parent);
  EXPECT_EQ(QtWidgetGetWindow(child), parent);
  // Until now the child was part of its parent's window; from here on it is a window itself.
  QtEnsureWindowWidget(child);
  EXPECT_EQ(QtWidgetGetWindow(child), child);

  QtWidgetSetWindowPopup(child);
  EXPECT_EQ(vt::windowFlags(child) & kPopup, kPopup);

  EXPECT_EQ(QtObjectGetPropInt(parent, "windowModality"), 0);
  QtWidgetSetWindowApplicationModal(parent);
  // 2 is Qt::ApplicationModal, which blocks input to the application's other windows.
  EXPECT_EQ(QtObjectGetPropInt(parent, "windowModality"), 2);
}

TEST_F(WindowsTest, MinMaxButtonsGo) {
  void* window = Widget();
  vt::setWindowFlags(window, kWindow | kTitle | kSystemMenu | kMinimise | kMaximise | kClose);
  vt::showWidget(window);
  QtWidgetDisableWindowMinMaxButtons(window);
  // The flags go from 0x0800F001 to 0x0A003001: the two button bits are cleared, the rest stays,
  // and the customize hint is added, with which Qt takes the title-bar buttons from the single
  // flags instead of its defaults.
  EXPECT_EQ(vt::windowFlags(window), kWindow | kTitle | kSystemMenu | kClose | kCustomize);
  // The toolkit hides a window whose flags change.
  EXPECT_FALSE(vt::isVisible(window));
}

TEST_F(WindowsTest, FrameColoursReachTheWindowManager) {
  void* window = Own(QtCreateWindow(nullptr, nullptr, 100, 100, nullptr));
  vt::PlatformLog log;
  QtSetWindowDecorationColorWin32(window, 10, 20, 30, 40, 50, 60);
  QtSetWindowDecorationColorWin32(window, 255, 0, 0, 0, 0, 255);
  // Each call logs two lines, the first three channels under 34 and the last three under 35. Red
  // is the lowest byte: 10, 20, 30 is 0A, 14, 1E in hex and becomes 0x001E140A.
  EXPECT_EQ(log.lines(),
            (Lines{"window attribute 34 0x001E140A", "window attribute 35 0x003C3228",
                   "window attribute 34 0x000000FF", "window attribute 35 0x00FF0000"}));
  EXPECT_EQ(QtObjectGetPropBool(window, "win32dwm_event_filter_installed"), 1);
  // The second call reuses the controller made by the first.
  EXPECT_EQ(vt::childrenOfClass(window, "Win32DwmWindowStyleController"), 1);

  // A new native window forgets the colours: they are applied again.
  QtWidgetShow(window);
  // Cleared after the first show, so that what follows comes only from the change to a popup. The
  // last pair of colours is applied again, not the one before it.
  log.clear();
  QtWidgetSetWindowPopup(window);
  QtWidgetShow(window);
  EXPECT_EQ(log.lines(),
            (Lines{"window attribute 34 0x000000FF", "window attribute 35 0x00FF0000"}));
}

TEST_F(WindowsTest, FrameColoursLeaveChildWidgetsAlone) {
  void* window = Own(QtCreateWindow(nullptr, nullptr, 100, 100, nullptr));
  void* child = Widget("QWidget", window);
  QtWidgetShow(window);
  // Opened after the window is shown, so the log holds only what the calls below cause.
  vt::PlatformLog log;
  QtSetWindowDecorationColorWin32(child, 255, 0, 0, 0, 0, 255);
  EXPECT_TRUE(log.lines().empty());
  // Asking for a native handle would have created one for the child, so the call has to turn the
  // child away before that.
  EXPECT_FALSE(vt::hasNativeWindow(child));
  // Out-of-range channels are clamped.
  QtSetWindowDecorationColorWin32(window, 300, -5, 0, 0, 0, 0);
  // 300 becomes 255 and -5 becomes 0, which leaves pure red.
  EXPECT_EQ(log.lines().at(0), "window attribute 34 0x000000FF");
}

}  // namespace
