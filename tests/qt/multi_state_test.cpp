// Multi-states: a list State gathering element States of many scopes.

#include "qt/multi_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qt/state_buffer.h"
#include "state_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;
using Texts = std::vector<std::string>;

// Checks that a list state gathers element states from different scopes and follows their
// creation, change and disposal. A helper puts each element into a sub-scope of its own, so that a
// test can end one of them by index while the others live on. Handlers that run after a
// transaction write to the fixture's trace, and the tests compare what they take from it. Entries
// start with the loop's time, which stays 0 here because no test advances it, so the traces show
// purely the order of events.
class MultiStateTest : public qttest::StateTest {
 protected:
  // An element of `m` in a scope of its own.
  qt::State<std::string> Add(const std::string& value) {
    // An index into `scopes` is the element's creation number. It never shifts, because Remove
    // disposes the scope but keeps the entry.
    scopes.push_back(qt::CreateSubpkg(pkg));
    return qt::UsePartialState(m, value, scopes.back().pkg);
  }
  void Remove(std::size_t i) { scopes.at(i).dispose(); }

  // Logs "NAME" after each transaction of s.
  void Follow(const std::string& name, const qt::StateI& s) {
    qt::onTxnFinish(s.node(), pkg, [this, name] { trace.Add(name); });
  }
  void FollowList() {
    m.OnTxnFinish(pkg, [this] { trace.Add("list " + testing::PrintToString(m.Val())); });
  }

  qt::MultiState<std::string> m = qt::UseMultiState<std::string>(pkg);
  std::vector<qt::CreatedPkg> scopes;
};

TEST_F(MultiStateTest, ElementsComeAndGoInOrderOfCreation) {
  EXPECT_TRUE(m.Val().empty());
  FollowList();
  Add("a");
  Add("b");
  Add("c");
  // Indices count the calls of Add, not list positions: 1 is "b", and the later Remove(0) takes
  // the first "a" while the equal one added last stays.
  Remove(1);
  Add("d");
  Add("a");  // equal values are two entries
  Remove(0);
  EXPECT_EQ(trace.Take(),
            (Log{"0 list { \"a\" }", "0 list { \"a\", \"b\" }", "0 list { \"a\", \"b\", \"c\" }",
                 "0 list { \"a\", \"c\" }", "0 list { \"a\", \"c\", \"d\" }",
                 "0 list { \"a\", \"c\", \"d\", \"a\" }", "0 list { \"c\", \"d\", \"a\" }"}));
  // Five elements were added and two removed, so three partials remain.
  EXPECT_EQ(m.partial->size(), 3u);
}

TEST_F(MultiStateTest, ARemovalIsSeenWithoutTheElementWhoseValueStaysReadable) {
  qt::State<std::string> a = Add("a");
  qt::State<std::string> b = Add("b");
  m.OnTxnFinish(pkg, [&] {
    // The handler runs after the scope of `b` has ended, so the captured state must still give its
    // last value.
    trace.Add("list " + testing::PrintToString(m.Val()) + ", b is " + b.Val());
    EXPECT_TRUE(b.node()->children.empty()) << "unlinked from the list";
  });
  Remove(1);
  EXPECT_EQ(trace.Take(), Log{"0 list { \"a\" }, b is b"});
  b.Set("B");  // no longer part of the list
  EXPECT_TRUE(trace.log().empty());
  EXPECT_EQ(m.Val(), Texts{"a"});
}

TEST_F(MultiStateTest, ChangesOfElementsRecomputeTheListOnceAfterThem) {
  qt::State<std::string> a = Add("a");
  qt::State<std::string> b = Add("b");
  Follow("a", a);
  Follow("b", b);
  FollowList();
  auto [pa, ba] = a.Buffer();
  auto [pb, bb] = b.Buffer();
  *pa = "A";
  // Both buffers are committed in one transaction. Only `a` was written, yet both elements notify,
  // and the list follows once for the two of them.
  qt::Sync2(ba, bb);
  b.Set("b");  // equal: the list is recomputed and notified all the same
  EXPECT_EQ(trace.Take(),
            (Log{"0 a", "0 b", "0 list { \"A\", \"b\" }", "0 b", "0 list { \"A\", \"b\" }"}));
}

// The multi-state's scope ends before its elements': removals still reach
// the list's dependants, not its handlers.
TEST_F(MultiStateTest, TheListOutlivingItsScope) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  auto list = qt::UseMultiState<int>(scope);
  auto [es, edispose] = qt::CreateSubpkg(pkg);
  qt::UsePartialState(list, 3, es);
  qt::UsePartialState(list, 4, es);
  // The sum lives in the outer scope and so survives both disposals. Each of the two elements that
  // edispose() removes brings one notification, on the way from 7 down to 0.
  IntState total = qt::UseState1(list, {}, pkg, [list] {
    int v = 0;
    for (int x : list.Val()) v += x;
    return v;
  });
  Watch("total", total, pkg);
  // This handler is registered on the outer scope, which is still alive, yet the trace has no
  // "list" entry: ending the list's own scope is enough to silence it.
  Follow("list", list);
  dispose();
  edispose();
  EXPECT_EQ(total.Val(), 0);
  EXPECT_EQ(trace.Take(), (Log{"0 notify total", "0 notify total"}));
}

TEST_F(MultiStateTest, ComputedElements) {
  IntState x = Plain("x", 1);
  IntState y = Plain("y", 2);
  auto sums = qt::UseMultiState<int>(pkg);
  IntState one = qt::UsePartialState1(sums, x, pkg, [x] { return 10 * x.Val(); });
  // Two states fill the five dependency slots. The repeats must not multiply anything: one change
  // of x notifies the list once.
  IntState five =
      qt::UsePartialState5(sums, x, y, y, x, y, pkg, [x, y] { return x.Val() + y.Val(); });
  EXPECT_EQ(sums.Val(), (std::vector<int>{10, 3}));
  Follow("sums", sums);
  trace.Take();
  x.Set(2);
  EXPECT_EQ(sums.Val(), (std::vector<int>{20, 4}));
  EXPECT_EQ(trace.Take(), (Log{"0 notify x", "0 sums"}));
  EXPECT_EQ(one.Val(), 20);
  EXPECT_EQ(five.Val(), 4);
}

// The list holds the elements' very pointers.
TEST_F(MultiStateTest, PointerElementsKeepTheirIdentity) {
  auto refs = qt::UseMultiState<std::shared_ptr<const int>>(pkg);
  auto p = std::make_shared<const int>(1);
  auto q = std::make_shared<const int>(1);
  qt::UsePartialState(refs, p, pkg);
  qt::UsePartialState(refs, q, pkg);
  // Both pointers lead to equal ints, so only comparing the pointers themselves tells p from q.
  EXPECT_EQ(refs.Val(), (std::vector<std::shared_ptr<const int>>{p, q}));
}

TEST_F(MultiStateTest, ADisposedScopeAddsNothing) {
  auto [gone, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  EXPECT_PANIC(qt::UsePartialState(m, std::string("x"), gone), "use of disposed pkg");
  EXPECT_PANIC(qt::UseMultiState<int>(gone), "use of disposed pkg");
  // The refused element must not have been entered in the list before the panic.
  EXPECT_TRUE(m.partial->empty());
}

}  // namespace
