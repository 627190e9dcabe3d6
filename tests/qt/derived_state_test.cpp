// States computed from States: linking, recomputation and disposal.

#include "qt/derived_state.h"

#include <gtest/gtest.h>

#include <string>

#include "state_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;

class DerivedStateTest : public qttest::StateTest {
 protected:
  // A compute function counting its calls.
  std::function<int()> Counting(std::function<int()> f) {
    // Holds its own copy of f but counts through this, so the function must not be called after
    // the fixture is gone.
    return [this, f] {
      ++computed;
      return f();
    };
  }
  int computed = 0;
};

TEST_F(DerivedStateTest, WithoutDependenciesOnlyRefreshRecomputes) {
  int source = 1;
  // The dependency list is empty, so nothing links this State to a source. It is computed once
  // here, and a change to the captured variable goes unseen.
  IntState s = qt::UseStateN<int>({}, {}, pkg, Counting([&] { return source; }));
  EXPECT_EQ(computed, 1);
  source = 2;
  IntState other = Plain("other", 0);
  other.Set(1);
  // Neither the changed variable nor a transaction on an unrelated State recomputes it; the old 1
  // stays until Refresh.
  EXPECT_EQ(s.Val(), 1);
  s.Refresh();
  EXPECT_EQ(s.Val(), 2);
  EXPECT_EQ(computed, 2);
}

// Nothing compares: an unchanged result still notifies.
TEST_F(DerivedStateTest, RecomputedOncePerTransactionAndAlwaysNotified) {
  IntState a = Plain("a", 1);
  // The same source is passed twice on purpose: it gets two links, yet one change must not compute
  // twice.
  IntState b = qt::UseState2(a, a, {}, pkg, Counting([a] { return a.Val() > 0 ? 1 : 0; }));
  Watch("b", b, pkg);
  EXPECT_EQ(a.node()->children.size(), 2u);
  a.Set(5);
  // One computation at creation and one for the Set. Both 1 and 5 map to 1, so b is notified below
  // with an unchanged value.
  EXPECT_EQ(computed, 2);
  EXPECT_EQ(trace.Take(), (Log{"0 notify a", "0 notify b"}));
}

TEST_F(DerivedStateTest, FixedArityFormsLinkEverySource) {
  std::vector<IntState> s;
  // Source i starts with the value i.
  for (int i = 0; i < 7; ++i) s.push_back(qt::UseState(i, {}, pkg));
  auto sum = [s](int n) {
    return [s, n] {
      int v = 0;
      for (int i = 0; i < n; ++i) v += s[i].Val();
      return v;
    };
  };
  const std::vector<IntState> derived = {
      qt::UseState1(s[0], {}, pkg, sum(1)),
      qt::UseState2(s[0], s[1], {}, pkg, sum(2)),
      qt::UseState3(s[0], s[1], s[2], {}, pkg, sum(3)),
      qt::UseState4(s[0], s[1], s[2], s[3], {}, pkg, sum(4)),
      qt::UseState5(s[0], s[1], s[2], s[3], s[4], {}, pkg, sum(5)),
      qt::UseState6(s[0], s[1], s[2], s[3], s[4], s[5], {}, pkg, sum(6)),
      qt::UseState7(s[0], s[1], s[2], s[3], s[4], s[5], s[6], {}, pkg, sum(7)),
  };
  for (int i = 0; i < 7; ++i) s[i].Set(s[i].Val() + 10);
  for (int n = 1; n <= 7; ++n) {
    // The first n sources held 0 to n - 1 and each grew by 10. For n = 3 that is 3 + 30 = 33.
    EXPECT_EQ(derived[n - 1].Val(), n * (n - 1) / 2 + 10 * n) << n;
    // Source n - 1 feeds the forms of arity n to 7, which makes 8 - n links: 7 for the first
    // source, 1 for the last.
    EXPECT_EQ(s[n - 1].node()->children.size(), static_cast<std::size_t>(8 - n)) << n;
  }
}

// The scope's releases run last first: what came after the State, then
// the links, then the end of its notification.
TEST_F(DerivedStateTest, DisposalUnlinksThenSilences) {
  IntState a = Plain("a", 1);
  IntState c = Plain("c", 1);
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  // Pushed before the State is made, so it runs after the three links are released.
  scope.push([&] { EXPECT_EQ(a.node()->children.size(), 0u) << "unlinked before silenced"; });
  const std::size_t before = scope.size();
  // a is named twice and c once, hence two children on a and three links in all.
  IntState b = qt::UseState3(a, c, a, {}, scope, Counting([a, c] { return a.Val() + c.Val(); }));
  EXPECT_EQ(scope.size(), before + 4);  // its notification's end and three links
  scope.push([&] { EXPECT_EQ(a.node()->children.size(), 2u) << "still linked"; });
  Watch("b", b, pkg);
  dispose();
  EXPECT_TRUE(a.node()->children.empty());
  EXPECT_TRUE(c.node()->children.empty());
  // The Set still notifies a itself, but b is neither recomputed nor notified and keeps 1 + 1 = 2
  // from its creation.
  a.Set(10);
  EXPECT_EQ(computed, 1);
  EXPECT_EQ(b.Val(), 2);
  EXPECT_EQ(trace.Take(), Log{"0 notify a"});
}

TEST_F(DerivedStateTest, ADisposedScopeLinksNothing) {
  IntState a = Plain("a", 1);
  auto [gone, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  EXPECT_PANIC(qt::UseState1(a, {}, gone, [] { return 0; }), "use of disposed pkg");
  EXPECT_PANIC(qt::dataFlowsTo(a.node(), a.node(), gone), "use of disposed pkg");
  // Each call above panics, and neither may leave a half-made link behind on a.
  EXPECT_TRUE(a.node()->children.empty());
}

}  // namespace
