/*
 * Checks the rules that hold for a subscription whatever its source does: nothing passes after the
 * first end or after disposal, and each run of a stream gets a guard of its own. A test wraps a
 * script in a stream and either lets it emit during subscription or saves the publisher it
 * receives, then pushes events by hand once the run has returned. The recorder's log shows which
 * of them got through.
 */
#include "rx/observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stream_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;
using rxtest::StreamTest;
using Pub = rx::DataPublisher<int>;

rx::Observable<int> scripted(std::function<void(const Pub&)> script) {
  return rx::Observable<int>([script](const Pub& p) { script(p); });
}

struct GuardCase {
  const char* name;
  std::function<void(const Pub&)> script;
  Log expected;
};

class Guard : public StreamTest {};

TEST_F(Guard, LetsNothingThroughAfterTheFirstEnd) {
  auto boom = rx::MakeError("boom");
  const GuardCase cases[] = {
      {"complete twice", [](const Pub& p) { p.Complete(), p.Complete(); }, {"complete"}},
      {"value after complete",
       [](const Pub& p) { p.Next(1), p.Complete(), p.Next(2); },
       {"1", "complete"}},
      {"error then complete",
       [&](const Pub& p) { p.observer->error(boom), p.Complete(); },
       {"error:boom"}},
      {"error after error",
       [&](const Pub& p) { p.observer->error(boom), p.observer->error(rx::MakeError("x")); },
       {"error:boom"}},
      {"values then error",
       [&](const Pub& p) { p.Next(1), p.Next(2), p.observer->error(boom); },
       {"1", "2", "error:boom"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Subscribe(scripted(c.script));
    EXPECT_EQ(rec.Take(), c.expected);
  }
}

TEST_F(Guard, DropsWhatTheCompletionHandlerPushesBack) {
  Pub kept{};
  auto down = rx::makeObserver<int>([&](const int& v) { rec.Add(std::to_string(v)); }, nullptr,
                                    [&] {
                                      rec.Add("complete");
                                      // kept belongs to the subscription that is completing. The
                                      // guard has to be closed before this handler runs, or a 9
                                      // would follow in the log.
                                      kept.Next(9);
                                    });
  rx::run(scripted([&](const Pub& p) { kept = p; }), loop.get(), root.context, down);
  kept.Complete();
  EXPECT_EQ(rec.Take(), (Log{"complete"}));
}

TEST_F(Guard, DisposalInTheMiddleSilencesTheRest) {
  rx::ChildContext c = rx::createChild(root.context);
  Pub kept{};
  rx::run(scripted([&](const Pub& p) { kept = p; }), loop.get(), c.context, rec.Observer<int>());
  kept.Next(1);
  c.dispose();
  kept.Next(2);
  kept.Complete();
  EXPECT_EQ(rec.Take(), (Log{"1"}));
}

TEST_F(Guard, DisposedContextNeverCallsTheSource) {
  rx::ChildContext c = rx::createChild(root.context);
  c.dispose();
  int calls = 0;
  rx::run(scripted([&](const Pub&) { ++calls; }), loop.get(), c.context, rec.Observer<int>());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(rec.log().empty());
}

TEST_F(Guard, EverySubscriptionRunsTheStreamWithItsOwnGuard) {
  int calls = 0;
  auto s = scripted([&](const Pub& p) {
    ++calls;
    // The first run emits 1 and the second 2; a guard shared by both would have been closed by the
    // first completion and swallowed the second run.
    p.Next(calls);
    p.Complete();
  });
  Subscribe(s);
  Subscribe(s);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(rec.Take(), (Log{"1", "complete", "2", "complete"}));
}

TEST_F(Guard, GenerateSequenceEndsWithTheGeneratorsResult) {
  auto gen = [](rx::ErrorRef result) {
    return scripted([result](const Pub& p) {
      // The generator's return value picks the end: null completes the stream, while an error is
      // sent down instead, after the values already emitted.
      p.GenerateSequence([&](const auto& emit) {
        emit(1);
        emit(2);
        return result;
      });
    });
  };
  Subscribe(gen(nullptr));
  EXPECT_EQ(rec.Take(), (Log{"1", "2", "complete"}));
  Subscribe(gen(rx::MakeError("e")));
  EXPECT_EQ(rec.Take(), (Log{"1", "2", "error:e"}));
}

TEST_F(Guard, SubscribeHasNoContextAndCallback2RefusesErrors) {
  Pub kept{};
  rx::Subscribe(scripted([&](const Pub& p) { kept = p; }), loop.get(),
                rx::Callback2<int>([&](const int& v) { rec.Add(std::to_string(v)); },
                                   [&] { rec.Add("complete"); }));
  EXPECT_EQ(kept.context, nullptr);
  EXPECT_FALSE(rx::cancelContext(kept.context).stop_possible());
  kept.Next(1);
  kept.Complete();
  // Without a context there is nothing to dispose, so the completion alone closes the guard
  // against this 2.
  kept.Next(2);
  EXPECT_EQ(rec.Take(), (Log{"1", "complete"}));

  // A new subscription is needed, because the earlier one has completed and its guard would drop
  // the error before Callback2 saw it.
  rx::Subscribe(scripted([&](const Pub& p) { kept = p; }), loop.get(),
                rx::Callback2<int>([](const int&) {}, [] {}));
  EXPECT_PANIC(kept.observer->error(rx::MakeError("boom")), "uncaught error");
}

TEST_F(Guard, RegisterCleanerGoesToTheSubscriptionContext) {
  Subscribe(scripted([&](const Pub& p) { p.RegisterCleaner(rec.Cleaner("s")); }));
  EXPECT_PANIC(Subscribe(scripted([](const Pub& p) { p.RegisterCleaner(nullptr); })),
               "invalid argument");
  // The refused null cleaner leaves no trace: disposal runs the one valid cleaner. TearDown then
  // disposes root a second time.
  root.dispose();
  EXPECT_EQ(rec.Take(), (Log{"clean:s"}));
}

}  // namespace
