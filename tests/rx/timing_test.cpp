/*
 * Runs the timer stream and the time-stamping stream on the fixture's loop, whose time the tests
 * move with Advance. Output is compared as recorder lines led by the loop's millisecond, so firing
 * times can be expected exactly. The timer tests also compare the ids the loop inserted with those
 * it removed, which shows leaks and double removals. The last test needs no loop and compares time
 * stamps directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "rx/attach_time.h"
#include "rx/timeout.h"
#include "stream_fixture.h"

namespace {

using rx::TimerId;
using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

class Timing : public StreamTest {
 protected:
  // The recorder reads its time from the loop, so "300 ()" means a value delivered at loop
  // millisecond 300.
  void SetUp() override { rec.SetClock(&loop); }
  // Keeps the ids in insertion order without their delays; equality with Removed() then means one
  // removal for each insertion.
  std::vector<TimerId> insertedIds() const {
    std::vector<TimerId> ids;
    for (auto [id, ms] : loop.Inserted()) ids.push_back(id);
    return ids;
  }
};

TEST_F(Timing, TimeoutFiresOnceAfterItsDelay) {
  Subscribe(rx::SetTimeout(300));
  loop.Advance(299);
  EXPECT_TRUE(rec.log().empty());
  // Overshoots to 1299, yet the log must still say 300.
  loop.Advance(1000);
  EXPECT_EQ(rec.Take(), (Log{"300 ()", "300 complete"}));
  EXPECT_EQ(loop.Removed(), insertedIds());  // removed by its own firing, once
  root.dispose();
  EXPECT_EQ(loop.Removed().size(), 1u);
}

TEST_F(Timing, ZeroDelayDeliversNothingDuringSubscription) {
  Subscribe(rx::SetTimeout(0));
  EXPECT_TRUE(rec.log().empty());
  loop.Advance(0);
  EXPECT_EQ(rec.Take(), (Log{"0 ()", "0 complete"}));
}

TEST_F(Timing, DisposalBeforeTheFiringRemovesTheTimerOnce) {
  rx::ChildContext c = rx::createChild(root.context);
  rx::run(rx::SetTimeout(500), loop.get(), c.context, rec.Observer<rx::EmptyValue>());
  loop.Advance(100);
  c.dispose();
  // The second disposal must change nothing; another removal would put the id into Removed()
  // twice.
  c.dispose();
  loop.Advance(1000);
  EXPECT_TRUE(rec.log().empty());
  EXPECT_EQ(loop.Removed(), insertedIds());
  EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(Timing, SubscriberDisposingFromItsValueHandler) {
  rx::ChildContext c = rx::createChild(root.context);
  rx::run(rx::SetTimeout(10), loop.get(), c.context,
          rx::makeObserver<rx::EmptyValue>(
              [&](const rx::EmptyValue&) {
                rec.Add("next");
                // Disposing here must hold back the completion due in the same millisecond, so no
                // "10 complete" follows.
                c.dispose();
              },
              nullptr, [&] { rec.Add("complete"); }));
  loop.Advance(10);
  EXPECT_EQ(rec.Take(), (Log{"10 next"}));
  EXPECT_EQ(loop.Removed(), insertedIds());
}

TEST_F(Timing, EverySubscriptionHasItsOwnTimer) {
  auto t = rx::SetTimeout(100);
  Subscribe(t);
  loop.Advance(50);
  // Subscribed at 50, this timer fires at 50 + 100 = 150.
  Subscribe(t);
  loop.Advance(200);
  EXPECT_EQ(rec.Take(), (Log{"100 ()", "100 complete", "150 ()", "150 complete"}));
  ASSERT_EQ(loop.Inserted().size(), 2u);
  EXPECT_NE(loop.Inserted()[0].first, loop.Inserted()[1].first);
}

TEST_F(Timing, AttachTimeStampsEachValueWhenItPasses) {
  using namespace std::chrono;
  // Stamps are checked as differences from this origin, so the real time of the run does not
  // matter.
  const rx::TimeStamp origin = rx::SystemTime();
  rx::Clock virtualClock = [&] {
    return rx::TimeStamp{origin.Wall + milliseconds(loop.Now()),
                         origin.Monotonic + milliseconds(loop.Now())};
  };
  HotSource<std::string> src(rec, "src");
  rx::run(rx::AttachTime(src.stream(), virtualClock), loop.get(), root.context,
          rx::makeObserver<util::Pair<std::string, rx::TimeStamp>>(
              [&](const auto& p) { rec.Add(p.A + "@" + std::to_string(p.B.NanosSince(origin))); },
              [&](const rx::ErrorRef& e) { rec.Add("error:" + e->Error()); }, nullptr));
  loop.Advance(40);
  src.Next("a");
  loop.Advance(2);
  src.Next("b");
  src.Error("e");
  EXPECT_EQ(rec.Take(), (Log{"0 sub:src", "40 a@40000000", "42 b@42000000", "42 error:e"}));
}

TEST(TimeStamp, DifferenceIsTakenOnTheMonotonicReading) {
  using namespace std::chrono;
  // From a to b the wall clock goes back four hours while the monotonic one gains two seconds, so
  // only the latter gives 2'000'000'000.
  rx::TimeStamp a{system_clock::time_point(hours(5)), steady_clock::time_point(seconds(1))};
  rx::TimeStamp b{system_clock::time_point(hours(1)), steady_clock::time_point(seconds(3))};
  EXPECT_EQ(b.NanosSince(a), 2'000'000'000);
  rx::TimeStamp now = rx::SystemTime();
  EXPECT_GE(rx::SystemTime().NanosSince(now), 0);
}

}  // namespace
