/*
 * Checks how streams of streams are flattened: which inner streams are subscribed, when the result
 * ends, and in what order cleaners run. The test pushes names into the outer source, the mapper
 * turns them into hot inner streams found by name, and all log to one recorder, so mapping,
 * subscribing, values and cleaning appear in a single sequence. Merged inners are expected to be
 * cleaned together at the end, whereas a switched one is cleaned when the next value arrives or
 * the whole subscription ends.
 */
#include "rx/flatten.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "rx/sources.h"
#include "stream_fixture.h"
#include "support/expect_panic.h"

namespace {

using rx::Observable;
using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

class Flatten : public StreamTest {
 protected:
  // Hot inner streams by name, made on demand by the mapping function.
  HotSource<std::string>& inner(const std::string& name) {
    // Indexing inserts a null pointer for a new name, which is then filled; later calls with that
    // name return the same source, so a test can drive the stream the mapper handed out.
    auto& p = inners_[name];
    if (!p) p = std::make_unique<HotSource<std::string>>(rec, name);
    return *p;
  }
  auto mapper() {
    return [this](const std::string& v) {
      // Logged when the operator calls the mapper, before the inner is subscribed, which lets a
      // log show what happens between the two.
      rec.Add("map:" + v);
      return inner(v).stream();
    };
  }
  HotSource<std::string> outer{rec, "outer"};

 private:
  std::map<std::string, std::unique_ptr<HotSource<std::string>>> inners_;
};

TEST_F(Flatten, MergeOfFixedSources) {
  auto failing = Observable<int>(
      [](const rx::DataPublisher<int>& p) { p.observer->error(rx::MakeError("a failed")); });
  HotSource<int> b(rec, "b");
  Subscribe(rx::Merge<int>({}));
  EXPECT_EQ(rec.Take(), (Log{"complete"}));

  Subscribe(rx::Merge({rx::Values({1, 2}), b.stream()}));
  b.Next(3);
  EXPECT_EQ(rec.Take(), (Log{"1", "2", "sub:b", "3"}));
  b.Complete();
  // Here the end goes downstream first and b's cleaner runs after it.
  EXPECT_EQ(rec.Take(), (Log{"complete", "clean:b"}));

  HotSource<int> never(rec, "never");
  Subscribe(rx::Merge({failing, never.stream()}));
  EXPECT_EQ(rec.Take(), (Log{"error:a failed"}));
  EXPECT_EQ(never.Subscriptions(), 0u);
}

TEST_F(Flatten, MergeMapCompletesAfterTheOuterAndEveryInner) {
  Subscribe(rx::MergeMap(outer.stream(), mapper()));
  outer.Next("x");
  outer.Next("y");
  inner("x").Complete();  // the outer is still open: nothing downstream
  outer.Complete();
  inner("y").Next("y1");
  inner("y").Complete();
  EXPECT_EQ(rec.Take(), (Log{"sub:outer", "map:x", "sub:x", "map:y", "sub:y", "y1", "complete",
                             // one shared context: its cleaners run oldest first
                             "clean:outer", "clean:x", "clean:y"}));
}

TEST_F(Flatten, OuterWithoutValuesCompletesAtOnce) {
  Subscribe(rx::MergeMap(rx::Empty<std::string>(), mapper()));
  Subscribe(rx::SwitchMap(rx::Empty<std::string>(), mapper()));
  EXPECT_EQ(rec.Take(), (Log{"complete", "complete"}));
}

TEST_F(Flatten, InnerErrorEndsEverythingAfterTheErrorIsDelivered) {
  Subscribe(rx::MergeMap(outer.stream(), mapper()));
  outer.Next("x");
  outer.Next("y");
  inner("x").Error("boom");
  inner("y").Next("late");
  // The outer's publisher is still held by the hot source; a missing map:z shows that the mapper
  // is not called again.
  outer.Next("z");
  EXPECT_EQ(rec.Take(), (Log{"sub:outer", "map:x", "sub:x", "map:y", "sub:y", "error:boom",
                             "clean:outer", "clean:x", "clean:y"}));
}

TEST_F(Flatten, InnerThatEndsDuringItsSubscription) {
  Subscribe(rx::MergeMap(outer.stream(), [](const std::string& v) {
    return rx::Values({v + "1", v + "2"});
  }));
  outer.Next("a");
  outer.Next("b");
  outer.Complete();
  EXPECT_EQ(rec.Take(), (Log{"sub:outer", "a1", "a2", "b1", "b2", "complete", "clean:outer"}));
}

TEST_F(Flatten, ProxyRefusesToCountOutAStreamTwice) {
  auto proxy = rx::createMergeProxy<int>(rec.Observer<int>(), [this] { rec.Add("disposed"); });
  proxy->innerStart();
  proxy->outerClose();
  // One inner was counted in and the outer is closed, so this exit leaves no stream open; the next
  // exit has no start to match and must panic.
  proxy->innerExit();
  EXPECT_EQ(rec.Take(), (Log{"complete", "disposed"}));
  EXPECT_PANIC(proxy->innerExit(), "something went wrong");
}

TEST_F(Flatten, SwitchStopsThePreviousInnerBeforeSubscribingTheNext) {
  Subscribe(rx::SwitchMap(outer.stream(), mapper()));
  outer.Next("x");
  inner("x").Next("x1");
  outer.Next("y");
  inner("x").Next("x2");  // dropped: stopped
  inner("y").Next("y1");
  // clean:x falls between map:y and sub:y: the new stream is made first, then the old one is
  // stopped, then the new one is subscribed.
  EXPECT_EQ(rec.Take(),
            (Log{"sub:outer", "map:x", "sub:x", "x1", "map:y", "clean:x", "sub:y", "y1"}));
}

TEST_F(Flatten, SwitchAfterAnInnerCompletedByItself) {
  Subscribe(rx::SwitchMap(outer.stream(), mapper()));
  outer.Next("x");
  inner("x").Complete();
  EXPECT_EQ(rec.Take(), (Log{"sub:outer", "map:x", "sub:x"}));  // its context stays
  outer.Next("y");
  // y is still open, so the outer's end adds nothing to the log until y completes too.
  outer.Complete();
  EXPECT_EQ(rec.Take(), (Log{"map:y", "clean:x", "sub:y"}));
  inner("y").Next("y1");
  inner("y").Complete();
  EXPECT_EQ(rec.Take(), (Log{"y1", "complete", "clean:y", "clean:outer"}));
}

TEST_F(Flatten, SwitchOuterErrorGoesDownstreamBeforeTheInnerIsCleaned) {
  Subscribe(rx::SwitchMap(outer.stream(), mapper()));
  outer.Next("x");
  outer.Error("outer failed");
  EXPECT_EQ(rec.Take(),
            (Log{"sub:outer", "map:x", "sub:x", "error:outer failed", "clean:x", "clean:outer"}));
}

TEST_F(Flatten, DisposingTheSubscriberSilencesEveryMember) {
  for (bool switching : {false, true}) {
    SCOPED_TRACE(switching);
    rx::ChildContext c = rx::createChild(root.context);
    HotSource<std::string> out(rec, "out");
    auto s =
        switching ? rx::SwitchMap(out.stream(), mapper()) : rx::MergeMap(out.stream(), mapper());
    rx::run(s, loop.get(), c.context, rec.Observer<std::string>());
    out.Next(switching ? "s" : "m");
    c.dispose();
    // Pushed after disposal, so a complete entry here would mean the end was let through.
    out.Complete();
    // A switched inner has a context of its own, newer than the outer's.
    EXPECT_EQ(rec.Take(), switching ? (Log{"sub:out", "map:s", "sub:s", "clean:s", "clean:out"})
                                    : (Log{"sub:out", "map:m", "sub:m", "clean:out", "clean:m"}));
  }
}

}  // namespace
