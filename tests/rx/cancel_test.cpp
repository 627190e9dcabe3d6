/*
 * Checks CancelOn, which passes a source through until a second stream delivers a Cancel and then
 * fails with it, and CancelByUser, which is driven by a plain trigger. The source is subscribed
 * before the cancel stream, and when either ends the result both are cleaned up before the final
 * signal goes out. The log shows the order of events, while the errors list keeps the references
 * for identity checks.
 */
#include "rx/cancel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rx/catch.h"
#include "rx/sources.h"
#include "stream_fixture.h"
#include "support/expect_panic.h"

namespace {

using rx::CancelRef;
using rx::Observable;
using rxtest::HotSource;
using rxtest::Log;
using rxtest::StreamTest;

class CancelTest : public StreamTest {
 protected:
  // Records the error reference itself, to check identity.
  rx::ObserverRef<int> identityObserver() {
    return rx::makeObserver<int>([this](const int& v) { rec.Add(std::to_string(v)); },
                                 [this](const rx::ErrorRef& e) {
                                   // The text alone cannot tell two Cancel records apart, so the
                                   // reference is kept as well.
                                   errors.push_back(e);
                                   rec.Add("error:" + e->Error());
                                 },
                                 [this] { rec.Add("complete"); });
  }
  HotSource<int> src{rec, "src"};
  HotSource<CancelRef> cancel{rec, "cancel"};
  CancelRef plain = std::make_shared<const rx::Cancel>(rx::CancelPlain);
  std::vector<rx::ErrorRef> errors;
};

TEST(Cancel, Texts) {
  EXPECT_EQ(rx::Cancel(rx::CancelPlain).Error(), "cancelled");
  EXPECT_EQ(rx::Cancel(rx::CancelTimeout).Error(), "cancelled[timeout]");
  EXPECT_EQ(rx::Cancel(rx::CancelUser).Error(), "cancelled[by-user]");
  EXPECT_PANIC(rx::Cancel(3).Error(), "");
  EXPECT_PANIC(rx::Cancel(-1).Error(), "");
}

// The first Cancel ends everything: the later 2, the second Cancel and the completion leave no
// trace in the log.
TEST_F(CancelTest, CancelValueDisposesFirstThenFailsWithThatVeryCancel) {
  rx::run(rx::CancelOn(src.stream(), cancel.stream()), loop.get(), root.context,
          identityObserver());
  src.Next(1);
  cancel.Next(plain);
  src.Next(2);
  cancel.Next(plain);
  src.Complete();
  EXPECT_EQ(rec.Take(),
            (Log{"sub:src", "sub:cancel", "1", "clean:src", "clean:cancel", "error:cancelled"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], plain);
}

TEST_F(CancelTest, EndsOfTheSourceAndOfTheCancelStream) {
  using Act = std::function<void(HotSource<int>&, HotSource<CancelRef>&)>;
  // One way of ending for each row. A cancel stream that completes ends nothing: the 5 still
  // passes, the Cancel sent after it is ignored, and the source's own completion finishes the
  // result.
  struct Case {
    const char* name;
    Act act;
    Log expected;
  } cases[] = {
      {"source completes",
       [](auto& s, auto&) { s.Complete(); },
       {"clean:src", "clean:cancel", "complete"}},
      {"source fails",
       [](auto& s, auto&) { s.Error("e"); },
       {"clean:src", "clean:cancel", "error:e"}},
      {"source fails with a Cancel",
       [&](auto& s, auto&) { s.Fail(plain); },
       {"clean:src", "clean:cancel", "error:cancelled"}},
      {"cancel stream fails",
       [](auto&, auto& k) { k.Error("c"); },
       {"clean:src", "clean:cancel", "error:c"}},
      {"cancel stream completes",
       [&](auto& s, auto& k) { k.Complete(), s.Next(5), k.Next(plain), s.Complete(); },
       {"5", "clean:src", "clean:cancel", "complete"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HotSource<int> s(rec, "src");
    HotSource<CancelRef> k(rec, "cancel");
    Subscribe(rx::CancelOn(s.stream(), k.stream()));
    // Taking the log here removes the two subscription entries, so the rows list only what their
    // act causes.
    EXPECT_EQ(rec.Take(), (Log{"sub:src", "sub:cancel"}));
    c.act(s, k);
    EXPECT_EQ(rec.Take(), c.expected);
  }
}

// Values delivers 1, 2 and its completion while being subscribed, so the result is over before the
// cancel stream's turn comes.
TEST_F(CancelTest, SourceEndingDuringSubscriptionNeverSubscribesTheCancelStream) {
  Subscribe(rx::CancelOn(rx::Values({1, 2}), cancel.stream()));
  EXPECT_EQ(rec.Take(), (Log{"1", "2", "complete"}));
  EXPECT_EQ(cancel.Subscriptions(), 0u);
}

// The source is already subscribed when Value delivers its Cancel, so it has to be cleaned up at
// once and the 1 sent later goes nowhere.
TEST_F(CancelTest, CancelDuringItsOwnSubscriptionCancelsAtOnce) {
  rx::run(rx::CancelOn(src.stream(), rx::Value(plain)), loop.get(), root.context,
          identityObserver());
  src.Next(1);
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "clean:src", "error:cancelled"}));
  EXPECT_EQ(errors.at(0), plain);
}

TEST_F(CancelTest, DisposingTheSubscriberCleansUpWithoutASignal) {
  rx::ChildContext sub = rx::createChild(root.context);
  rx::run(rx::CancelOn(src.stream(), cancel.stream()), loop.get(), sub.context,
          rec.Observer<int>());
  // Taken before the disposal, to show that a token already handed out sees the stop request.
  std::stop_token token = rx::cancelContext(sub.context);
  sub.dispose();
  cancel.Next(plain);
  // Disposal runs the cleaners but sends neither an error nor a completion.
  EXPECT_EQ(rec.Take(), (Log{"sub:src", "sub:cancel", "clean:src", "clean:cancel"}));
  EXPECT_TRUE(token.stop_requested());
}

TEST_F(CancelTest, CancelByUserSharesOneRecordAcrossSubscriptions) {
  HotSource<rx::EmptyValue> trigger(rec, "trigger");
  // One result stream run twice. Both runs hear the same trigger and must fail with one shared
  // record, which carries no data.
  auto s = rx::CancelByUser(src.stream(), trigger.stream());
  rx::run(s, loop.get(), root.context, identityObserver());
  rx::run(s, loop.get(), root.context, identityObserver());
  trigger.Next({});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], errors[1]);
  auto c = std::dynamic_pointer_cast<const rx::Cancel>(errors[0]);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Type, rx::CancelUser);
  EXPECT_FALSE(c->Data.has_value());
}

}  // namespace
