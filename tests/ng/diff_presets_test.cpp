// The chain rule through dependency presets, exchangeability of
// differentiations and the partial-derivative search.

#include "ng/calculus/diff_presets.h"

#include <gtest/gtest.h>

#include "diff_fixture.h"

namespace ng::testing {
namespace {

class ChainRule : public DiffTest {
 protected:
  ChainRule()
      : DiffTest(
            "(Depends y x)"
            "(Depends w u x) (Depends u x)"
            "(Depends s u v) (Depends v x)"
            "(Depends q t)"
            "(Depends g a_0)"
            "(Depends h u b_0)"
            "(Depends k c_00 x)",
            With(&Options::ChainRuleOnFallbackDeps)) {}
};

TEST_F(ChainRule, ThroughThePresets) {
  const DiffCase cases[] = {
      // Only x itself: the formal derivative, not an atom partial.
      {"y", "(Diff x 1 y)"},
      // dw/dx = ∂w/∂u du/dx + ∂w/∂x.
      {"w", "(Add (Mul (Diff x 1 u) (Patom u 1 w)) (Patom x 1 w))"},
      {"s", "(Add (Mul (Diff x 1 u) (Patom u 1 s)) (Mul (Diff x 1 v) (Patom v 1 s)))"},
      // q depends on t only: constant before any rule here.
      {"q", "0"},
      // A dependency on a foreign subscripted family: the formal derivative.
      {"h", "(Diff x 1 h)"},
  };
  for (const DiffCase& c : cases) EXPECT_EQ(D(c.in), c.out) << c.in;
  // The chain rule applies inside other rules too.
  EXPECT_TRUE(SameD("(Pow w 2)", "(Mul 2 w (Add (Mul (Diff x 1 u) (Patom u 1 w)) (Patom x 1 w)))"));
}

TEST_F(ChainRule, SubscriptedFamilies) {
  // g depends on the family a_•; by a_2 the dependency is a_2 itself.
  EXPECT_EQ(D("g", "a_2"), "(Diff a_2 1 g)");
  // k depends on c_•• and on x; by c_12 both are entered, by x only x.
  EXPECT_EQ(D("k", "c_12"), "(Diff c_12 1 k)");
  EXPECT_EQ(D("k"), "(Diff x 1 k)");
}

TEST_F(ChainRule, PartialDerivativesIgnoreThePresets) {
  EXPECT_EQ(P("w"), "0");
  EXPECT_EQ(P("y"), "0");
}

TEST_F(ChainRule, MatchAtom) {
  const AtomMatch plain = matchAtom(run, X("y"), Code("x"));
  EXPECT_EQ(plain.Key, Code("y"));
  EXPECT_TRUE(plain.Chain.empty());
  EXPECT_EQ(matchAtom(run, X("x"), Code("x")).Key, 0);
  EXPECT_EQ(matchAtom(run, X("e"), Code("x")).Key, 0);
  // An indexed symbol that may stand for x is no atom.
  EXPECT_EQ(matchAtom(run, X("(SymN a n)"), Code("a_2")).Key, 0);
  EXPECT_EQ(matchAtom(run, X("(SymN a n)"), Code("x")).Key, Code("a_0"));
  // Atom partials: the innermost atom, the chain innermost first.
  const AtomMatch nested = matchAtom(run, X("(Patom u 2 (Patom x 1 w))"), Code("x"));
  EXPECT_EQ(nested.Key, Code("w"));
  EXPECT_EQ(Show(nested.Atom), "w");
  ASSERT_EQ(nested.Chain.size(), 2u);
  EXPECT_EQ(Show(nested.Chain[0].first), "x");
  EXPECT_EQ(Show(nested.Chain[1].first), "u");
  EXPECT_EQ(Show(nested.Chain[1].second), "2");
}

class Exchange : public DiffTest {
 protected:
  Exchange() : DiffTest("(Depends y u) (Depends u x) (Depends p x) (Depends r a_0)") {}

  bool Exchangable(std::string_view a, std::string_view b, bool flagged = false) {
    return diffExchangable(run, X(a), X(b), flagged);
  }
};

TEST_F(Exchange, DependentVariablesMayNotBeSwapped) {
  EXPECT_FALSE(Exchangable("x", "y"));  // y depends on x through u
  EXPECT_FALSE(Exchangable("y", "x"));
  EXPECT_FALSE(Exchangable("x", "p"));
  EXPECT_FALSE(Exchangable("p", "x"));
  EXPECT_FALSE(Exchangable("r", "a_3"));
  EXPECT_FALSE(Exchangable("r", "(SymN a n)"));
  EXPECT_TRUE(Exchangable("p", "u"));  // both depend on x, not on each other
  EXPECT_TRUE(Exchangable("x", "z"));
  EXPECT_TRUE(Exchangable("x", "x"));
  EXPECT_TRUE(Exchangable("x", "y", true));
}

TEST_F(Exchange, HasPartial) {
  EXPECT_TRUE(hasPartial(m, X("(Mat [1 (Add x (Pdiff x 1 f))] [y z])")));
  EXPECT_FALSE(hasPartial(m, X("(Mat [1 (Add x (Diff x 1 f))] [y z])")));
  EXPECT_FALSE(hasPartial(m, X("(Add (Patom x 1 y) (Patom u 2 (Patom x 1 y)))")));
  EXPECT_TRUE(hasPartial(m, X("(Patom x 1 (Sin (Pdiff x 1 f)))")));
  EXPECT_FALSE(hasPartial(m, X("x")));
}

TEST_F(Exchange, HasPartialVisitsSharedSubtreesOnce) {
  // 60 levels of a sum of a subtree with itself: 2^60 paths, 60 nodes.
  Expr e = X("(Sin x)");
  for (int i = 0; i < 60; ++i) e = m.Add({e, e});
  EXPECT_FALSE(hasPartial(m, e));
  EXPECT_TRUE(hasPartial(m, m.Add({e, X("(Pdiff x 1 f)")})));
}

}  // namespace
}  // namespace ng::testing
