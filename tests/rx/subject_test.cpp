/*
 * Exercises a subject, which is pushed into by hand and observed as a stream: replay of recent
 * values, delivery order, values pushed from inside a delivery, and invalidation. Observers write
 * prefixed entries to one log, so its order tells who received what and when. Those made by
 * Observe have a context of their own, so one can leave while the others go on.
 */
#include "rx/subject.h"

#include <gtest/gtest.h>

#include <string>

#include "stream_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;
using rxtest::Recorder;
using rxtest::StreamTest;

class SubjectTest : public StreamTest {
 protected:
  // A subscription in a context of its own, recording with a name prefix.
  rx::ChildContext Observe(const rx::Subject<std::string>& s, const std::string& name) {
    rx::ChildContext c = rx::createChild(root.context);
    rx::run(s.Observe(), loop.get(), c.context,
            rx::makeObserver<std::string>([this, name](const std::string& v) { rec.Add(name + v); },
                                          nullptr, [this, name] { rec.Add(name + "complete"); }));
    // Ignoring the returned handle does not end the subscription; disposing root at tear-down
    // does.
    return c;
  }
};

TEST_F(SubjectTest, ReplaysTheLastNValues) {
  struct Case {
    int replay;
    Log expected;
  } cases[] = {
      {-3, {"1:d"}},
      {0, {"1:d"}},
      {2, {"1:b", "1:c", "1:d", "2:c", "2:d"}},
      {5, {"1:a", "1:b", "1:c", "1:d", "2:a", "2:b", "2:c", "2:d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replay);
    // With replay 2 the buffer holds b and c for the first observer; d then pushes b out, so the
    // second gets c and d. 0 and -3 replay nothing.
    auto s = rx::CreateSubject<std::string>(c.replay, "a", "b", "c");
    Observe(s, "1:");
    s.Next("d");
    Observe(s, "2:");
    EXPECT_EQ(rec.Take(), c.expected);
  }
}

TEST_F(SubjectTest, DeliversInSubscriptionOrderAndForgetsDisposedObservers) {
  auto s = rx::CreateSubject<std::string>(0);
  auto a = Observe(s, "a");
  auto b = Observe(s, "b");
  auto c = Observe(s, "c");
  s.Next("1");
  b.dispose();
  s.Next("2");
  EXPECT_EQ(rec.Take(), (Log{"a1", "b1", "c1", "a2", "c2"}));
}

TEST_F(SubjectTest, DeliversOverACopyOfTheObserverList) {
  auto s = rx::CreateSubject<std::string>(1);
  rx::ChildContext b;
  rx::ChildContext late;
  rx::run(s.Observe(), loop.get(), root.context,
          rx::makeObserver<std::string>(
              [&](const std::string& v) {
                rec.Add("a" + v);
                if (v == "1") {
                  b.dispose();                // still called from the copy; its guard drops it
                  late = Observe(s, "late");  // not part of this delivery, but replays it
                }
              },
              nullptr, nullptr));
  b = Observe(s, "b");
  s.Next("1");
  s.Next("2");
  EXPECT_EQ(rec.Take(), (Log{"a1", "late1", "a2", "late2"}));
}

TEST_F(SubjectTest, ReentrantNextIsSynchronousFeedback) {
  auto s = rx::CreateSubject<std::string>(0);
  rx::run(s.Observe(), loop.get(), root.context,
          rx::makeObserver<std::string>([&](const std::string&) { s.Next("again"); }, nullptr,
                                        nullptr));
  // The observer pushes again from its own delivery, which would recurse without end if it were
  // allowed.
  EXPECT_PANIC(s.Next("x"), "synchronous feedback");
  root.dispose();
  // Without observers there is nothing to feed back into.
  EXPECT_NO_THROW(s.Next("y"));
}

TEST_F(SubjectTest, NextFromADeliveryAfterEveryObserverLeftIsAllowed) {
  auto s = rx::CreateSubject<std::string>(1);
  rx::ChildContext c = rx::createChild(root.context);
  rx::run(s.Observe(), loop.get(), c.context,
          rx::makeObserver<std::string>(
              [&](const std::string& v) {
                if (v != "x") return;
                c.dispose();
                // No observer is left, so this is not feedback. It must end up as the one value
                // kept, which requires x to be stored before x is delivered.
                s.Next("stored");
              },
              nullptr, nullptr));
  EXPECT_NO_THROW(s.Next("x"));
  Observe(s, "new:");
  EXPECT_EQ(rec.Take(), (Log{"new:stored"}));
}

TEST_F(SubjectTest, FeedbackDuringReplayReachesEveryObserverAtOnce) {
  auto s = rx::CreateSubject<std::string>(2, "r1", "r2");
  rx::ChildContext first = rx::createChild(root.context);
  rx::run(s.Observe(), loop.get(), first.context,
          rx::makeObserver<std::string>([&](const std::string& v) { rec.Add("old:" + v); }, nullptr,
                                        nullptr));
  rec.Take();
  rx::run(s.Observe(), loop.get(), root.context,
          rx::makeObserver<std::string>(
              [&](const std::string& v) {
                rec.Add("new:" + v);
                // This push comes during a replay, not during a Next, so it is accepted. The new
                // observer is already registered and gets fb at once, and the replay then goes on
                // to r2 without repeating fb.
                if (v == "r1") s.Next("fb");
              },
              nullptr, nullptr));
  EXPECT_EQ(rec.Take(), (Log{"new:r1", "old:fb", "new:fb", "new:r2"}));
}

TEST_F(SubjectTest, InvalidateEndsItSilently) {
  auto s = rx::CreateSubject<std::string>(1, "a");
  Observe(s, "1:");
  s.Invalidate();
  // Kept out of the buffer as well as out of delivery: the later observer still gets a, followed
  // by a completion that the first one does not see.
  s.Next("b");
  Observe(s, "2:");
  EXPECT_EQ(rec.Take(), (Log{"1:a", "2:a", "2:complete"}));

  auto zero = rx::CreateSubject<std::string>(0);
  zero.Invalidate();
  Observe(zero, "z:");
  EXPECT_EQ(rec.Take(), (Log{"z:complete"}));
}

TEST_F(SubjectTest, NullOnTheEmptyHandleDoesNothing) {
  rx::Subject<rx::EmptyValue> none;
  EXPECT_NO_THROW(none.Null());
  // An empty handle tolerates Null but not Next; on a created subject Null emits the empty value,
  // logged as ().
  EXPECT_PANIC(none.Next({}), "invalid usage");
  auto s = rx::CreateSubject<rx::EmptyValue>(0);
  rx::run(s.Observe(), loop.get(), root.context, rec.Observer<rx::EmptyValue>());
  s.Null();
  EXPECT_EQ(rec.Take(), (Log{"()"}));
}

}  // namespace
