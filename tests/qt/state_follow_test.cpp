// Following States from outside the graph: watching, observing and
// switching contexts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qt/on.h"
#include "qt/state_buffer.h"
#include "qt/switch_context_states.h"
#include "state_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;

class StateFollowTest : public qttest::StateTest {
 protected:
  // Records each value of the stream as "NAME v".
  void Record(const std::string& name, const rx::Observable<int>& values, const qt::Pkg& scope) {
    qt::On<int>(values, scope,
                [this, name](const int& v) { trace.Add(name + " " + std::to_string(v)); });
  }
};

TEST_F(StateFollowTest, AnEqualSetStillReachesEveryFollower) {
  IntState s = qt::UseState(1, {}, pkg);
  s.OnTxnFinish(pkg, [this] { trace.Add("txn"); });
  s.Watch(pkg, [this] { trace.Add("watch"); });
  Record("observe", s.Observe(), pkg);
  qt::On<rx::EmptyValue>(s.ObserveTxnFinish(), pkg,
                         [this](const rx::EmptyValue&) { trace.Add("finish"); });
  s.SwitchContext(pkg, [this](const qt::Pkg& scope) {
    trace.Add("setup");
    scope.push([this] { trace.Add("dispose"); });
  });
  EXPECT_EQ(trace.Take(), (Log{"0 watch", "0 observe 1", "0 setup"}));
  s.Set(1);
  EXPECT_EQ(trace.Take(),
            (Log{"0 txn", "0 watch", "0 observe 1", "0 finish", "0 dispose", "0 setup"}));
}

TEST_F(StateFollowTest, WatchCallsAtOnceAndAfterEachTransaction) {
  IntState s = qt::UseState(1, {}, pkg);
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  s.Watch(scope, [this, s] { trace.Add("saw " + std::to_string(s.Val())); });
  s.Set(2);
  s.Set(3);
  dispose();
  s.Set(4);
  EXPECT_EQ(trace.Take(), (Log{"0 saw 1", "0 saw 2", "0 saw 3"}));
}

// The registration comes before the first call: a transaction it runs is
// seen, nested.
TEST_F(StateFollowTest, WatchSeesATransactionOfItsFirstCall) {
  IntState s = qt::UseState(1, {}, pkg);
  s.Watch(pkg, [this, s] {
    trace.Add("saw " + std::to_string(s.Val()));
    if (s.Val() == 1) s.Set(2);
  });
  EXPECT_EQ(trace.Take(), (Log{"0 saw 1", "0 saw 2"}));
}

TEST_F(StateFollowTest, OnAStateWhoseScopeIsGone) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  IntState s = qt::UseState(1, {}, scope);
  dispose();
  s.OnTxnFinish(pkg, [this] { trace.Add("txn"); });
  s.Watch(pkg, [this] { trace.Add("watch"); });
  Record("observe", s.Observe(), pkg);
  s.Set(2);
  EXPECT_EQ(trace.Take(), (Log{"0 watch", "0 observe 1"}));
}

TEST_F(StateFollowTest, ObserveStartsWithTheValueAndMissesATransactionOnIt) {
  IntState s = qt::UseState(1, {}, pkg);
  rx::Observable<int> values = s.Observe();
  qt::On<int>(values, pkg, [this, s](const int& v) {
    trace.Add("a " + std::to_string(v));
    if (v == 1) s.Set(2);  // before the subject is joined: not seen here
  });
  Record("b", values, pkg);  // a first value of its own
  s.Set(3);
  EXPECT_EQ(trace.Take(), (Log{"0 a 1", "0 b 2", "0 a 3", "0 b 3"}));
}

// The value is read as the notification passes: a handler that changes it
// before the observer's turn makes the observer see the later value twice.
TEST_F(StateFollowTest, ObserveReadsTheValueWhenTheNotificationPasses) {
  IntState s = qt::UseState(1, {}, pkg);
  IntState other = qt::UseState(0, {}, pkg);
  other.OnTxnFinish(pkg, [s] {
    if (s.Val() == 2) s.Set(5);
  });
  Record("observe", s.Observe(), pkg);
  auto [a, ab] = s.Buffer();
  auto [o, ob] = other.Buffer();
  *a = 2;
  trace.Take();
  qt::Sync2(ob, ab);  // other is notified first and sets s again
  EXPECT_EQ(trace.Take(), (Log{"0 observe 5", "0 observe 5"}));
}

TEST_F(StateFollowTest, ObservePHandsOutACopyEachTime) {
  qt::State<std::vector<int>> s = qt::UseState(std::vector<int>{1}, {}, pkg);
  std::vector<std::shared_ptr<std::vector<int>>> seen;
  for (int i = 0; i < 2; ++i) {
    qt::On<std::shared_ptr<std::vector<int>>>(
        s.ObserveP(), pkg, [&](const std::shared_ptr<std::vector<int>>& p) { seen.push_back(p); });
  }
  s.Set({2});
  ASSERT_EQ(seen.size(), 4u);
  seen[2]->push_back(99);
  EXPECT_EQ(*seen[3], std::vector<int>{2});
  EXPECT_EQ(s.Val(), std::vector<int>{2});
  for (std::size_t i = 0; i < seen.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]);
  }
}

// Each switch disposes the old sub-scope completely before the new one is
// made; the parent keeps one spent entry per switch.
TEST_F(StateFollowTest, SwitchContextRebuildsAfterEachTransaction) {
  IntState s = qt::UseState(0, {}, pkg);
  auto [parent, disposeParent] = qt::CreateSubpkg(pkg);
  s.SwitchContext(parent, [this, s](const qt::Pkg& scope) {
    const std::string v = std::to_string(s.Val());
    trace.Add("setup " + v);
    scope.push([this, v] { trace.Add("dispose " + v + " b"); });
    scope.push([this, v] { trace.Add("dispose " + v + " a"); });
  });
  for (int v = 1; v <= 3; ++v) s.Set(v);
  EXPECT_EQ(trace.Take(),
            (Log{"0 setup 0", "0 dispose 0 a", "0 dispose 0 b", "0 setup 1", "0 dispose 1 a",
                 "0 dispose 1 b", "0 setup 2", "0 dispose 2 a", "0 dispose 2 b", "0 setup 3"}));
  EXPECT_EQ(parent.size(), 5u);  // four sub-scopes and the handler
  disposeParent();
  EXPECT_EQ(trace.Take(), (Log{"0 dispose 3 a", "0 dispose 3 b"}));
  s.Set(4);
  EXPECT_TRUE(trace.log().empty());
}

// A handler that setup registers on the switched State is ended by the
// switch before its turn.
TEST_F(StateFollowTest, HandlersOfASetupEndWithItsSubScope) {
  IntState s = qt::UseState(0, {}, pkg);
  s.SwitchContext(pkg, [this, s](const qt::Pkg& scope) {
    const std::string v = std::to_string(s.Val());
    s.Watch(scope, [this, v] { trace.Add("watch " + v); });
  });
  s.Set(1);
  s.Set(2);
  EXPECT_EQ(trace.Take(), (Log{"0 watch 0", "0 watch 1", "0 watch 2"}));
}

// The first setup runs a transaction of the switched State: the sub-scope
// it fills is disposed under it.
TEST_F(StateFollowTest, AFirstSetupSwitchingItsOwnState) {
  IntState s = qt::UseState(0, {}, pkg);
  int setups = 0;
  EXPECT_PANIC(s.SwitchContext(pkg,
                               [&](const qt::Pkg& scope) {
                                 if (++setups == 1) s.Set(1);
                                 scope.push([] {});
                               }),
               "use of disposed pkg");
  EXPECT_EQ(setups, 2);
}

TEST_F(StateFollowTest, ADisposedScopeCallsNothing) {
  IntState s = qt::UseState(0, {}, pkg);
  auto [gone, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  bool called = false;
  EXPECT_PANIC(s.Watch(gone, [&] { called = true; }), "use of disposed pkg");
  EXPECT_PANIC(s.SwitchContext(gone, [&](const qt::Pkg&) { called = true; }),
               "use of disposed pkg");
  EXPECT_PANIC(qt::UseSwitchContextStates<int>(0, {}, gone,
                                               [&](const int&, const qt::Pkg& scope) {
                                                 called = true;
                                                 return qt::UseState(0, {}, scope);
                                               }),
               "use of disposed pkg");
  EXPECT_FALSE(called);
}

// The inner State doubles the context and counts its own makings.
TEST_F(StateFollowTest, SwitchContextStatesFollowTheCurrentInnerState) {
  std::vector<IntState> inner;
  auto [output, context] =
      qt::UseSwitchContextStates<int>(5, {}, pkg, [&](const int& c, const qt::Pkg& scope) {
        inner.push_back(qt::UseState(2 * c, {}, scope));
        return inner.back();
      });
  Watch("output", output, pkg);
  EXPECT_EQ(output.Val(), 10);  // the first inner State's, not the initial value
  EXPECT_EQ(context.Val(), 5);

  context.Set(7);
  EXPECT_EQ(output.Val(), 14);
  EXPECT_EQ(trace.Take(), Log{"0 notify output"});
  ASSERT_EQ(inner.size(), 2u);

  inner[1].Set(15);
  EXPECT_EQ(output.Val(), 15);
  inner[1].Set(15);  // equal: copied again
  EXPECT_EQ(trace.Take(), (Log{"0 notify output", "0 notify output"}));

  inner[0].Set(100);  // of a disposed sub-scope
  EXPECT_EQ(output.Val(), 15);
  EXPECT_TRUE(trace.log().empty());
}

}  // namespace
