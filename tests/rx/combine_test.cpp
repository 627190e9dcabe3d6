/*
 * Checks CombineLatest, which delivers a list with the latest value of every source, in the order
 * of the sources, each time one of them changes. Nothing is delivered until each source has a
 * value, and the result completes once all of them have. The value vector at the end keeps the
 * values by position.
 */
#include "rx/combine.h"

#include <gtest/gtest.h>

#include <vector>

#include "rx/sources.h"
#include "stream_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;
using Ints = std::vector<int>;

class Combine : public StreamTest {
 protected:
  HotSource<int> a{rec, "a"};
  HotSource<int> b{rec, "b"};
};

// The 1 is replaced by 2 before b has delivered anything, so the first list is [2,10] and the 1 is
// never seen.
TEST_F(Combine, LatestOfEverySourceOnceEachHasDelivered) {
  Subscribe(rx::CombineLatest({a.stream(), b.stream()}));
  a.Next(1);
  a.Next(2);
  b.Next(10);
  b.Next(20);
  a.Next(3);
  a.Complete();
  b.Next(30);  // a completed source keeps its last value
  b.Complete();
  EXPECT_EQ(rec.Take(), (Log{"sub:a", "sub:b", "[2,10]", "[2,20]", "[3,20]", "[3,30]", "clean:a",
                             "clean:b", "complete"}));
}

TEST_F(Combine, NoSourcesCompletesAtOnce) {
  Subscribe(rx::CombineLatest<int>({}));
  EXPECT_EQ(rec.Take(), (Log{"complete"}));
}

// The position of a stays empty for good, so b's value can make no list, but the result still
// waits for b to complete.
TEST_F(Combine, SourceCompletingWithoutAValue) {
  Subscribe(rx::CombineLatest({a.stream(), b.stream()}));
  a.Complete();
  b.Next(1);
  b.Complete();
  EXPECT_EQ(rec.Take(), (Log{"sub:a", "sub:b", "clean:a", "clean:b", "complete"}));
}

TEST_F(Combine, AnErrorStopsEverySource) {
  Subscribe(rx::CombineLatest({a.stream(), b.stream()}));
  a.Next(1);
  b.Error("e");
  a.Next(2);
  EXPECT_EQ(rec.Take(), (Log{"sub:a", "sub:b", "clean:a", "clean:b", "error:e"}));

  // Fails while being subscribed, so the sources after it must not be subscribed at all.
  auto failing = rx::Observable<int>(
      [](const rx::DataPublisher<int>& p) { p.observer->error(rx::MakeError("at once")); });
  HotSource<int> later(rec, "later");
  Subscribe(rx::CombineLatest({failing, later.stream()}));
  EXPECT_EQ(rec.Take(), (Log{"error:at once"}));
  EXPECT_EQ(later.Subscriptions(), 0u);
}

TEST_F(Combine, ADeliveredListBelongsToItsReceiver) {
  std::vector<Ints> kept;
  rx::run(rx::CombineLatest({a.stream(), b.stream()}), loop.get(), root.context,
          rx::makeObserver<Ints>(
              [&](const Ints& l) {
                kept.push_back(l);
                if (kept.size() == 1) {
                  // Delivers [3,10] from inside the handler of [2,10]. The list being handled must
                  // not change, and the size check above keeps this from recursing.
                  a.Next(3);  // a newer value while this list is handled
                  EXPECT_EQ(l, (Ints{2, 10}));
                }
              },
              nullptr, nullptr));
  a.Next(2);
  b.Next(10);
  b.Next(20);
  EXPECT_EQ(kept, (std::vector<Ints>{{2, 10}, {3, 10}, {3, 20}}));
}

TEST_F(Combine, TwoStreamsOfDifferentTypes) {
  HotSource<bool> flag(rec, "flag");
  HotSource<std::string> text(rec, "text");
  Subscribe(rx::CombineLatest2(flag.stream(), text.stream()));
  flag.Next(true);
  text.Next("x");
  flag.Next(false);
  EXPECT_EQ(rec.Take(), (Log{"sub:flag", "sub:text", "(true,x)", "(false,x)"}));
}

TEST(ValueVector, PositionOutsideIsAProgrammingError) {
  auto v = rx::createValueVector<int>(2);
  // There is no list until both positions are set. They are filled in reverse here, yet the list
  // follows the positions: 4, then 5.
  EXPECT_FALSE(v.GetList());
  v.SetItem(1, 5);
  v.SetItem(0, 4);
  EXPECT_EQ(v.GetList(), (Ints{4, 5}));
  EXPECT_PANIC(v.SetItem(2, 0), "invalid argument");
}

}  // namespace
