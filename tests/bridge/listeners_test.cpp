// Event listeners: which events they see, what consuming does, and their
// life against the objects they watch.

#include <gtest/gtest.h>

#include "bridge/testing/events.h"
#include "bridge/varnel.h"
#include "callback_fixture.h"
#include "native.h"

namespace {

using bridgetest::Recorder;
using bridgetest::String;
using bridgetest::TakeText;
namespace vt = varnel_testing;

// Listeners are attached to an object for one event type, and the test events are sent to them
// synchronously. Each listener passes RecordCallback and a number; the Recorder logs the numbers
// in order of arrival and can run a step set with On during the callback. The tests read from that
// log who saw an event, and from the object itself whether it still acted on it. The steps capture
// nothing, so what they share with their test is held in static variables, set anew at the start.
class ListenersTest : public bridgetest::CallbackTest {};

TEST_F(ListenersTest, ConsumedWheelKeepsAScrollAreaStill) {
  // The same event with and without consuming: the second round shows that the area does scroll,
  // so standing still in the first is the listener's doing.
  for (const int consume : {1, 0}) {
    void* area = Widget("QScrollArea");
    // Content 2000 high in an area of 200 leaves room to scroll; -120 is one notch of the wheel
    // downwards.
    vt::setScrollContent(area, 100, 2000);
    vt::resizeWidget(area, 200, 200);
    vt::showWidget(area);
    void* viewport = QtObjectFindChild(area, "qt_scrollarea_viewport");
    ASSERT_NE(viewport, nullptr);
    // The listener sits on the viewport, the child that receives the wheel event, and not on the
    // area itself.
    _QtEventListener* l = QtListen(viewport, QtEvent_Wheel, consume, RecordCallback, 1);
    vt::sendWheel(viewport, 50, 50, 0, -120);
    EXPECT_EQ(Recorder::Count(1), 1);
    if (consume) {
      EXPECT_EQ(vt::scrollPosition(area), 0);
    } else {
      EXPECT_GT(vt::scrollPosition(area), 0);
    }
    QtUnlisten(viewport, l);
    Recorder::Reset();
  }
}

TEST_F(ListenersTest, ConsumedCloseKeepsTheWindowOpen) {
  void* window = Widget();
  vt::showWidget(window);
  _QtEventListener* keep = QtListen(window, QtEvent_Close, 1, RecordCallback, 1);
  vt::sendClose(window);
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_TRUE(vt::isVisible(window));
  QtUnlisten(window, keep);

  static bool openDuringCallback = false;
  static void* watched = nullptr;
  watched = window;
  // Records the state during the callback: the window is still open then and closes only after the
  // listener has let the event pass.
  Recorder::On(2, [] { openDuringCallback = vt::isVisible(watched); });
  _QtEventListener* pass = QtListen(window, QtEvent_Close, 0, RecordCallback, 2);
  vt::sendClose(window);
  EXPECT_TRUE(openDuringCallback);
  EXPECT_FALSE(vt::isVisible(window));
  QtUnlisten(window, pass);
}

TEST_F(ListenersTest, LaterListenerRunsFirstAndMayHideTheEvent) {
  void* w = Widget();
  _QtEventListener* earlier = QtListen(w, QtEvent_KeyPress, 0, RecordCallback, 1);
  _QtEventListener* later = QtListen(w, QtEvent_KeyPress, 0, RecordCallback, 2);
  // Consumes, but for another type: it must neither see the key press nor stop it.
  _QtEventListener* other = QtListen(w, QtEvent_KeyRelease, 1, RecordCallback, 3);
  vt::sendKeyPress(w, 'A');
  EXPECT_EQ(Recorder::Log(), (std::vector<uint64_t>{2, 1}));
  QtUnlisten(w, later);
  Recorder::Reset();

  // Added last, so it is asked first; as it consumes the event, listener 1 is no longer reached.
  _QtEventListener* hiding = QtListen(w, QtEvent_KeyPress, 1, RecordCallback, 4);
  vt::sendKeyPress(w, 'A');
  EXPECT_EQ(Recorder::Log(), std::vector<uint64_t>{4});
  for (_QtEventListener* l : {earlier, other, hiding}) QtUnlisten(w, l);
}

// A callback that causes an event of its own type on its own object still
// reads its own event afterwards.
TEST_F(ListenersTest, ReentryKeepsTheOuterEvent) {
  static void* w = nullptr;
  static _QtEventListener* l = nullptr;
  static std::vector<std::string> seen;
  seen.clear();
  w = Widget();
  l = QtListen(w, QtEvent_DynamicPropertyChange, 0, RecordCallback, 1);
  Recorder::On(1, [] {
    const auto name = [] {
      return TakeText(QtDynamicPropertyChangeEvent_GetPropertyName(QtGetCurrentEvent(l)));
    };
    const std::string before = name();
    // Setting "outer" runs this step, which sets "inner" and so runs it again before going on. The
    // nested run finishes first and logs "inner/inner"; the outer one then reads its name a second
    // time and must still get "outer".
    if (before == "outer") QtObjectSetPropInt(w, "inner", 1);
    seen.push_back(before + "/" + name());
  });
  QtObjectSetPropInt(w, "outer", 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner/inner", "outer/outer"}));
  // Outside a delivery there is no current event.
  EXPECT_EQ(QtGetCurrentEvent(l), nullptr);
  QtUnlisten(w, l);
}

TEST_F(ListenersTest, UnlistenInsideTheCallback) {
  static void* w = nullptr;
  static _QtEventListener* l = nullptr;
  w = Widget();
  l = QtListen(w, QtEvent_KeyPress, 1, RecordCallback, 1);
  // The listener is removed while its own callback is still running. The deferred deletions are
  // then carried out, and the second key must not be counted.
  Recorder::On(1, [] { QtUnlisten(w, l); });
  vt::sendKeyPress(w, 'A');
  vt::flushDeferredDeletions();
  vt::sendKeyPress(w, 'B');
  EXPECT_EQ(Recorder::Count(1), 1);
}

// Listeners added and removed by a callback change nothing for the event
// being delivered: each listener there at its start sees it exactly once,
// the new ones only the next event.
TEST_F(ListenersTest, ListeningInsideACallbackAffectsOnlyLaterEvents) {
  static void* w = nullptr;
  static _QtEventListener* added[2] = {};
  static _QtEventListener* stale = nullptr;
  w = Widget();
  _QtEventListener* first = QtListen(w, QtEvent_KeyPress, 0, RecordCallback, 1);
  stale = QtListen(w, QtEvent_KeyRelease, 0, RecordCallback, 9);
  _QtEventListener* second = QtListen(w, QtEvent_KeyPress, 0, RecordCallback, 2);
  // The newest asks first: 2 drops a release listener and adds two more.
  Recorder::On(2, [] {
    // Makes the step act once; without it the second key press would add two more listeners and
    // lose the pointers to the first two.
    if (added[0]) return;
    QtUnlisten(w, stale);
    added[0] = QtListen(w, QtEvent_KeyPress, 0, RecordCallback, 3);
    added[1] = QtListen(w, QtEvent_KeyPress, 0, RecordCallback, 4);
  });
  vt::sendKeyPress(w, 'A');
  // Removing one listener and adding two in the middle of the delivery neither skips listener 1
  // nor calls it twice.
  EXPECT_EQ(Recorder::Log(), (std::vector<uint64_t>{2, 1}));
  Recorder::Reset();
  vt::sendKeyPress(w, 'B');
  EXPECT_EQ(Recorder::Log(), (std::vector<uint64_t>{4, 3, 2, 1}));
  for (_QtEventListener* l : {first, second, added[0], added[1]}) QtUnlisten(w, l);
}

TEST_F(ListenersTest, UnlistenAfterTheObjectIsGone) {
  void* window = vt::makeWidget("QWidget");
  void* child = vt::makeWidget("QLineEdit", window);
  _QtEventListener* l = QtListen(child, QtEvent_KeyPress, 0, RecordCallback, 1);
  vt::ObjectWatch watch(l);
  vt::deleteObject(window);  // the child goes with its window
  // By now child is only the address of a deleted widget. The listener is still there to be
  // released, and the watch shows that it goes once the deferred deletions have run.
  QtUnlisten(child, l);
  vt::flushDeferredDeletions();
  EXPECT_FALSE(watch.alive());
}

TEST_F(ListenersTest, BadInput) {
  void* w = Widget();
  EXPECT_EQ(QtListen(nullptr, QtEvent_KeyPress, 0, RecordCallback, 1), nullptr);
  EXPECT_EQ(QtListen(w, QtEvent_KeyPress, 0, nullptr, 1), nullptr);
  QtUnlisten(w, nullptr);
  QtUnlisten(nullptr, nullptr);
  EXPECT_EQ(QtGetCurrentEvent(nullptr), nullptr);
  // The refused calls must have left no listener behind: a key press records nothing.
  vt::sendKeyPress(w, 'A');
  EXPECT_TRUE(Recorder::Log().empty());
}

}  // namespace
