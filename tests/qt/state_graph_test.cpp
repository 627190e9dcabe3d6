// The order of a transaction: the walk, the recomputation and the
// notifications.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "qt/state_buffer.h"
#include "state_fixture.h"
#include "support/expect_panic.h"

namespace {

using rxtest::Log;

// The trace a transaction at time 0 should leave: the recomputations,
// then the notifications.
Log expected(const std::string& recomputed, const std::string& notified) {
  // Both arguments are read one character at a time, so this suits one-letter State names; spaces
  // are skipped. expected("B", "AB") gives "0 recompute B", "0 notify A", "0 notify B".
  Log log;
  std::string name;
  for (const auto& [list, verb] : {std::pair{recomputed, "recompute "}, {notified, "notify "}}) {
    for (char c : list) {
      if (c != ' ') log.push_back(std::string("0 ") + verb + c);
    }
  }
  return log;
}

// The tests here start transactions directly on nodes, so the traces show the order of the work
// and no stored value has to change first.
class StateGraphTest : public qttest::StateTest {
 protected:
  // Runs one transaction over the named States and returns its trace.
  Log Transaction(const std::vector<std::string>& changed) {
    std::vector<qt::NodeRef> nodes;
    // The list keeps its order and its duplicates, as the order of the changed nodes affects the
    // walk. A misspelt name throws in at() instead of adding a null State.
    for (const std::string& n : changed) nodes.push_back(states.at(n).node());
    // Drops what building the graph or an earlier transaction logged, so that the returned trace
    // holds this transaction alone.
    trace.Take();
    qt::notifyNewValue(nodes);
    return trace.Take();
  }

  std::map<std::string, IntState> states;
};

// B from A; C from A; D from B, C; Y from X; Z from A, X.
TEST_F(StateGraphTest, WorkedExample) {
  // The order in which dependants are created matters, since it is the order of the links below A
  // and X, which decides between otherwise equal orders.
  states["A"] = Plain("A", 1);
  states["X"] = Plain("X", 1);
  states["B"] = Sum("B", {states["A"]});
  states["C"] = Sum("C", {states["A"]});
  states["D"] = Sum("D", {states["B"], states["C"]});
  states["Y"] = Sum("Y", {states["X"]});
  states["Z"] = Sum("Z", {states["A"], states["X"]});
  // The orders can be traced by walking the changed nodes and the links last to first and putting
  // a node in front once its dependants are done. For A, X that builds Z, YZ, DYZ, CDYZ, BCDYZ. A
  // changed node is not recomputed even if it depends on another changed one, as B in the third
  // case; a node given twice is notified twice, but its dependants run once.
  const struct {
    std::vector<std::string> changed;
    std::string recomputed, notified;
  } cases[] = {
      {{"A", "X"}, "BCDYZ", "AXBCDYZ"},
      {{"X", "A"}, "YBCDZ", "XAYBCDZ"},
      {{"B", "A"}, "CDZ", "BACDZ"},
      {{"A", "A"}, "BCDZ", "AABCDZ"},
      {{"D"}, "", "D"},
      {{}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.changed));
    EXPECT_EQ(Transaction(c.changed), expected(c.recomputed, c.notified));
  }
}

// A breadth-first walk would take E before D.
TEST_F(StateGraphTest, DepthFirstNotBreadthFirst) {
  // E hangs on B directly and on C through D, so it has to wait for the longer of the two paths.
  states["A"] = Plain("A", 1);
  states["B"] = Sum("B", {states["A"]});
  states["C"] = Sum("C", {states["A"]});
  states["D"] = Sum("D", {states["C"]});
  states["E"] = Sum("E", {states["B"], states["D"]});
  EXPECT_EQ(Transaction({"A"}), expected("BCDE", "ABCDE"));
}

// With A, X the walk from X gives S, RS, QRS and the one from A then adds P: PQRS. With X, A the
// walk from A gives Q, SQ, PSQ and the one from X adds R: RPSQ. Both orders respect the links;
// only the order of the changed nodes differs.
TEST_F(StateGraphTest, LaterChangedNodesAreWalkedFirst) {
  states["A"] = Plain("A", 1);
  states["X"] = Plain("X", 1);
  states["P"] = Sum("P", {states["A"]});
  states["Q"] = Sum("Q", {states["A"], states["X"]});
  states["R"] = Sum("R", {states["X"]});
  states["S"] = Sum("S", {states["P"], states["R"]});
  EXPECT_EQ(Transaction({"A", "X"}), expected("PQRS", "AXPQRS"));
  EXPECT_EQ(Transaction({"X", "A"}), expected("RPSQ", "XARPSQ"));
}

TEST_F(StateGraphTest, DependantLinkedTwiceRunsOnce) {
  states["A"] = Plain("A", 1);
  // Naming A twice makes two links and adds its value twice: 1 + 1 + 1 = 3. The walk must still
  // take B once.
  states["B"] = Sum("B", {states["A"], states["A"]});
  EXPECT_EQ(states["A"].node()->children.size(), 2u);
  EXPECT_EQ(Transaction({"A"}), expected("B", "AB"));
  EXPECT_EQ(states["B"].Val(), 3);
}

// Every compute reads final values only.
TEST_F(StateGraphTest, ComputesSeeFinalValuesOnly) {
  IntState a = Plain("A", 1);
  IntState b = Derived("B", {a}, [a] { return a.Val() + 1; });
  IntState c = Derived("C", {a}, [a] { return 2 * a.Val(); });
  // For A = 2, B is 3 and C is 4, so D is 7 = 3 * 2 + 1. Had C still held its old 2, the sum would
  // be 5 and the check would fail. Derived also runs this compute once at creation, where 2 + 2 =
  // 3 * 1 + 1 holds as well.
  IntState d = Derived("D", {b, c}, [a, b, c] {
    EXPECT_EQ(b.Val() + c.Val(), 3 * a.Val() + 1);
    return b.Val() + c.Val();
  });
  std::vector<int> seen;
  d.OnTxnFinish(pkg, [&] { seen.push_back(d.Val()); });
  for (int v : {2, 5, -3}) a.Set(v);
  EXPECT_EQ(seen, (std::vector<int>{7, 16, -8}));
}

// Random acyclic graphs: each node reads its dependencies; a compute logs
// itself and checks that every dependency in the downstream set was
// recomputed before it.
TEST_F(StateGraphTest, RandomGraphs) {
  // The fixed seed makes a failing round repeatable with the same standard library; the
  // distributions may draw differently in another one.
  std::mt19937 random(20240611);
  for (int round = 0; round < 100; ++round) {
    // A round's States, links and handlers belong to a scope of its own, so that no round leaves
    // anything to the next.
    auto [scope, dispose] = qt::CreateSubpkg(pkg);
    const int n = 200;
    std::vector<std::vector<int>> deps(n);
    std::vector<IntState> s(n);
    std::vector<int> recomputed;
    std::set<int> downstream;
    for (int i = 0; i < n; ++i) {
      // A node depends only on lower numbers, which rules out cycles. The same number can be drawn
      // twice, which gives a double link.
      const int k = i == 0 ? 0 : std::uniform_int_distribution<int>(0, std::min(i, 3))(random);
      for (int j = 0; j < k; ++j)
        deps[i].push_back(std::uniform_int_distribution<int>(0, i - 1)(random));
      std::vector<IntState> mine;
      for (int d : deps[i]) mine.push_back(s[d]);
      // The first value is passed as 0 without running the compute, so nothing enters the
      // recomputed list while the graph is built.
      s[i] = qt::createState<int>(
          0,
          [&, i, mine] {
            for (int d : deps[i]) {
              // Read by reference: the set is still empty here and is filled just before the
              // transaction. Dependencies outside it, the changed nodes among them, are not
              // recomputed and need no check.
              if (downstream.count(d)) {
                EXPECT_NE(std::find(recomputed.begin(), recomputed.end(), d), recomputed.end())
                    << i << " read " << d << " before it was recomputed";
              }
            }
            recomputed.push_back(i);
            // All values start at 0, so all sums stay 0; the round tests the order and not the
            // arithmetic.
            int v = 0;
            for (const IntState& m : mine) v += m.Val();
            return v;
          },
          {}, scope);
      for (const IntState& m : mine) qt::dataFlowsTo(m.node(), s[i].node(), scope);
    }
    std::vector<int> notified;
    for (int i = 0; i < n; ++i) s[i].OnTxnFinish(scope, [&notified, i] { notified.push_back(i); });

    std::vector<int> changed;
    // The draws may repeat a node or pick one that lies downstream of another, and both cases are
    // meant to be covered.
    const int m = std::uniform_int_distribution<int>(1, 3)(random);
    for (int j = 0; j < m; ++j)
      changed.push_back(std::uniform_int_distribution<int>(0, n - 1)(random));
    // The downstream set: everything reachable from a changed node,
    // without the changed nodes.
    std::vector<std::vector<int>> dependants(n);
    for (int i = 0; i < n; ++i)
      for (int d : deps[i]) dependants[d].push_back(i);
    std::vector<int> todo(changed.begin(), changed.end());
    std::set<int> reached;
    while (!todo.empty()) {
      const int x = todo.back();
      todo.pop_back();
      // A node is pushed only when first reached, which ends the search. A changed node reached
      // from another one lands in the set too, so the loop below has to take it out.
      for (int y : dependants[x])
        if (reached.insert(y).second) todo.push_back(y);
    }
    for (int x : reached)
      if (std::find(changed.begin(), changed.end(), x) == changed.end()) downstream.insert(x);

    std::vector<qt::NodeRef> nodes;
    for (int c : changed) nodes.push_back(s[c].node());
    qt::notifyNewValue(nodes);

    SCOPED_TRACE(round);
    EXPECT_EQ(std::set<int>(recomputed.begin(), recomputed.end()), downstream);
    // The set comparison above hides repeats, so the length is compared as well.
    EXPECT_EQ(recomputed.size(), downstream.size()) << "a State was recomputed twice";
    // Changed nodes are notified first, in the order given and with repeats, then the recomputed
    // ones in the order they ran.
    std::vector<int> expectedNotified = changed;
    expectedNotified.insert(expectedNotified.end(), recomputed.begin(), recomputed.end());
    EXPECT_EQ(notified, expectedNotified);
    // Must come while the vectors that the computes and handlers refer to still exist, and before
    // the early exit below.
    dispose();
    if (testing::Test::HasFailure()) break;
  }
}

class FeedbackTest : public qttest::StateTest {};

// C runs last and sets B, which was recomputed already: B's dependant D is
// in the running transaction.
TEST_F(FeedbackTest, ComputeSettingADownstreamStatePanics) {
  IntState a = Plain("A", 1);
  IntState b = Sum("B", {a});
  Sum("D", {b});
  // Armed from the start, so the first run of C's compute, at its creation, already sets B to 10.
  // That is outside any transaction and allowed; the same call within A's transaction panics.
  bool armed = true;
  Derived("C", {a}, [&] {
    if (armed) b.Set(10);
    return 0;
  });
  EXPECT_PANIC(a.Set(2), "in-transaction feedback");
  armed = false;
}

TEST_F(FeedbackTest, ComputeSettingAnUnrelatedStateRunsItWhole) {
  IntState x = Plain("X", 0);
  Sum("Y", {x});
  IntState a = Plain("A", 1);
  // Armed only after B exists, as otherwise the compute's first run would set X and log before the
  // transaction under test.
  bool armed = false;
  Derived("B", {a}, [&] {
    if (armed) {
      // Set returns only after X's whole transaction, its notifications included, so "B done"
      // follows "notify Y" while A's own notifications are still to come.
      x.Set(5);
      trace.Add("B done");
    }
    return 0;
  });
  armed = true;
  a.Set(2);
  EXPECT_EQ(trace.Take(), (Log{"0 recompute B", "0 recompute Y", "0 notify X", "0 notify Y",
                               "0 B done", "0 notify A", "0 notify B"}));
}

TEST_F(FeedbackTest, HandlerSettingItsOwnStatePanics) {
  IntState a = Plain("A", 1);
  a.OnTxnFinish(pkg, [a] {
    // The condition limits the nested set to the value 2, so the handler could not go on setting A
    // without end.
    if (a.Val() == 2) a.Set(3);
  });
  EXPECT_PANIC(a.Set(2), "synchronous feedback");
}

// A's handler changes B while the outer transaction still has B to notify.
TEST_F(FeedbackTest, HandlerTransactionOnAStateStillToNotify) {
  IntState a = Plain("A", 1);
  IntState b = Sum("B", {a});
  bool armed = true;
  a.OnTxnFinish(pkg, [&] {
    if (!armed) return;
    // Cleared before the set, so the handler acts once. B goes from the recomputed 3 to 100 in a
    // nested transaction that notifies it, and the outer one then notifies it again.
    armed = false;
    b.Set(100);
  });
  a.Set(2);
  EXPECT_EQ(trace.Take(), (Log{"0 recompute B", "0 notify A", "0 notify B", "0 notify B"}));
}

class StateLifeTest : public qttest::StateTest {};

TEST_F(StateLifeTest, DisposedStateIsSilentButItsDependantsGoOn) {
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  // Only A belongs to the sub-scope; B and its link to A belong to the root scope. Disposal
  // therefore ends A's handler but not the link, and B becomes 1 + 5 = 6.
  IntState a = Plain("A", 1, &scope);
  IntState b = Sum("B", {a});
  dispose();
  a.Set(5);
  EXPECT_EQ(trace.Take(), (Log{"0 recompute B", "0 notify B"}));
  EXPECT_EQ(b.Val(), 6);
  EXPECT_EQ(a.Val(), 5);
}

TEST_F(StateLifeTest, HandlerSubscribedDuringANotificationRunsFromTheNext) {
  IntState a = Plain("A", 1);
  bool added = false;
  a.OnTxnFinish(pkg, [&] {
    // Without this guard the second transaction would subscribe another handler.
    if (added) return;
    added = true;
    a.OnTxnFinish(pkg, [&] { trace.Add("late"); });
  });
  a.Set(2);
  EXPECT_EQ(trace.Take(), Log{"0 notify A"});
  a.Set(3);
  EXPECT_EQ(trace.Take(), (Log{"0 notify A", "0 late"}));
}

TEST_F(StateLifeTest, NullStates) {
  // A default-constructed State is null: it can be asked for that, but reading its value panics.
  qt::State<int> none;
  EXPECT_TRUE(none.Null());
  EXPECT_FALSE(Plain("A", 1).Null());
  EXPECT_PANIC(none.Val(), "invalid usage");
  auto [scope, dispose] = qt::CreateSubpkg(pkg);
  dispose();
  EXPECT_PANIC(qt::UseState(1, {}, scope), "use of disposed pkg");
}

class BufferTest : public qttest::StateTest {};

TEST_F(BufferTest, Sync2RecomputesASharedDependantOnce) {
  IntState a = Plain("A", 1);
  IntState b = Plain("B", 10);
  // Two separate sets would run this twice, passing through 2 * 10 = 20; one transaction over both
  // buffers goes straight to 2 * 20 = 40.
  IntState c = Derived("C", {a, b}, [a, b] { return a.Val() * b.Val(); });
  auto [pa, ba] = a.Buffer();
  auto [pb, bb] = b.Buffer();
  *pa = 2;
  *pb = 20;
  qt::Sync2(ba, bb);
  EXPECT_EQ(trace.Take(), (Log{"0 recompute C", "0 notify A", "0 notify B", "0 notify C"}));
  EXPECT_EQ(c.Val(), 40);
}

TEST_F(BufferTest, ChangeBetweenBufferAndSyncIsLost) {
  IntState a = Plain("A", 1);
  // The copy is taken here, holding 1. Syncing stores the whole copy, edited or not, and so
  // overwrites the 7 set in between.
  auto [p, buffer] = a.Buffer();
  a.Set(7);
  qt::Sync1(buffer);
  EXPECT_EQ(a.Val(), 1);
}

TEST_F(BufferTest, BufferSyncedTwiceIsTwoTransactions) {
  IntState a = Plain("A", 1);
  // The pointer and the buffer stay paired after a sync, so a later edit through the same pointer
  // goes out with the next one.
  auto [p, buffer] = a.Buffer();
  *p = 2;
  qt::Sync1(buffer);
  *p = 3;
  qt::Sync1(buffer);
  EXPECT_EQ(trace.Take(), (Log{"0 notify A", "0 notify A"}));
  EXPECT_EQ(a.Val(), 3);
}

TEST_F(BufferTest, SyncOfFourKinds) {
  IntState a = Plain("A", 1);
  qt::State<std::string> s = qt::UseState<std::string>("x", {}, pkg);
  qt::State<bool> f = qt::UseState(false, {}, pkg);
  qt::State<double> d = qt::UseState(0.5, {}, pkg);
  auto [pa, ba] = a.Buffer();
  auto [ps, bs] = s.Buffer();
  auto [pf, bf] = f.Buffer();
  auto [pd, bd] = d.Buffer();
  *pa = 4;
  *ps = "計算";
  *pf = true;
  qt::Sync4(ba, bs, bf, bd);  // d's copy unedited: stored all the same
  EXPECT_EQ(a.Val(), 4);
  EXPECT_EQ(s.Val(), "計算");
  EXPECT_TRUE(f.Val());
  EXPECT_EQ(d.Val(), 0.5);
  // Only A was made with a logging handler, so the other three leave no trace.
  EXPECT_EQ(trace.Take(), Log{"0 notify A"});
}

TEST_F(BufferTest, RefreshOfAPlainStateKeepsItsValueAndNotifies) {
  IntState a = Plain("A", 1);
  IntState b = Sum("B", {a});
  a.Refresh();
  EXPECT_EQ(a.Val(), 1);
  EXPECT_EQ(trace.Take(), (Log{"0 recompute B", "0 notify A", "0 notify B"}));
  // A derived State does run its compute on a refresh, unlike the plain one above.
  b.Refresh();
  EXPECT_EQ(trace.Take(), (Log{"0 recompute B", "0 notify B"}));
}

TEST_F(BufferTest, EditsOfCopiesNeverShow) {
  IntState a = Plain("A", 1);
  // Ptr gives a copy with no way back into the State; the buffer's copy would reach it only
  // through a sync, which is left out here.
  std::shared_ptr<int> p = a.Ptr();
  *p = 9;
  auto [q, buffer] = a.Buffer();
  *q = 8;
  EXPECT_EQ(a.Val(), 1);
  EXPECT_TRUE(trace.log().empty());
}

}  // namespace
