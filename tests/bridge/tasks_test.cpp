// Tasks posted to the GUI thread.

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "bridge/varnel.h"
#include "callback_fixture.h"

namespace {

using bridgetest::Recorder;
using bridgetest::RunMain;

// Checks that QtSchedule only queues a callback and its number, and that the GUI thread's loop
// runs them later in posting order. The recorder logs the numbers that arrive and runs the action
// registered for each, which is how a test leaves the loop.
class TasksTest : public bridgetest::CallbackTest {};

TEST_F(TasksTest, PostFromACallbackRunsAfterIt) {
  Recorder::On(1, [] {
    // A callback run inside QtSchedule would log 1, 2, 100 instead.
    QtSchedule(RecordCallback, 2);
    Recorder::Note(100);  // the end of the posting callback
  });
  Recorder::On(2, [] { QtExit(0); });
  QtSchedule(RecordCallback, 1);
  EXPECT_TRUE(Recorder::Log().empty());  // never inside QtSchedule
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(Recorder::Log(), (std::vector<uint64_t>{1, 100, 2}));
}

TEST_F(TasksTest, PostsFromAWorkerArriveInOrderOnTheGuiThread) {
  const int n = 1000;
  // Registered before the worker starts, since its last task could otherwise arrive first.
  Recorder::On(n - 1, [] { QtExit(0); });
  std::thread worker([] {
    for (uint64_t i = 0; i < n; ++i) QtSchedule(RecordCallback, i);
  });
  EXPECT_EQ(RunMain(), 0);
  worker.join();
  std::vector<uint64_t> expected(n);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(Recorder::Log(), expected);
  EXPECT_TRUE(Recorder::AllOnGuiThread());
}

TEST_F(TasksTest, NullCallbackIsNeverCalled) {
  QtSchedule(nullptr, 7);
  // Queued behind the null one, so reaching 8 shows that the null task was passed over.
  QtSchedule(RecordCallback, 8);
  Recorder::On(8, [] { QtExit(0); });
  EXPECT_EQ(RunMain(), 0);
  EXPECT_EQ(Recorder::Log(), std::vector<uint64_t>{8});
}

}  // namespace
