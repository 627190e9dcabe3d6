// With a screen reader's bus there (run under xvfb-run and a private
// D-Bus session, assistive technology forced on), a message box starts at
// its message.

#include <gtest/gtest.h>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "recorder.h"

namespace {

using bridgetest::Recorder;
namespace vt = varnel_testing;

TEST(AccessibilityTest, MessageBoxStartsAtItsMessage) {
  _QtString* path = QtNewStringUTF8("test_bridge_accessibility", -1);
  QtInit(path);
  QtDeleteString(path);
  Recorder::Reset();
  ASSERT_TRUE(vt::runLoopUntil([] { return QtAccessibilityIsActive() == 1; }, 20000));

  _QtString* text = QtNewStringUTF8("保存しました", -1);
  void* box = QtCreateMsgBox(QtMsgBox_Information, QtMsgBox_OK, nullptr, text);
  QtDeleteString(text);
  QtConsumeDialog(box, RecordCallback, 1);
  void* message = QtObjectFindChild(box, "qt_msgbox_label");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(vt::windowFocusWidget(box), message);

  vt::pressKey(box, QtKey_Escape, 0, "\x1b");
  EXPECT_EQ(Recorder::Count(1), 1);
  vt::flushDeferredDeletions();
}

}  // namespace
