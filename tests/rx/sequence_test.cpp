/*
 * Checks operators that add to, transform or chain streams, first as a table of finite cases and
 * then with hot sources and early disposal. The table's streams are built up front and play out
 * completely inside Subscribe, so a log can be compared right away. The later tests count callback
 * runs and live contexts to show that work is done per subscription and that disposal prevents
 * steps that have not yet begun.
 */
#include "rx/sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rx/map.h"
#include "rx/sources.h"
#include "stream_fixture.h"

namespace {

using rx::Observable;
using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

Observable<int> failing(std::string text) {
  return Observable<int>(
      [text](const rx::DataPublisher<int>& p) { p.observer->error(rx::MakeError(text)); });
}

class Sequence : public StreamTest {};

TEST_F(Sequence, OperatorsOverFiniteSources) {
  auto values123 = rx::Values({1, 2, 3});
  auto empty = rx::Empty<int>();
  // Two values per input make the awaited one visible: from 1, 2, 3 the last gives 30 and 31, and
  // a 10 or 20 would show a wrong pick.
  auto tenfold = [](int v) { return rx::Values({10 * v, 10 * v + 1}); };
  int mapCalls = 0;
  auto counting = [&](int v) { return ++mapCalls, v * 2; };
  struct Case {
    const char* name;
    Observable<int> stream;
    Log expected;
  } cases[] = {
      {"Empty", empty, {"complete"}},
      {"Value", rx::Value(7), {"7", "complete"}},
      {"Values of none", rx::Values(std::vector<int>{}), {"complete"}},
      {"Values", values123, {"1", "2", "3", "complete"}},
      {"StartWith", rx::StartWith(values123, 0), {"0", "1", "2", "3", "complete"}},
      {"StartWith over a failure", rx::StartWith(failing("f"), 0), {"0", "error:f"}},
      {"EndWith", rx::EndWith(9, values123), {"1", "2", "3", "9", "complete"}},
      {"EndWith over empty", rx::EndWith(9, empty), {"9", "complete"}},
      {"EndWith over a failure", rx::EndWith(9, failing("f")), {"error:f"}},
      {"Map", rx::Map(values123, counting), {"2", "4", "6", "complete"}},
      {"Map over empty", rx::Map(empty, counting), {"complete"}},
      {"MapTo", rx::MapTo(values123, 5), {"5", "5", "5", "complete"}},
      {"Await takes the last value", rx::Await(values123, tenfold), {"30", "31", "complete"}},
      {"Await over empty", rx::Await(empty, tenfold), {"complete"}},
      {"Await over values then failure",
       rx::Await(rx::After(values123, failing("f")), tenfold),
       {"error:f"}},
      {"After", rx::After(values123, rx::Values({8, 9})), {"8", "9", "complete"}},
      {"After a failure", rx::After(failing("f"), values123), {"error:f"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Subscribe(c.stream);
    EXPECT_EQ(rec.Take(), c.expected);
  }
  // One call for each of 1, 2 and 3: building the streams and mapping over empty add none.
  EXPECT_EQ(mapCalls, 3);
}

TEST_F(Sequence, EachSubscriptionRunsAfresh) {
  int awaited = 0;
  auto s = rx::Await(rx::Values({1, 2}), [&](int v) { return ++awaited, rx::Value(v); });
  Subscribe(s);
  Subscribe(s);
  EXPECT_EQ(rec.Take(), (Log{"2", "complete", "2", "complete"}));
  // Two subscriptions with one call each, since Await waits for the end and uses the last value,
  // 2, not the 1 before it.
  EXPECT_EQ(awaited, 2);
}

TEST_F(Sequence, StartWithDisposedByTheInitialValueNeverSubscribesTheSource) {
  HotSource<int> src(rec, "src");
  rx::ChildContext c = rx::createChild(root.context);
  // The observer disposes the context while 0 is being delivered, so StartWith must notice this
  // before it goes on to src.
  rx::run(rx::StartWith(src.stream(), 0), loop.get(), c.context,
          rx::makeObserver<int>([&](const int& v) { rec.Add(std::to_string(v)), c.dispose(); },
                                nullptr, nullptr));
  EXPECT_EQ(rec.Take(), (Log{"0"}));
  EXPECT_EQ(src.Subscriptions(), 0u);
}

TEST_F(Sequence, DisposalBeforeCompletionStopsAwaitAndAfter) {
  HotSource<int> first(rec, "first");
  int awaited = 0;
  rx::ChildContext c = rx::createChild(root.context);
  rx::run(rx::Await(first.stream(), [&](int v) { return ++awaited, rx::Value(v); }), loop.get(),
          c.context, rec.Observer<int>());
  rx::run(rx::After(first.stream(), rx::Value(1)), loop.get(), c.context, rec.Observer<int>());
  first.Next(5);
  c.dispose();
  // Both operators hold back until first completes. After disposal this end is dropped, so the
  // callback does not run and the 1 given to After does not appear.
  first.Complete();
  EXPECT_EQ(rec.Take(), (Log{"sub:first", "sub:first", "clean:first", "clean:first"}));
  EXPECT_EQ(awaited, 0);
}

TEST_F(Sequence, OperatorsRunInTheSubscribersContext) {
  // No context of their own: the source's cleaner lands in the subscriber's.
  HotSource<int> src(rec, "src");
  rx::ChildContext c = rx::createChild(root.context);
  rx::run(rx::Map(rx::EndWith(1, rx::StartWith(src.stream(), 0)), [](int v) { return v; }),
          loop.get(), c.context, rec.Observer<int>());
  // The two are root and c; baseline was counted before root was made. A context per operator
  // would raise the number.
  EXPECT_EQ(rx::liveContextCount(), baseline + 2);
  c.dispose();
  EXPECT_EQ(rec.Take(), (Log{"0", "sub:src", "clean:src"}));
}

}  // namespace
