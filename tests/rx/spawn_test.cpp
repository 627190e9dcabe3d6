// The producer task with real threads: each test's producer runs on its own
// thread and the test thread plays the event loop, waiting on the loop's
// queue rather than on time. Run these under ThreadSanitizer too (see
// CMakeLists.txt).

#include "rx/spawn.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "stream_fixture.h"

namespace {

using rxtest::Log;
using rxtest::StreamTest;
using SpawnPub = rx::SpawnPublisher<int>;

class SpawnTest : public StreamTest {
 protected:
  void TearDown() override {
    root.dispose();  // cancels producers still waiting
    rx::JoinTasks();
    loop.RunTasks();
    StreamTest::TearDown();
  }

  // Plays the loop until the subscriber has seen its end.
  void RunUntilEnded() {
    while (!ended) loop.WaitAndRunTasks();
  }

  // Records on the loop thread, and checks that it is the loop thread.
  rx::ObserverRef<int> observer() {
    return rx::makeObserver<int>(
        [this](const int& v) {
          EXPECT_EQ(std::this_thread::get_id(), loopThread);
          rec.Add(std::to_string(v));
        },
        nullptr,
        [this] {
          EXPECT_EQ(std::this_thread::get_id(), loopThread);
          rec.Add("complete");
          ended = true;
        });
  }

  const std::thread::id loopThread = std::this_thread::get_id();
  bool ended = false;
};

// Blocks the producer until its subscription is cancelled.
void waitForCancellation(const SpawnPub& p) {
  std::mutex m;
  std::condition_variable_any cv;
  std::unique_lock lock(m);
  cv.wait(lock, p.Context(), [] { return false; });
}

TEST_F(SpawnTest, DeliversOnTheLoopThreadInPostingOrder) {
  const int n = 1000;
  rx::run(rx::Spawn<int>([n](const SpawnPub& p) {
            EXPECT_FALSE(p.Context().stop_requested());
            for (int i = 1; i <= n; ++i) p.Next(i);
            p.Complete();
          }),
          loop.get(), root.context, observer());
  // Subscription returned without waiting, and delivered nothing itself.
  EXPECT_TRUE(rec.log().empty());
  RunUntilEnded();
  Log expected;
  for (int i = 1; i <= n; ++i) expected.push_back(std::to_string(i));
  expected.push_back("complete");
  EXPECT_EQ(rec.Take(), expected);
}

TEST_F(SpawnTest, DisposalCancelsAtOnceAndDropsWhatIsQueued) {
  std::promise<std::stop_token> posted;
  std::promise<bool> sawCancel;
  rx::ChildContext sub = rx::createChild(root.context);
  rx::run(rx::Spawn<int>([&](const SpawnPub& p) {
            p.Next(1);
            p.Next(2);
            posted.set_value(p.Context());
            waitForCancellation(p);
            sawCancel.set_value(p.Context().stop_requested());
            p.Next(3);
            p.Complete();
          }),
          loop.get(), sub.context, observer());
  std::stop_token token = posted.get_future().get();
  EXPECT_EQ(loop.PendingTasks(), 2u);
  sub.dispose();
  EXPECT_TRUE(token.stop_requested());
  EXPECT_TRUE(sawCancel.get_future().get());
  rx::JoinTasks();
  loop.RunTasks();
  EXPECT_TRUE(rec.log().empty());
}

TEST_F(SpawnTest, NothingPassesAfterTheCompletion) {
  rx::run(rx::Spawn<int>([](const SpawnPub& p) {
            p.Next(1);
            p.Complete();
            p.Next(2);
            p.Complete();
          }),
          loop.get(), root.context, observer());
  rx::JoinTasks();
  loop.RunTasks();
  EXPECT_EQ(rec.Take(), (Log{"1", "complete"}));
}

TEST_F(SpawnTest, WithoutAContextOnlyTheCompletionEndsIt) {
  std::promise<bool> cancellable;
  rx::Subscribe(rx::Spawn<int>([&](const SpawnPub& p) {
                  cancellable.set_value(p.Context().stop_possible());
                  p.Next(7);
                  p.Complete();
                }),
                loop.get(),
                rx::Callback2<int>([this](const int& v) { rec.Add(std::to_string(v)); },
                                   [this] { ended = true; }));
  EXPECT_FALSE(cancellable.get_future().get());
  root.dispose();  // unrelated to a subscription without a context
  RunUntilEnded();
  EXPECT_EQ(rec.Take(), (Log{"7"}));
}

TEST_F(SpawnTest, EverySubscriptionStartsItsOwnTask) {
  std::mutex m;
  std::set<std::thread::id> threads;
  std::latch bothRunning(2);  // the two producers meet, so they run at once
  auto s = rx::Spawn<int>([&](const SpawnPub& p) {
    {
      std::lock_guard lock(m);
      threads.insert(std::this_thread::get_id());
    }
    bothRunning.arrive_and_wait();
    p.Complete();
  });
  rx::run(s, loop.get(), root.context, observer());
  rx::run(s, loop.get(), root.context, observer());
  rx::JoinTasks();
  loop.RunTasks();
  EXPECT_EQ(rec.Take(), (Log{"complete", "complete"}));
  EXPECT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads.count(loopThread), 0u);
}

}  // namespace
