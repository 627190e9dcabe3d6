// Repeating timers.

#include <gtest/gtest.h>

#include "bridge/varnel.h"
#include "callback_fixture.h"

namespace {

using bridgetest::Recorder;
using bridgetest::RunMain;

// Checks timers that repeat until they are stopped by id, mostly from inside their own callbacks.
// A test starts its timers, registers what their numbers should do, and then runs the loop until
// an action calls QtExit.
class TimersTest : public bridgetest::CallbackTest {
 protected:
  // Ends the loop after `ms`.
  static void ExitAfter(int ms) {
    // Static, because the action runs after this function has returned and reads the id without a
    // capture.
    static int timer = 0;
    timer = QtStartTimer(ms, RecordCallback, kExit);
    Recorder::On(kExit, [] {
      QtStopTimer(timer);
      QtExit(0);
    });
  }
  // Far from the small numbers the tests use, so the closing timer does not disturb their counts.
  static constexpr uint64_t kExit = 999;
};

TEST_F(TimersTest, SelfStoppingTimerFiresOnce) {
  static int timer = 0;
  timer = QtStartTimer(5, RecordCallback, 1);
  ASSERT_GT(timer, 0);
  Recorder::On(1, [] { QtStopTimer(timer); });
  // In 100 ms a 5 ms timer could fire about twenty times, so a count of 1 proves the stop.
  ExitAfter(100);
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(Recorder::Count(1), 1);
}

TEST_F(TimersTest, TimerStartedByTheCallbackOfAStoppedOneFires) {
  static int first = 0, second = 0;
  first = QtStartTimer(5, RecordCallback, 1);
  Recorder::On(1, [] {
    // Stopping comes first so that the second timer may get the same id. If the stopped timer were
    // cleaned up by id later, the new one would go with it and the loop would not end with 0.
    QtStopTimer(first);
    // The toolkit may hand the freed id out again at once.
    second = QtStartTimer(5, RecordCallback, 2);
  });
  Recorder::On(2, [] {
    QtStopTimer(second);
    QtExit(0);
  });
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(Recorder::Log(), (std::vector<uint64_t>{1, 2}));
}

TEST_F(TimersTest, StoppingOneOfTwoLeavesTheOther) {
  static int a = 0;
  a = QtStartTimer(10, RecordCallback, 1);
  const int b = QtStartTimer(10, RecordCallback, 2);
  EXPECT_NE(a, b);
  Recorder::On(1, [] { QtStopTimer(a); });
  ExitAfter(200);
  EXPECT_EQ(RunMain(), 0);
  QtStopTimer(b);
  EXPECT_EQ(Recorder::Count(1), 1);
  EXPECT_GE(Recorder::Count(2), 2);  // still running after the other stopped
}

TEST_F(TimersTest, HundredMillisecondTimerFiresSeveralTimesASecond) {
  const int timer = QtStartTimer(100, RecordCallback, 1);
  ExitAfter(1000);
  EXPECT_EQ(RunMain(), 0);
  QtStopTimer(timer);
  // Nominally about ten; three leaves room for a slow machine.
  EXPECT_GE(Recorder::Count(1), 3);
}

TEST_F(TimersTest, NegativeIntervalStartsNothing) {
  // An id of 0 means that no timer was started.
  EXPECT_EQ(QtStartTimer(-5, RecordCallback, 1), 0);
  EXPECT_EQ(QtStartTimer(10, nullptr, 1), 0);
  QtStopTimer(0);
  QtStopTimer(123456);  // never started: nothing
  ExitAfter(50);
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(Recorder::Count(1), 0);
}

}  // namespace
