// States fed by streams, on virtual time and from a producer task.

#include "qt/async_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "rx/cancel.h"
#include "rx/debounce.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "state_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;

// Feeds States made by UseAsyncState from streams and checks what they hold. Each test hands a
// factory to UseAsyncState; the factory returns a debounced subject, a spawned producer or a
// hand-written Observable, and what that stream sends shows up in s.Val() or in the trace that
// Follow fills. The first test moves the clock by hand, while the producer test waits on the loop
// for real work. TearDown runs the base part first and joins the tasks last.
class AsyncStateTest : public qttest::StateTest {
 protected:
  void TearDown() override {
    StateTest::TearDown();
    rx::JoinTasks();
  }
  // Records every transaction of the State with its value.
  void Follow(const IntState& s) {
    s.OnTxnFinish(pkg, [this, s] { trace.Add(std::to_string(s.Val())); });
  }
};

TEST_F(AsyncStateTest, DebouncedValuesArriveInVirtualTime) {
  auto source = rx::CreateSubject<int>(0);
  IntState s = qt::UseAsyncState(
      0, {}, pkg, [&](const IntState&) { return rx::DebounceTime(source.Observe(), 200); });
  Follow(s);
  // The 1 would come out at 200, but the 2 sent at 100 restarts the 200 wait and comes out at 300.
  // The 3 sent at 400 finds nothing pending and comes out at 600.
  source.Next(1);
  loop.AdvanceTo(100);
  source.Next(2);
  loop.AdvanceTo(400);
  source.Next(3);
  loop.AdvanceTo(1000);
  EXPECT_EQ(trace.Take(), (Log{"300 2", "600 3"}));
}

// f gets the State itself; a value delivered while subscribing is stored
// before the constructor returns.
TEST_F(AsyncStateTest, AValueAtSubscriptionIsStoredAtOnce) {
  IntState seenByF;
  IntState s = qt::UseAsyncState(1, {}, pkg, [&](const IntState& self) {
    seenByF = self;
    // Runs while subscribing, when self still holds the initial 1, so it sends 1 + 1 = 2.
    return rx::Observable<int>([self](const rx::DataPublisher<int>& p) { p.Next(self.Val() + 1); });
  });
  EXPECT_EQ(s.Val(), 2);
  EXPECT_TRUE(seenByF == s);
}

TEST_F(AsyncStateTest, ValuesOfAProducerTaskArriveInOrderOnTheLoopThread) {
  const std::thread::id loopThread = std::this_thread::get_id();
  const int n = 200;
  IntState s = qt::UseAsyncState(0, {}, pkg, [&](const IntState&) {
    return rx::Spawn<int>([n](const rx::SpawnPublisher<int>& p) {
      for (int i = 1; i <= n; ++i) p.Next(i);
      p.Complete();
    });
  });
  int last = 0;
  bool inOrder = true;
  s.OnTxnFinish(pkg, [&] {
    EXPECT_EQ(std::this_thread::get_id(), loopThread);
    // Comparing with last + 1 catches a lost, repeated or swapped value alike: after 2, only 3
    // keeps inOrder true.
    inOrder = inOrder && s.Val() == last + 1;
    // Also drives the wait loop below, which ends once last reaches 200.
    last = s.Val();
  });
  while (last < n) loop.WaitAndRunTasks();
  EXPECT_TRUE(inOrder);
}

TEST_F(AsyncStateTest, ErrorsAndCancellations) {
  auto source = rx::CreateSubject<int>(0);
  auto fail = rx::CreateSubject<int>(0);
  IntState s = qt::UseAsyncState(0, {}, pkg, [&](const IntState&) {
    return rx::CancelOn(source.Observe(), rx::Map(fail.Observe(), [](const int& type) {
                          return std::make_shared<const rx::Cancel>(type);
                        }));
  });
  source.Next(1);
  fail.Next(rx::CancelTimeout);  // ends quietly
  // The cancellation has already ended the stream, so this value is dropped and the State keeps 1.
  source.Next(2);
  EXPECT_EQ(s.Val(), 1);

  EXPECT_PANIC(qt::UseAsyncState(0, {}, pkg,
                                 [](const IntState&) {
                                   return rx::Observable<int>([](const rx::DataPublisher<int>& p) {
                                     // The error is sent during subscription, so the panic comes
                                     // out of the UseAsyncState call itself.
                                     p.observer->error(rx::MakeError("boom"));
                                   });
                                 }),
               "uncaught error");
}

}  // namespace
