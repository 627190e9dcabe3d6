// Subscriptions on the GUI loop, in virtual time.

#include "qt/on.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rx/subject.h"
#include "rx/timeout.h"
#include "state_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;

// Checks subscriptions made with qt::On in a disposal scope, on a loop whose time is virtual.
// Record logs each value with the current time in front, so "300 ()" is an empty value that
// arrived at 300. Time moves only through Advance, which lets the tests pin timers to exact
// moments. Each subscription puts one entry on its scope, and disposing the scope ends it.
class OnTest : public qttest::StateTest {
 protected:
  template <class T>
  void Record(const rx::Observable<T>& source, const qt::Pkg& scope) {
    qt::On<T>(source, scope, [this](const T& v) { trace.Add(rxtest::show(v)); });
  }
};

TEST_F(OnTest, ReplayReachesTheHandlerBeforeOnReturns) {
  // The subject starts out holding 7, which a new subscriber gets during the subscribing call
  // itself. The 8 then arrives within Next, without the loop running.
  auto subject = rx::CreateSubject<int>(1, 7);
  Record(subject.Observe(), pkg);
  EXPECT_EQ(trace.Take(), Log{"0 7"});
  subject.Next(8);
  EXPECT_EQ(trace.Take(), Log{"0 8"});
}

TEST_F(OnTest, TimeoutFiresThenEndsItsSubscription) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  Record(rx::SetTimeout(300), scope);
  EXPECT_EQ(scope.size(), 1u);
  loop.Advance(299);
  EXPECT_TRUE(trace.log().empty());
  loop.Advance(1);
  EXPECT_EQ(trace.Take(), Log{"300 ()"});
  ASSERT_EQ(loop.Inserted().size(), 1u);
  // The timer is removed on firing, under the id it was inserted with, so the disposal below has
  // nothing left to stop.
  EXPECT_EQ(loop.Removed(), std::vector<rx::TimerId>{loop.Inserted()[0].first});
  dispose();  // the spent sub-scope: nothing more is removed
  EXPECT_EQ(loop.Removed().size(), 1u);
  EXPECT_EQ(loop.TimerCount(), 0u);
}

TEST_F(OnTest, DisposalStopsTheTimer) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  Record(rx::SetTimeout(300), scope);
  loop.Advance(100);
  dispose();
  EXPECT_EQ(loop.Removed().size(), 1u);  // at 100
  loop.Advance(400);
  EXPECT_TRUE(trace.log().empty());
  EXPECT_EQ(loop.Removed().size(), 1u);
}

TEST_F(OnTest, CancellationsEndQuietlyOtherErrorsAreFatal) {
  for (rx::CancelType type : {rx::CancelPlain, rx::CancelTimeout, rx::CancelUser}) {
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    Record(rx::Throw<int>(std::make_shared<const rx::Cancel>(type)), scope);
    // A subscription that ended during the call still leaves its entry on the scope.
    EXPECT_EQ(scope.size(), 1u);
    dispose();
  }
  EXPECT_TRUE(trace.log().empty());
  EXPECT_PANIC(Record(rx::Throw<int>(rx::MakeError("boom")), pkg), "uncaught error");
}

TEST_F(OnTest, EachCallAddsOneEntry) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  auto subject = rx::CreateSubject<int>(0);
  Record(subject.Observe(), scope);        // stays live
  Record(rx::Values<int>({1, 2}), scope);  // completes at once
  Record(rx::Empty<int>(), scope);
  // Live, completed and empty sources count alike: completion does not take the entry off again.
  EXPECT_EQ(scope.size(), 3u);
  EXPECT_EQ(trace.Take(), (Log{"0 1", "0 2"}));
  dispose();
  subject.Next(3);
  EXPECT_TRUE(trace.log().empty());
}

// A timer's Set runs its whole transaction at the timer's time and leaves
// nothing for later.
TEST_F(OnTest, SetFromATimerRunsItsTransactionThere) {
  IntState a = Plain("A", 1);
  Sum("B", {a});
  qt::On<rx::EmptyValue>(rx::SetTimeout(250), pkg, [a](const rx::EmptyValue&) { a.Set(2); });
  loop.Advance(1000);
  // B is recomputed before either notification, so a handler of A can already read the new sum.
  EXPECT_EQ(trace.Take(), (Log{"250 recompute B", "250 notify A", "250 notify B"}));
  EXPECT_EQ(loop.PendingTasks(), 0u);
}

}  // namespace
