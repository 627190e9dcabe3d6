// Posts from a thread that starts before the toolkit does (the program's
// interrupt watcher) are kept and run, in order and ahead of later ones,
// once the loop runs.

#include <gtest/gtest.h>

#include <future>
#include <numeric>
#include <thread>

#include "bridge/varnel.h"
#include "recorder.h"

TEST(EarlyPostsTest, PostsBeforeInitRunWhenTheLoopStarts) {
  using bridgetest::Recorder;
  Recorder::Reset();
  const uint64_t n = 200;
  std::promise<void> halfPosted;
  std::promise<void> initialised;
  std::thread worker([&] {
    for (uint64_t i = 0; i < n / 2; ++i) QtSchedule(RecordCallback, i);
    halfPosted.set_value();
    initialised.get_future().wait();
    for (uint64_t i = n / 2; i < n; ++i) QtSchedule(RecordCallback, i);
  });
  halfPosted.get_future().wait();
  QtInit(nullptr);
  QtSchedule(RecordCallback, n);  // from the GUI thread, after the early half
  initialised.set_value();
  worker.join();
  Recorder::On(n - 1, [] { QtExit(0); });
  EXPECT_EQ(bridgetest::RunMain(), 0);

  const std::vector<uint64_t> log = Recorder::Log();
  ASSERT_EQ(log.size(), n + 1);
  std::vector<uint64_t> early(log.begin(), log.begin() + n / 2);
  std::vector<uint64_t> expected(n / 2);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(early, expected);
  EXPECT_EQ(log[n / 2], n);
  EXPECT_TRUE(Recorder::AllOnGuiThread());
  QtDispose();
}
