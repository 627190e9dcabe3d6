/*
 * Runs operators that cut a stream short or drop repeats, and compares the order of values, ends
 * and cleaner runs with an expected log. Subscribe attaches the shared recorder under the root
 * context; finite sources then play out inside that call, while hot ones wait for the test to push
 * events. Taking the log also empties it, so an expectation covers just what happened since the
 * one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rx/distinct.h"
#include "rx/sources.h"
#include "rx/take.h"
#include "stream_fixture.h"

namespace {

using rx::Observable;
using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

class Filter : public StreamTest {
 protected:
  HotSource<int> src{rec, "src"};
  HotSource<int> notifier{rec, "notifier"};
};

TEST_F(Filter, TakeStopsTheSourceBeforeCompleting) {
  Subscribe(rx::Take(rx::Values({1, 2, 3}), 1));
  EXPECT_EQ(rec.Take(), (Log{"1", "complete"}));
  Subscribe(rx::Take(src.stream(), 2));
  src.Next(1);
  src.Next(2);
  // The hot source still holds the publisher of the ended subscription, so this 3 is really pushed
  // and has to be dropped.
  src.Next(3);
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "1", "2", "clean:src", "complete"}));
}

TEST_F(Filter, TakeForwardsTheSourcesEndAfterStoppingIt) {
  Subscribe(rx::Take(src.stream(), 5));
  src.Next(1);
  src.Error("e");
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "1", "clean:src", "error:e"}));
}

TEST_F(Filter, TakeBelowOneCompletesAtOnceWithoutSubscribing) {
  for (int n : {0, -1}) {
    SCOPED_TRACE(n);
    Subscribe(rx::Take(src.stream(), n));
    EXPECT_EQ(rec.Take(), (Log{"complete"}));
  }
  // The count covers both passes, as src is shared by 0 and -1.
  EXPECT_EQ(src.Subscriptions(), 0u);
}

TEST_F(Filter, TakeUntil) {
  using Act = std::function<void(HotSource<int>&, HotSource<int>&)>;
  struct Case {
    const char* name;
    Act act;
    Log expected;
  } cases[] = {
      {"notifier value",
       [](auto& s, auto& n) { s.Next(1), n.Next(0), s.Next(2); },
       {"1", "clean:notifier", "clean:src", "complete"}},
      {"notifier error",
       [](auto&, auto& n) { n.Error("n"); },
       {"clean:notifier", "clean:src", "error:n"}},
      {"notifier completes",
       [](auto& s, auto& n) { n.Complete(), s.Next(3), s.Complete(); },
       {"clean:notifier", "3", "clean:src", "complete"}},
      {"source completes",
       [](auto& s, auto&) { s.Complete(); },
       {"clean:notifier", "clean:src", "complete"}},
      {"source fails",
       [](auto& s, auto&) { s.Error("s"); },
       {"clean:notifier", "clean:src", "error:s"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A hot source keeps the publishers it was given, so sources shared between cases would push
    // into earlier subscriptions too.
    HotSource<int> s(rec, "src");
    HotSource<int> n(rec, "notifier");
    Subscribe(rx::TakeUntil(s.stream(), n.stream()));
    // Taking the two sub entries here pins the order, source first, and leaves the case's log with
    // the effects of act alone.
    EXPECT_EQ(rec.Take(), (Log{"sub:src", "sub:notifier"}));
    c.act(s, n);
    EXPECT_EQ(rec.Take(), c.expected);
  }
}

TEST_F(Filter, TakeUntilOverASourceThatEndsDuringItsSubscription) {
  // Must not stop the program: the notifier is simply never subscribed.
  Subscribe(rx::TakeUntil(rx::Values({1, 2}), notifier.stream()));
  EXPECT_EQ(rec.Take(), (Log{"1", "2", "complete"}));
  EXPECT_EQ(notifier.Subscriptions(), 0u);
}

TEST_F(Filter, DistinctUntilChanged) {
  Subscribe(rx::DistinctUntilChanged(rx::Values<std::string>({"x", "x", "y", "x"})));
  EXPECT_EQ(rec.Take(), (Log{"x", "y", "x", "complete"}));
  Subscribe(rx::DistinctUntilChanged(src.stream()));
  src.Next(4);
  src.Error("e");
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "4", "error:e"}));
}

TEST_F(Filter, DistinctUntilChanged2ComparesWithTheLastValuePassedOn) {
  // Within 1 of the last value passed on: 10, 11 and 12 would all pass if
  // each were compared with the value just before it.
  std::vector<std::pair<int, int>> calls;
  auto near = [&](int next, int last) {
    calls.emplace_back(next, last);
    return std::abs(next - last) <= 1;
  };
  // 10 passes without a call; 11 is 1 away from 10 and dropped, 12 is 2 away and passes, then 13
  // and 12 are within 1 of 12.
  Subscribe(rx::DistinctUntilChanged2(rx::Values({10, 11, 12, 13, 12}), near));
  EXPECT_EQ(rec.Take(), (Log{"10", "12", "complete"}));
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{11, 10}, {12, 10}, {13, 12}, {12, 12}}));
}

}  // namespace
