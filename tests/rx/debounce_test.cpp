/*
 * Checks Debounce, which holds back each value until a trigger stream made for it signals, and
 * DebounceTime, whose trigger is a timer. A newer value replaces the one waiting. Time is virtual,
 * so timers fire only when a test advances the loop, and the recorder puts the current time before
 * each entry.
 */
#include "rx/debounce.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rx/sources.h"
#include "stream_fixture.h"

namespace {

using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

class DebounceTest : public StreamTest {
 protected:
  // With the clock set, entries carry their time, as in "100 clean:src".
  void SetUp() override { rec.SetClock(&loop); }

  // The time is absolute and passed to AdvanceTo, which would set the clock back for a smaller
  // one, so steps must be listed in rising order.
  struct Step {
    std::int64_t at;
    std::function<void()> act;
  };
};

// In the first row the 1 would be due at 500, but the 2 at 300 replaces it and is due at 300 + 500
// = 800.
TEST_F(DebounceTest, DebounceTimeOnVirtualTime) {
  struct Case {
    const char* name;
    std::function<std::vector<Step>(HotSource<int>&)> steps;
    Log expected;
  } cases[] = {
      {"a burst delivers its last value",
       [](auto& s) {
         return std::vector<Step>{{0, [&] { s.Next(1); }}, {300, [&] { s.Next(2); }}};
       },
       {"800 2"}},
      {"completion waits for the pending value",
       [](auto& s) {
         return std::vector<Step>{{0, [&] { s.Next(1); }}, {100, [&] { s.Complete(); }}};
       },
       {"500 1", "500 complete"}},
      {"an error drops the pending value",
       [](auto& s) {
         return std::vector<Step>{{0, [&] { s.Next(1); }}, {100, [&] { s.Error("e"); }}};
       },
       {"100 error:e"}},
      {"completion with nothing pending",
       [](auto& s) {
         return std::vector<Step>{{0, [&] { s.Next(1); }}, {600, [&] { s.Complete(); }}};
       },
       {"500 1", "600 complete"}},
      {"quiet values each pass",
       [](auto& s) {
         return std::vector<Step>{{0, [&] { s.Next(1); }}, {500, [&] { s.Next(2); }}};
       },
       {"500 1", "1000 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rxtest::FakeEventLoop clock;  // every case starts at time 0
    rxtest::Recorder got(&clock);
    rx::ChildContext sub = rx::createChild(root.context);
    HotSource<int> s(got, "src");
    rx::run(rx::DebounceTime(s.stream(), 500), clock.get(), sub.context, got.Observer<int>());
    for (const Step& st : c.steps(s)) {
      // Timers due at this very time fire before the step acts. In the last row the 1 is therefore
      // delivered at 500 before the 2 arrives.
      clock.AdvanceTo(st.at);
      st.act();
    }
    // Well past the latest expected delivery at 1000, so a stray repeat would be recorded.
    clock.AdvanceTo(2000);
    Log seen;
    for (const std::string& e : got.Take())
      if (e.find("sub:") == e.npos && e.find("clean:") == e.npos) seen.push_back(e);
    EXPECT_EQ(seen, c.expected);
    sub.dispose();
    // The fake loop repeats a timer until it is removed, so 0 shows that the operator removed its
    // own.
    EXPECT_EQ(clock.TimerCount(), 0u);
  }
}

TEST_F(DebounceTest, EachNewValueReplacesThePreviousTimer) {
  HotSource<int> s(rec, "src");
  Subscribe(rx::DebounceTime(s.stream(), 500));
  s.Next(1);
  loop.Advance(100);
  s.Next(2);
  ASSERT_EQ(loop.Inserted().size(), 2u);
  // Two timers were inserted and the first removed, which leaves the one for the newer value.
  EXPECT_EQ(loop.Removed(), std::vector<rx::TimerId>{loop.Inserted()[0].first});
  EXPECT_EQ(loop.TimerCount(), 1u);
}

TEST_F(DebounceTest, DisposalWhileAValueIsPendingRemovesItsTimer) {
  HotSource<int> s(rec, "src");
  rx::ChildContext sub = rx::createChild(root.context);
  rx::run(rx::DebounceTime(s.stream(), 500), loop.get(), sub.context, rec.Observer<int>());
  s.Next(1);
  loop.Advance(100);
  sub.dispose();
  // Moves to 1100, past the 500 at which the value was due, and still nothing is delivered.
  loop.Advance(1000);
  EXPECT_EQ(rec.Take(), (Log{"0 sub:src", "100 clean:src"}));
  EXPECT_EQ(loop.TimerCount(), 0u);
  EXPECT_EQ(loop.Removed().size(), 1u);
}

TEST_F(DebounceTest, SelectorThatCompletesAtOncePassesEachValue) {
  // Each trigger completes while being subscribed, so no value waits for the next one to replace
  // it.
  Subscribe(rx::Debounce(rx::Values({1, 2, 3}), [](int) { return rx::Empty<int>(); }));
  EXPECT_EQ(rec.Take(), (Log{"0 1", "0 2", "0 3", "0 complete"}));
}

TEST_F(DebounceTest, SelectorErrorEndsTheResult) {
  HotSource<int> s(rec, "src");
  HotSource<std::string> trigger(rec, "trigger");
  // The triggers may be of another type than the values. The error from this one ends the result,
  // and the waiting 1 is lost.
  Subscribe(rx::Debounce(s.stream(), [&](int) { return trigger.stream(); }));
  s.Next(1);
  trigger.Error("t");
  // The trigger is stopped by its own operator before the error goes on.
  EXPECT_EQ(rec.Take(),
            (Log{"0 sub:src", "0 sub:trigger", "0 clean:trigger", "0 error:t", "0 clean:src"}));
}

// For a trigger, completing counts as the signal, even when no value came before it.
TEST_F(DebounceTest, TriggerCompletingWithoutAValueStillDelivers) {
  HotSource<std::string> trigger(rec, "trigger");
  Subscribe(rx::useAsTrigger<int>(trigger.stream()));
  trigger.Complete();
  EXPECT_EQ(rec.Take(), (Log{"0 sub:trigger", "0 clean:trigger", "0 complete"}));
}

}  // namespace
