// Double and triple repetitions, and the press filter, on virtual time.

#include "qt/double_triple_events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "qt/mouse_streams.h"
#include "qt/on.h"
#include "rx/subject.h"
#include "state_fixture.h"

namespace {

using rxtest::Log;

// The trace entries begin with the loop's time. Each run is measured from its own start, so one
// test can run several cases on the same clock.
class DoubleTripleTest : public qttest::StateTest {
 protected:
  // Event k (from 1) carries the value k; a timer due at the instant of
  // an event fires first.
  Log Run(const std::vector<std::int64_t>& times) {
    auto source = rx::CreateSubject<int>(0);
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    qt::On<qt::DoubleTripleEvent<int>>(
        qt::DoubleTripleEvents(source.Observe()), scope,
        [this](const qt::DoubleTripleEvent<int>& e) {
          trace.Add("N" + std::to_string(e.N) + " e" + std::to_string(e.Value));
        });
    // Taken after subscribing and before the first event; the times in a case are offsets from it.
    const std::int64_t start = loop.Now();
    for (std::size_t i = 0; i < times.size(); ++i) {
      // Moving the clock first lets due timers fire ahead of the event. In {0, 200, 450} the N2 of
      // event 2 comes out at 450, just before event 3 arrives.
      loop.AdvanceTo(start + times[i]);
      source.Next(static_cast<int>(i) + 1);
    }
    // Long enough for a repetition still waiting after the last event to come out before the scope
    // ends.
    loop.Advance(2000);
    dispose();
    Log log;
    for (const std::string& entry : trace.Take()) {
      // stoll stops at the first space and so reads only the leading time. An entry "2749 N2 e2"
      // from a run started at 2000 becomes "749 N2 e2".
      const std::int64_t t = std::stoll(entry);
      log.push_back(std::to_string(t - start) + entry.substr(entry.find(' ')));
    }
    return log;
  }
};

TEST_F(DoubleTripleTest, RepetitionsByTheirTiming) {
  const struct {
    std::vector<std::int64_t> times;
    Log out;
  } cases[] = {
      {{0, 499}, {"749 N2 e2"}},
      {{0, 500}, {}},
      {{0, 400, 600}, {"850 N2 e3"}},
      {{0, 300, 600, 900}, {"550 N2 e2", "850 N2 e3", "1150 N2 e4"}},
      {{0, 100, 200, 300}, {"550 N3 e4"}},
      {{0, 200, 400}, {"650 N3 e3"}},
      {{0, 200, 450}, {"450 N2 e2", "700 N3 e3"}},
      {{0}, {}},
      {{0, 600}, {}},
  };
  // A repetition comes out 250 after its event unless a further one replaces it. A gap of 499
  // makes a pair and 500 does not. In {0, 400, 600} event 3 replaces event 2 but is 600 from the
  // first, so it stays N2; in {0, 200, 400} the third is only 400 away and gives N3.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.times));
    EXPECT_EQ(Run(c.times), c.out);
  }
}

// A virtual clock of its own starts at 0: the start entry must not count
// as an event at 0.
TEST_F(DoubleTripleTest, TheFirstEventAtTimeZeroIsNoRepetition) {
  // The case means nothing unless the clock really stands at 0, hence the assertion.
  ASSERT_EQ(loop.Now(), 0);
  EXPECT_EQ(Run({0, 100}), Log{"350 N2 e2"});
}

TEST_F(DoubleTripleTest, AnErrorDropsThePendingOneACompletionWaitsForIt) {
  for (const bool fail : {true, false}) {
    SCOPED_TRACE(fail);
    auto source = rx::CreateSubject<int>(0);
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    rx::run(
        qt::DoubleTripleEvents(rx::Observable<int>([source, fail](const rx::DataPublisher<int>& p) {
          // Hands the subject's values on under the subscriber's own context and lets the value 0
          // stand for the end, so one subject can drive both endings.
          auto [context, down, l] = p.useInheritedContext();
          // The subject's values, then the end at the value 0.
          rx::run(source.Observe(), l, context,
                  rx::makeObserver<int>(
                      [down, fail](const int& v) {
                        if (v != 0) return down->next(v);
                        if (fail) return down->error(rx::MakeError("boom"));
                        down->complete();
                      },
                      down->error, down->complete));
        })),
        loop.get(), nullptr,
        rx::makeObserver<qt::DoubleTripleEvent<int>>(
            [this](const qt::DoubleTripleEvent<int>& e) { trace.Add("N" + std::to_string(e.N)); },
            [this](const rx::ErrorRef& e) { trace.Add("error " + e->Error()); },
            [this] { trace.Add("complete"); }));
    // The clock runs on from the first round to the second, so expected times are taken relative
    // to this.
    const std::int64_t t = loop.Now();
    source.Next(1);
    loop.Advance(100);
    source.Next(2);
    // The end arrives in the same instant as event 2, whose repetition is due only at 100 + 250 =
    // 350.
    source.Next(0);
    loop.Advance(1000);
    const std::string at = std::to_string(t + 100), fired = std::to_string(t + 350);
    EXPECT_EQ(trace.Take(),
              fail ? Log{at + " error boom"} : (Log{fired + " N2", fired + " complete"}));
    dispose();
  }
}

// The press filter on a nanosecond clock of the test's own.
class PressFilterTest : public qttest::StateTest {
 protected:
  // Both clocks are derived from nanos. The cast is needed where the system clock ticks more
  // coarsely than a nanosecond; the steady reading keeps the single nanoseconds that the steps
  // differ by.
  rx::TimeStamp At() const {
    const std::chrono::nanoseconds t(nanos);
    return {std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(t)),
            std::chrono::steady_clock::time_point(t)};
  }

  std::int64_t nanos = 0;
  // Reads nanos anew at each call, so a test moves time by assigning to it.
  qt::GuiEventLoopOverride clock{loop.get(), [this] { return At(); }};
  rx::Subject<qt::Point> presses = rx::CreateSubject<qt::Point>(0);
};

TEST_F(PressFilterTest, ARepeatAtTheSamePointWithin50msIsDropped) {
  qt::On<qt::Point>(qt::withoutRepeatedPresses(presses.Observe()), pkg, [this](const qt::Point& p) {
    trace.Add(std::to_string(nanos) + " (" + std::to_string(p.x) + ")");
  });
  const double nan = std::nan("");
  // The press at exactly 50 ms is still dropped. The one at 101'000'001 follows after 1 ms but at
  // another point, so it passes. NaN is unequal even to itself, so neither NaN press counts as a
  // repeat.
  const struct {
    std::int64_t at;
    double x;
  } steps[] = {{0, 0},  // the first press, even at the origin and time 0
               {50'000'000, 0},  {100'000'001, 0},  // 50 ms and 1 ns after the dropped one
               {101'000'001, 1}, {101'000'002, nan}, {101'000'003, nan}};
  for (const auto& s : steps) {
    nanos = s.at;
    presses.Next({s.x, 0});
  }
  Log log;
  // Cuts off the loop's time, which this test never advances, and keeps the nanoseconds written by
  // the callback.
  for (const std::string& e : trace.Take()) log.push_back(e.substr(e.find(' ') + 1));
  EXPECT_EQ(log, (Log{"0 (0.000000)", "100000001 (0.000000)", "101000001 (1.000000)",
                      "101000002 (nan)", "101000003 (nan)"}));
}

}  // namespace
