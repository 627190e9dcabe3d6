#include "ng/simplify/expand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "identical.h"
#include "lcg.h"
#include "ng/simplify/expansion_plan.h"
#include "ng/simplify/expansion_term_count.h"
#include "ng/simplify/fixed_point_audit.h"
#include "ng/simplify/monomial_expansion.h"
#include "simplify_fixture.h"

namespace ng::testing {
namespace {

class Expand : public SimplifyTest {
 protected:
  // The plan's sum collected as polynomials and the simplified sum of its
  // built products, each as its text or its failure ("none" when it is not
  // collected), and whether both are the same cells.
  struct BothWays {
    std::string Fast = "none", Plain = "none";
    bool Identical = true;
  };
  BothWays Collect(MemoryContext& run, const ExpansionPlan& plan) {
    BothWays out;
    std::optional<Expr> quick;
    try {
      quick = collectedExpansion(run, plan.Terms);
      if (quick) out.Fast = Show(*quick);
    } catch (const Error& error) {
      out.Fast = error.what();
    }
    if (!quick && out.Fast == "none") return out;
    Expr slow{};
    try {
      slow = simplify1(run, run.AddL(expansionProducts(run, plan)));
      out.Plain = Show(slow);
    } catch (const Error& error) {
      out.Plain = error.what();
    }
    if (quick) out.Identical = Identical(m, slow, *quick);
    return out;
  }
};

TEST_F(Expand, UnderEachPolicy) {
  struct Case {
    int policy;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // Never: only a product over its single sum factor is distributed, and
      // the common factor is taken out again.
      {0, "(Mul (Add a b) (Add c d))", "(Mul (Add a b) (Add c d))"},
      {0, "(Mul 2 (Add a b))", "(Mul 2 (Add a b))"},
      {0, "(Pow (Add a b) 2)", "(Pow (Add a b) 2)"},
      // Automatic: kept when it has no more terms than its input.
      {1, "(Mul (Add a b) (Add a (Mul -1 b)))", "(Add (Pow a 2) (Mul -1 (Pow b 2)))"},
      {1, "(Pow (Add a b) 2)", "(Pow (Add a b) 2)"},
      {1, "(Mul (Add a b) (Add c d))", "(Add (Mul a c) (Mul a d) (Mul b c) (Mul b d))"},
      {1, "(Add (Pow (Add a b) 2) (Mul -1 (Pow a 2)))", "(Mul b (Add b (Mul 2 a)))"},
      {1, "(Mul (Add (Pow (Add a b) 2) c) (Add d g))", "(Mul (Add c (Pow (Add a b) 2)) (Add d g))"},
      // Always.
      {2, "(Pow (Add a b) 2)", "(Add (Pow a 2) (Pow b 2) (Mul 2 a b))"},
      {2, "(Pow (Add a b) 3)", "(Add (Pow a 3) (Pow b 3) (Mul 3 a (Pow b 2)) (Mul 3 b (Pow a 2)))"},
      {2, "(Mul (Pow (Add a b) (Div 1 2)) c)", "(Mul c (Pow (Add a b) (Div 1 2)))"},
      {2, "(Div (Pow (Add a b) 2) c)", "(Div (Add (Pow a 2) (Pow b 2) (Mul 2 a b)) c)"},
      {2, "(Add a (Mul b c))", "(Add a (Mul b c))"},
  };
  for (const Case& c : cases) EXPECT_EQ(Simplified(c.in, c.policy), c.out) << c.in;
}

TEST_F(Expand, TermCountIsBoundedBeforeBuilding) {
  const Expr r = S("(Pow (Add a b) 14)", 2);
  ASSERT_EQ(r.Type, ExprType::Add);
  EXPECT_EQ(r.Size, 15);
  EXPECT_TRUE(SameValue(m, X("(Pow (Add a b) 14)"), r));

  const std::int32_t before = m.Length();
  EXPECT_EQ(FailureCode("(Pow (Add a b) 15)", 2), 1);          // 32768 terms
  EXPECT_LT(m.Length() - before, 100);                         // nothing was built
  EXPECT_EQ(FailureCode("(Pow (Add a b c) 10)", 2), 1);        // 59049
  EXPECT_EQ(FailureCode("(Pow (Add a b) 2147483647)", 2), 1);  // the count overflows
  // Automatic expansion leaves them alone.
  EXPECT_EQ(Show(S("(Pow (Add a b) 15)", 1)), "(Pow (Add a b) 15)");
  EXPECT_EQ(Show(S("(Pow (Add a b c) 10)", 1)), "(Pow (Add a b c) 10)");
}

TEST_F(Expand, AnExpansionLeftUndoneIsNotBuilt) {
  // (1 + x ln y + x^2 sin y + ...)(1 + y cos x + ...): 36 products, none alike.
  MemoryContext& run = Run(1);
  const Expr a = S("(Add 1 (Mul x (Log e y)) (Mul (Pow x 2) (Sin y)) (Mul 3 (Pow x 3)) (Cos x) (Sin x))");
  const Expr b = S("(Add 1 (Mul y (Cos x)) (Mul (Pow y 2) (Log e x)) (Mul 5 (Pow y 3)) (Sin y) (Cos y))");
  const std::int32_t before = m.Length();
  const Expr product = Simplify(run, run.Mul({a, b}));
  ASSERT_EQ(product.Type, ExprType::Mul);
  EXPECT_EQ(product.Size, 2);
  // The products alone would take hundreds of cells (the audit modes build
  // them beside the shortcut, or simplify the result again).
  if (!auditingShortcuts() && !auditingFixedPoint()) {
    EXPECT_LT(m.Length() - before, 40);
  }
}

TEST_F(Expand, PredictedCountsOfTermLists) {
  MemoryContext& run = Run(1);
  auto terms = [&](std::string_view text) { return ExprItems(m.List(X(text))); };
  // (a+b)(a-b), -a^2, b^2: six input terms.
  const Expansion e = expand(
      run, terms("(Add (Mul (Add a b) (Add a (Mul -1 b))) (Mul -1 (Pow a 2)) (Pow b 2))"), false);
  ASSERT_TRUE(e.Ok);
  EXPECT_EQ(e.InputCount, 6);
  EXPECT_EQ(e.Products.size(), 6u);
  EXPECT_FALSE(expand(run, terms("(Add a (Mul b c) (Pow d 2))"), false).Ok);
  // A sum factor's own sum factors are multiplied out first.
  const Expansion nested =
      expand(run, ExprItems::One(X("(Mul (Add (Pow (Add a b) 2) c) (Add d g))")), false);
  ASSERT_TRUE(nested.Ok);
  EXPECT_EQ(nested.InputCount, 7);
  EXPECT_EQ(nested.Products.size(), 10u);
}

TEST_F(Expand, TermsThatCancelGiveOneTerm) {
  // A sum of simplified terms, expanded once.
  const Expr sum = X("(Add (Mul (Add a b) (Add a (Mul -1 b))) (Mul -1 (Pow a 2)) (Pow b 2))");
  EXPECT_EQ(Show(expand(Run(1), sum)), "0");
}

TEST_F(Expand, NeverPolicyDistributesTheOnlySumFactor) {
  EXPECT_EQ(Show(expand(Run(0), S("(Mul 2 (Add a b))", 0))), "(Add (Mul 2 a) (Mul 2 b))");
  EXPECT_EQ(Show(expand(Run(0), S("(Mul (Add a b) (Add c d))", 0))), "(Mul (Add a b) (Add c d))");
}

TEST_F(Expand, AdditiveTermsOfQuotients) {
  MemoryContext& run = Run(1);
  auto show = [&](const std::vector<Expr>& list) {
    std::string out;
    for (const Expr x : list) out += (out.empty() ? "" : " ") + Show(x);
    return out;
  };
  EXPECT_EQ(show(dispatchDenominator(run, X("(Div (Add a b) c)"))), "(Div a c) (Div b c)");
  EXPECT_EQ(show(dispatchDenominator(run, X("(Div a (Add b c))"))), "(Div a (Add b c))");
  EXPECT_EQ(show(dispatchDenominator(run, X("5"))), "5");
  EXPECT_EQ(show(dispatchDenominator(run, X("(Mul a (Add b c))"))), "(Mul a b) (Mul a c)");
  EXPECT_EQ(show(distributeL(run, X("(Mul a (Add b c) (Add d e))"))),
            "(Mul a (Add b c) (Add d e))");
  EXPECT_EQ(show(distributeL(run, X("(Add a b)"))), "a b");
}

TEST_F(Expand, VectorProductTermsByPolicy) {
  const Expr uv = X("(MatAdd u v)"), wz = X("(MatAdd w z)"), w = X("w"), u = X("u");
  for (const int policy : {0, 1, 2}) {
    MemoryContext& run = Run(policy);
    EXPECT_TRUE(vectorTermsForExpandDistribute(run, uv, w).Ok) << policy;
    EXPECT_EQ(vectorTermsForExpandDistribute(run, uv, wz).Ok, policy == 2) << policy;
    EXPECT_FALSE(vectorTermsForExpandDistribute(run, u, w).Ok) << policy;
  }
  const VectorTerms t = vectorTermsForExpandDistribute(Run(1), uv, w);
  EXPECT_EQ(t.A.size(), 2);
  EXPECT_EQ(t.B.size(), 1);
  EXPECT_TRUE(vectorTermsForExpandDistribute(Run(1), u, w).A.empty());
}

// A sum of two or three products of one to three factors each (and 1, so
// that a product of one factor is still a product).
template <class Factor>
std::string RandomSumOfProducts(Lcg& r, Factor&& factor) {
  std::string sum = "(Add";
  for (int t = r.Between(2, 3); t > 0; --t) {
    std::string product = "(Mul";
    for (int f = r.Between(1, 3); f > 0; --f) product += " " + factor();
    sum += " " + product + " 1)";
  }
  return sum + ")";
}

// A random polynomial text: sums of products of integers, symbols, their
// powers and powers of smaller such sums.
std::string RandomPolynomial(Lcg& r, int depth) {
  static const char* const kAtoms[] = {"a", "b", "c", "pi", "e", "p", "n"};
  auto factor = [&] {
    const int kind = r.Below(depth > 0 ? 6 : 4);
    const std::string atom = kAtoms[r.Below(7)];
    switch (kind) {
      case 0:
        return std::to_string(r.Between(-3, 4) * (r.Below(9) == 0 ? 30000 : 1));
      case 1:
      case 2:
        return atom;
      case 3:
        return "(Pow " + atom + " " + std::to_string(r.Between(2, 4)) + ")";
      case 4:
        return RandomPolynomial(r, depth - 1);
      default:
        return "(Pow " + RandomPolynomial(r, depth - 1) + " " + std::to_string(r.Between(2, 5)) +
               ")";
    }
  };
  return RandomSumOfProducts(r, factor);
}

TEST_F(Expand, CollectedPolynomialsAreThePlainDistribution) {
  // Simplified without expansion, then collected from the plan as
  // polynomials, and by simplifying the sum of the plan's built products.
  MemoryContext& run = Run(2);
  Lcg r(25);
  int planned = 0, collected = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string text = RandomPolynomial(r, 2);
    Expr x;
    try {
      x = S(text, i % 2);
    } catch (const Error&) {
      continue;
    }
    const ExprItems terms = x.Type == ExprType::Add ? ExprItems(m.List(x)) : ExprItems::One(x);
    std::optional<ExpansionPlan> plan;
    try {
      plan = planExpansion(run, terms, true);
    } catch (const Error&) {
      continue;
    }
    if (!plan || plan->Total > 2000) continue;
    ++planned;
    const BothWays both = Collect(run, *plan);
    if (both.Fast == "none") continue;
    ++collected;
    ASSERT_EQ(both.Plain, both.Fast) << text;
    EXPECT_TRUE(both.Identical) << text << " -> " << both.Plain;
  }
  // Most of them are collected.
  EXPECT_GT(planned, 150) << collected;
  EXPECT_GT(collected, planned / 2) << planned;
}

// Like terms whose coefficients add up past 32 bits on the way, in a
// product of binomials from (x+1)...(x+10) on (n! times 2^n), are collected
// as polynomials too, to the same answer; a collected coefficient that
// leaves 32 bits is left to the slower way, which fails with error 2. (The
// two ways mark the power x^(n-1) inside its term differently as
// simplified, as they did below n = 10, both rightly.)
TEST_F(Expand, CollectedWhereCoefficientsAddUpPast32Bits) {
  MemoryContext& run = Run(2);
  for (const int n : {10, 12}) {
    std::string text = "(Mul";
    for (int k = 1; k <= n; ++k) text += " (Add x " + std::to_string(k) + ")";
    text += ")";
    const Expr x = S(text, 0);
    const std::optional<ExpansionPlan> plan = planExpansion(run, ExprItems::One(x), true);
    ASSERT_TRUE(plan) << text;
    const BothWays both = Collect(run, *plan);
    EXPECT_NE(both.Fast, "none") << text;
    EXPECT_EQ(both.Plain, both.Fast) << text;
  }
  // 46340^2 fits, twice that does not: the term in x y.
  const char* overflowing = "(Pow (Add (Mul 46340 x) (Mul 46340 y)) 2)";
  const Expr x = S(overflowing, 0);
  const std::optional<ExpansionPlan> plan = planExpansion(run, ExprItems::One(x), true);
  ASSERT_TRUE(plan);
  EXPECT_EQ(Collect(run, *plan).Fast, "none");
  EXPECT_EQ(FailureCode(overflowing, 2), 2);
}

// A random sum of products over the factors the term count reads (symbols,
// sines and cosines, logarithms, powers of e and roots), their powers, sums
// of such products and their squares.
std::string RandomTrigProduct(Lcg& r, int depth) {
  static const char* const kAtoms[] = {"a",       "b",       "(Sin a)",          "(Cos a)",
                                       "(Sin b)", "(Cos b)", "(Log e (Add 1 a))", "(Pow e a)",
                                       "(Pow a (Div 1 2))"};
  auto factor = [&] {
    const std::string atom = kAtoms[r.Below(static_cast<int>(std::size(kAtoms)))];
    switch (r.Below(depth > 0 ? 12 : 7)) {
      case 0:
        return std::to_string(r.Between(1, 3) * (r.Below(2) ? 1 : -1) *
                              (r.Below(12) == 0 ? 40000 : 1));
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        return atom;
      case 6:
        return "(Pow " + atom + " " + std::to_string(r.Between(2, 3)) + ")";
      case 7:
      case 8:
      case 9:
      case 10:
        return RandomTrigProduct(r, depth - 1);
      default:
        return "(Pow " + RandomTrigProduct(r, 0) + " 2)";
    }
  };
  return RandomSumOfProducts(r, factor);
}

TEST_F(Expand, TermCountsAreThoseOfTheSimplifiedExpansion) {
  // Sums and products of sums, simplified without expansion, then counted
  // from the plan and by simplifying the sum of its built products: the
  // count is exact wherever it is given, and never hides a failure.
  Lcg r(88);
  int planned = 0, counted = 0, undone = 0;
  for (int i = 0; i < 1200; ++i) {
    Options o;
    o.ExpandPolicy = 1;
    o.PreferSineSquared = i % 3 == 0;
    MemoryContext& run = RunWith(o);
    Options never = o;
    never.ExpandPolicy = 0;
    MemoryContext& unexpanded = RunWith(never);
    std::string text = RandomTrigProduct(r, 2);
    if (i % 2 == 0) text = "(Mul " + RandomTrigProduct(r, 1) + " " + text + ")";
    Expr x;
    std::optional<ExpansionPlan> plan;
    try {
      x = Simplify(unexpanded, X(text));
      plan = planExpansion(run, x.Type == ExprType::Add ? ExprItems(m.List(x)) : ExprItems::One(x),
                           false);
    } catch (const Error&) {
      continue;
    }
    if (!plan || plan->Total > 120) continue;
    ++planned;
    const std::optional<std::int64_t> k = expansionTermCount(run, *plan);
    if (!k) continue;
    ++counted;
    Expr y;
    try {
      const auto [sum, ok] = m.AddL(expansionProducts(run, *plan));
      ASSERT_TRUE(ok);
      y = simplify1(run, sum);
    } catch (const Error& error) {
      FAIL() << text << ": counted " << *k << " where it fails with " << error.what();
    }
    const std::int64_t real = y.Type == ExprType::Add ? y.Size : 1;
    EXPECT_EQ(*k, real) << text << " -> " << Show(y);
    if (*k > plan->InputCount) ++undone;
  }
  // A fifth or more are counted, and a quarter of those are left undone.
  EXPECT_GT(planned, 600) << counted;
  EXPECT_GT(counted, planned / 5) << planned;
  EXPECT_GT(undone, counted / 4) << counted;
}

}  // namespace
}  // namespace ng::testing
