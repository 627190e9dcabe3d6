// Real limits: the entries and their alignment with the variable's sign, the
// rules by node kind, the record algebra, the two-sided fallback and the
// complex split of a body.

#include <string>

#include "limit_fixture.h"
#include "ng/symbols/builtin_symbols.h"
#include "support/expect_panic.h"

namespace ng::testing {
namespace {

class Limits : public LimitTest {
 protected:
  // The record of limitEps on the text, ε written #-51 (above), #-52
  // (below) or #-50 (both sides) as d says.
  std::optional<limit> Eps(std::string_view text, int d, bool repeat = false) {
    return limitEps(run(), X(text), realEpsilon(d), d, repeat);
  }
  limit Record(limitKind kind, int sign, std::string_view val = "2") {
    return limit{kind, sign, X(val), X("w")};
  }
};

struct LimitCase {
  const char* variable;
  const char* point;
  int d;
  const char* body;
  const char* outcome;
};

TEST_F(Limits, RulesByKind) {
  const LimitCase cases[] = {
      {"x", "0", 1, "x", "0"},
      {"x", "0", -1, "(Mul 3 x)", "0"},
      {"x", "0", 0, "(Div (Sin x) x)", "1"},
      {"x", "0", 1, "(Pow x x)", "1"},
      {"x", "inf", 1, "(Atan x)", "(Div pi 2)"},
      {"x", "inf", -1, "(Atan x)", "(Mul -1 (Div pi 2))"},
      {"x", "inf", 0, "(Atan x)", "bounded"},
      {"x", "0", 0, "(Cos (Div 1 x))", "bounded"},
      {"x", "inf", 1, "(Sin x)", "bounded"},
      {"x", "inf", 1, "(Ai x)", "0"},
      {"x", "inf", 1, "(Bi x)", "+inf"},
      {"x", "inf", -1, "(Bi x)", "0"},
      {"x", "inf", 0, "(Bi x)", "none"},
      {"x", "inf", -1, "(AiDiff x)", "none"},
      {"x", "inf", -1, "(BiDiff x)", "none"},
      {"x", "inf", 1, "(AiDiff x)", "0"},
      {"x", "0", 1, "(Ai x)", "(Ai 0)"},
      {"x", "0", -1, "(BiDiff x)", "(BiDiff 0)"},
      {"x", "0", 1, "(Add x (Sin x))", "0"},
      {"x", "inf", 1, "(Asin x)", "none"},
      {"x", "0", 0, "(Acos (Sin (Div 1 x)))", "bounded"},
      {"x", "0", 0, "(Add 1 (SymN f x))", "none"},
      {"x", "0", 0, "(Log 2 (Add 1 x))", "0"},
      {"x", "0", 1, "(Log 2 x)", "-inf"},
      {"x", "1", 0, "(Log x 2)", "inf"},
      {"x", "inf", 1, "(Log (Log e x) 2)", "0"},
      {"x", "0", 1, "(Mul (Sin (Div 1 x)) (Div 1 x))", "none"},
      {"x", "inf", 1, "(Mul (Sin x) (Cos x))", "bounded"},
      {"x", "inf", 1, "(Add (Sin x) x)", "+inf"},
      {"x", "2", 0, "(Pow 3 x)", "9"},
      {"y", "0", 0, "x", "x"},
  };
  for (const LimitCase& c : cases) {
    EXPECT_TRUE(Has(c.variable, c.point, c.d, c.body, c.outcome))
        << c.variable << " -> " << c.point << " (" << c.d << ")";
  }
}

TEST_F(Limits, ZeroFromAboveKeepsItsSide) {
  const limitResult r = Limit("x", "0", 1, "x");
  ASSERT_TRUE(r.Limit);
  EXPECT_EQ(r.Limit->kind, limitKind::Zero);
  EXPECT_EQ(r.Limit->sign, 1);
  EXPECT_EQ(Show(r.Limit->src), "#-51");
  const std::optional<limit> below = Eps("(Mul 3 #-52)", -1);
  EXPECT_EQ(below->kind, limitKind::Zero);
  EXPECT_EQ(below->sign, -1);
  EXPECT_EQ(Eps("(Pow #-52 3)", -1)->sign, -1);
  EXPECT_EQ(Eps("(Pow #-52 2)", -1)->sign, 1);
  EXPECT_EQ(Eps("(Pow #-50 3)", 0)->sign, 0);
}

TEST_F(Limits, VariableOfKnownSign) {
  // p is positive: at 0 and at infinity the limit is taken from above, and
  // the other side contradicts it.
  EXPECT_TRUE(Has("p", "0", 0, "(Div 1 p)", "+inf"));
  EXPECT_TRUE(Has("p", "0", -1, "(Div 1 p)", "error 15"));
  EXPECT_TRUE(Has("p", "inf", 0, "(Div p (Add p 1))", "1"));
  EXPECT_TRUE(Has("p", "inf", -1, "p", "error 15"));
  EXPECT_TRUE(Has("q", "inf", 0, "q", "-inf"));
  // Away from 0 the side stays as asked.
  EXPECT_TRUE(Has("p", "1", -1, "(Div 1 (Add p -1))", "-inf"));
  try {
    Limit("p", "0", -1, "p");
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::LimitDirectionContradicts);
    ASSERT_EQ(e.Expr.size(), 1u);
    EXPECT_EQ(Show(e.Expr[0]), "p");
  }
}

TEST_F(Limits, DiscreteVariableEndsTheEvaluation) {
  try {
    Limit("n", "inf", 1, "(Div 1 n)");
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "discrete limit variable");
    EXPECT_EQ(e.Type, ErrorType::LimitNotFound);
    EXPECT_EQ(Show(e.Expr.at(0)), "n");
  }
  EXPECT_THROW(Limit("n", "0", 0, "n"), DiscreteLimitVariable);
}

TEST_F(Limits, ComplexBodies) {
  // z is complex: its limit splits into parts only through the real
  // variable x.
  EXPECT_TRUE(Has("x", "0", 0, "(Add (Div (Sin x) x) (Mul i (Pow e x)))", "(Add 1 i)"));
  EXPECT_TRUE(Has("x", "0", 0, "(Mul i (Div (Sin x) x))", "i"));
  EXPECT_TRUE(Has("x", "0", 0, "(Add x (Mul i x))", "0"));
  EXPECT_TRUE(Has("x", "0", 1, "(Add 1 (Mul i (Div 1 x)))", "inf"));
  EXPECT_TRUE(Has("x", "inf", 1, "(Add 1 (Mul i (Sin x)))", "bounded"));
  EXPECT_TRUE(Has("x", "0", 0, "(Add 2 (Mul i (Log e (Abs x))))", "inf"));
  EXPECT_TRUE(Has("x", "0", 0, "(Add 2 (Mul i (SymN f x)))", "none"));
}

TEST_F(Limits, BothSidesAgreeThoughTheWholeDoesNot) {
  // atan(1/x)^2: ±π/2 squared from either side, though atan(1/x) itself
  // only stays bounded.
  EXPECT_TRUE(Has("x", "0", 0, "(Pow (Atan (Div 1 x)) 2)", "(Div (Pow pi 2) 4)"));
  EXPECT_TRUE(Has("x", "0", 0, "(Atan (Div 1 x))", "bounded"));
}

TEST_F(Limits, PowerOfAVanishingBase) {
  // A base tending to 0 under an exponent tending to a negative constant
  // (q < 0): infinite, not zero; its sign by the base's side or the
  // exponent's parity, as for a vanishing power.
  EXPECT_TRUE(Has("x", "0", 1, "(Pow (Sin x) (Add q x))", "+inf"));
  EXPECT_TRUE(Has("x", "0", -1, "(Pow (Sin x) (Add q x))", "inf"));
  EXPECT_TRUE(Has("x", "0", 0, "(Pow (Pow x 2) (Add q x))", "+inf"));
  EXPECT_TRUE(Has("x", "0", 1, "(Pow (Sin x) (Add p x))", "0"));
  EXPECT_TRUE(Has("x", "0", 1, "(Pow (Sin x) (Add b x))", "none"));
  // x^(x-1) -> 0^-1, which the simplifier writes x^x / x.
  EXPECT_TRUE(Has("x", "0", 1, "(Pow x (Add x -1))", "+inf"));
  EXPECT_TRUE(Has("x", "0", 1, "(Pow x (Add x 1))", "0"));
  EXPECT_TRUE(Has("x", "0", 0, "(Pow (Pow x 2) (Add x -1))", "+inf"));
  // An exponent of unknown sign: nothing can be said.
  EXPECT_TRUE(Has("x", "0", 1, "(Pow x (Add x b))", "none"));
  const std::optional<limit> r = Eps("(Pow #-51 (Add #-51 -1))", 1);
  EXPECT_EQ(r->kind, limitKind::Infinite);
  EXPECT_EQ(r->sign, 1);
}

TEST_F(Limits, ExponentialAndLogarithmOfRecords) {
  const auto exp = [&](limitKind k, int s) { return limitExp(run(), Record(k, s)); };
  EXPECT_EQ(exp(limitKind::Infinite, -1)->kind, limitKind::Zero);
  EXPECT_EQ(exp(limitKind::Infinite, -1)->sign, 1);
  EXPECT_EQ(exp(limitKind::Infinite, 1)->kind, limitKind::Infinite);
  EXPECT_FALSE(exp(limitKind::Infinite, 0));
  EXPECT_EQ(exp(limitKind::Bounded, 0)->sign, 1);
  EXPECT_EQ(Show(exp(limitKind::Zero, 0)->val), "1");
  EXPECT_EQ(Show(exp(limitKind::Zero, 0)->src), "(Pow e w)");
  const auto log = [&](limitKind k, int s) { return limitLogE(run(), Record(k, s)); };
  EXPECT_EQ(log(limitKind::Zero, 1)->kind, limitKind::Infinite);
  EXPECT_EQ(log(limitKind::Zero, 1)->sign, -1);
  EXPECT_EQ(log(limitKind::Zero, 0)->sign, -1);
  EXPECT_FALSE(log(limitKind::Zero, -1));
  EXPECT_FALSE(log(limitKind::Infinite, -1));
  EXPECT_FALSE(log(limitKind::Bounded, 1));
  EXPECT_EQ(log(limitKind::Infinite, 0)->sign, 1);
  EXPECT_EQ(Show(log(limitKind::Finite, 1)->src), "(Log e w)");
  EXPECT_FALSE(limitExp(run(), std::nullopt));
  EXPECT_FALSE(limitLogE(run(), std::nullopt));
}

TEST_F(Limits, RecordAlgebra) {
  using K = limitKind;
  const std::int32_t eps = kSymAuxPositive;
  const auto mul = [&](limit p, limit q) { return limitMul(run(), p, q, eps, 1, false); };
  const auto add = [&](limit p, limit q) { return limitAdd(run(), p, q, eps, 1, false); };
  const auto div = [&](limit p, limit q) { return limitDiv(run(), p, q, eps, 1, false); };
  EXPECT_EQ(mul(Record(K::Zero, -1), Record(K::Zero, -1))->sign, 1);
  EXPECT_EQ(mul(Record(K::Finite, -1, "-2"), Record(K::Infinite, 1))->sign, -1);
  EXPECT_FALSE(mul(Record(K::Bounded, 0), Record(K::Infinite, 1)));
  EXPECT_EQ(mul(Record(K::Bounded, 0), Record(K::Zero, 1))->kind, K::Zero);
  EXPECT_EQ(mul(Record(K::Finite, 1, "2"), Record(K::Bounded, 1))->kind, K::Bounded);
  EXPECT_EQ(Show(mul(Record(K::Finite, 1, "2"), Record(K::Finite, 1, "3"))->val), "6");
  // Two zeros of one side add to a zero of that side.
  EXPECT_EQ(add(Record(K::Zero, 1), Record(K::Zero, 1))->sign, 1);
  EXPECT_EQ(add(Record(K::Infinite, 1), Record(K::Finite, 1, "2"))->kind, K::Infinite);
  EXPECT_EQ(Show(add(Record(K::Zero, 1), Record(K::Finite, 1, "2"))->val), "2");
  EXPECT_EQ(add(Record(K::Bounded, 1), Record(K::Bounded, -1))->sign, 0);
  EXPECT_EQ(add(Record(K::Infinite, -1), Record(K::Infinite, -1))->sign, -1);
  EXPECT_EQ(div(Record(K::Finite, 1, "2"), Record(K::Zero, -1))->sign, -1);
  EXPECT_EQ(div(Record(K::Finite, 1, "2"), Record(K::Zero, 0))->sign, 0);
  EXPECT_FALSE(div(Record(K::Bounded, 1), Record(K::Zero, 1)));
  EXPECT_FALSE(div(Record(K::Finite, 1, "2"), Record(K::Bounded, 1)));
  EXPECT_FALSE(div(Record(K::Bounded, 1), Record(K::Bounded, 1)));
  EXPECT_EQ(div(Record(K::Bounded, 1), Record(K::Infinite, -1))->sign, -1);
  EXPECT_EQ(div(Record(K::Infinite, 1), Record(K::Finite, -1, "-3"))->sign, -1);
  EXPECT_EQ(Show(div(Record(K::Zero, 1), Record(K::Finite, 1, "2"))->src), "(Div w w)");
  // A missing operand is passed on.
  EXPECT_FALSE(limitAdd(run(), std::nullopt, Record(K::Zero, 1), eps, 1, false));
  EXPECT_FALSE(limitDiv(run(), Record(K::Zero, 1), std::nullopt, eps, 1, false));
  EXPECT_FALSE(limitMul(run(), std::nullopt, std::nullopt, eps, 1, false));
}

TEST_F(Limits, MissingPartOfAQuotient) {
  // A numerator or a denominator without a limit leaves the quotient
  // without one; so does ln of a zero from below in a change of base.
  EXPECT_TRUE(Has("x", "0", 0, "(Div (SymN f x) (Add x 2))", "none"));
  EXPECT_TRUE(Has("x", "0", 0, "(Div (Add x 2) (SymN f x))", "none"));
  EXPECT_FALSE(limitDiv(run(), limitLogE(run(), Record(limitKind::Zero, -1)),
                        limitLogE(run(), Record(limitKind::Finite, 1)), kSymAuxNegative, -1,
                        false));
}

// An oscillation decides only what its bounds show: a denominator or a
// base clear of 0 (its value beyond the sines' and cosines' bounds), the
// side of a sum that stays clear of 0. Where they touch or cross 0, or two
// oscillations meet, nothing is found, not a divergence.
TEST_F(Limits, OscillationsDecideOnlyWhatTheyShow) {
  const LimitCase cases[] = {
      {"x", "0", 0,
       "(Div x (Add 1 (Mul (Div 1 2) (Sin (Div 1 x))) (Mul (Div 1 3) (Cos (Div 1 x)))))", "0"},
      {"x", "0", 1, "(Div 1 (Mul x (Add 3 (Mul -1 (Sin (Div 1 x))))))", "+inf"},
      {"x", "0", 1, "(Div (Pow x -1) (Add -3 (Mul 2 (Cos (Div 1 x)))))", "-inf"},
      {"x", "0", 0, "(Log e (Add 2 (Sin (Div 1 x))))", "bounded"},
      {"x", "inf", 1, "(Pow (Add 2 (Sin x)) (Div 1 (Pow x 2)))", "1"},
      {"x", "0", 0, "(Div x (Add 1 (Sin (Div 1 x))))", "none"},
      {"x", "0", 0, "(Div x (Add 2 (Sin (Div 1 x)) (Cos (Div 1 x))))", "none"},
      {"x", "0", 0, "(Div (Sin (Div 1 x)) (Add 2 (Sin (Div 1 x))))", "none"},
      {"x", "inf", 1, "(Pow (Add (Div 1 2) (Cos x)) (Div 1 x))", "none"},
      // 1 - e^(sin(1/x)) crosses 0 although e^(sin(1/x)) is positive: the
      // product by x has no side, its reciprocal no sign.
      {"x", "0", 1, "(Div 1 (Mul x (Add 1 (Mul -1 (Pow e (Sin (Div 1 x)))))))", "inf"},
  };
  for (const LimitCase& c : cases) {
    EXPECT_TRUE(Has(c.variable, c.point, c.d, c.body, c.outcome)) << c.point << " " << c.d;
  }
}

TEST_F(Limits, FiniteValues) {
  const limit zero = limitFinite(run(), X("(Add c (Mul -1 c))"), X("w"));
  EXPECT_EQ(zero.kind, limitKind::Zero);
  EXPECT_EQ(zero.sign, 0);
  const limit two = limitFinite(run(), X("(Add 1 1)"), X("w"));
  EXPECT_EQ(two.kind, limitKind::Finite);
  EXPECT_EQ(two.sign, 1);
  EXPECT_EQ(Show(two.val), "2");
  EXPECT_EQ(limitFinite(run(), X("c"), X("w")).sign, 0);
}

TEST_F(Limits, BadDirectionIsAProgrammingError) {
  EXPECT_PANIC(limitEps2(run(), X("x"), X("0"), kSymAuxReal, 2), "invalid argument");
}

class LimitsWithPresets : public LimitTest {
 protected:
  LimitsWithPresets() : LimitTest("(Depends u x)") {}
};

TEST_F(LimitsWithPresets, SubstitutionThatIsNotExactKeepsTheLimit) {
  EXPECT_TRUE(Has("x", "0", 0, "(Add u x)", "kept"));
}

}  // namespace
}  // namespace ng::testing
