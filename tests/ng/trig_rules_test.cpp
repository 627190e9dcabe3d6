// The trigonometric rules through Simplify: results in the S-expression form,
// checked against their inputs at random points (truth_eval.h) where the
// test evaluator knows every kind, and the special values against mpmath.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "decimal_value.h"
#include "ng/simplify/simplify.h"
#include "simplify_fixture.h"
#include "special_angle_values.h"

namespace ng::testing {
namespace {

class TrigRulesTest : public SimplifyTest {
 protected:
  // Simplified under options of its own: the run is made once per test.
  Expr WithE(const Options& o, std::string_view text) {
    if (!custom_) custom_ = std::make_unique<MemoryContext>(m, symbols, tmp, o);
    return Simplify(*custom_, X(text));
  }
  std::string With(const Options& o, std::string_view text) { return Show(WithE(o, text)); }
  // k pi / n as a raw quotient (the rules see it simplified).
  Expr Angle(int k, int n) {
    const Expr pi = Expr::Symbol(kSymPi);
    return m.Div(m.Mul({Expr::Integer(k), pi}), Expr::Integer(n));
  }

 private:
  std::unique_ptr<MemoryContext> custom_;
};

TEST_F(TrigRulesTest, SineAndCosine) {
  const SimplifyCase cases[] = {
      // Parity.
      {"(Sin (Mul -1 x))", "(Mul -1 (Sin x))"},
      {"(Cos (Mul -1 x))", "(Cos x)"},
      {"(Sin (Mul -3 x))", "(Mul -1 (Sin (Mul 3 x)))"},
      // Special angles and whole multiples of pi.
      {"(Sin (Div pi 6))", "(Div 1 2)"},
      {"(Cos (Div pi 4))", "(Div (Pow 2 (Div 1 2)) 2)"},
      {"(Sin (Div (Mul -1 pi) 2))", "-1"},
      {"(Cos pi)", "-1"},
      {"(Sin (Mul 3 pi))", "0"},
      {"(Cos (Mul 3 pi))", "-1"},
      {"(Cos (Mul 4 pi))", "1"},
      // Periodicity: an even multiple of pi is dropped, and pi itself is a
      // special angle (sin(x + pi) = -sin x).
      {"(Sin (Add x (Mul 2 pi)))", "(Sin x)"},
      {"(Cos (Add x (Mul -4 pi)))", "(Cos x)"},
      {"(Sin (Add x pi))", "(Mul -1 (Sin x))"},
      {"(Cos (Add x pi))", "(Mul -1 (Cos x))"},
      // No rule applies.
      {"(Sin x)", "(Sin x)"},
      {"(Cos (Div pi 5))", "(Cos (Div pi 5))"},
      {"(Sin (Add x y))", "(Sin (Add x y))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

TEST_F(TrigRulesTest, AdditionTheoremForASpecialTerm) {
  // The rest keeps the sum's denominator for now (6 x / 6), so only the
  // values are compared, and that no sine or cosine of the special angle is
  // left.
  for (const char* in :
       {"(Sin (Add x (Div pi 6)))", "(Cos (Add x (Div pi 3)))", "(Sin (Add x (Div pi 2)))",
        "(Cos (Add x (Mul -1 (Div pi 4))))", "(Sin (Add x y (Div (Mul 7 pi) 12)))"}) {
    const std::string out = Simplified(in);
    EXPECT_EQ(out.find("pi"), std::string::npos) << in << " -> " << out;
  }
  // Shifts by multiples of pi/2 become signs and swaps, and like terms
  // collect: sin(a + pi) + sin a = 0, cos(a + pi/2) = -sin a.
  std::string sum = "(Add";
  for (int j = 0; j < 24; ++j) {
    sum += std::string(j % 3 != 0 ? " (Sin" : " (Cos") + " (Add a" + std::to_string(j % 5) +
           " (Div (Mul " + std::to_string(3 * j % 8) + " pi) 2)))";
  }
  sum += ")";
  const std::string out = Simplified(sum);
  EXPECT_EQ(out.find("pi"), std::string::npos) << out;
}

TEST_F(TrigRulesTest, Tangent) {
  const SimplifyCase cases[] = {
      {"(Tan x)", "(Div (Sin x) (Cos x))"},
      {"(Tan (Mul 5 pi))", "0"},
      {"(Tan (Add x pi))", "(Div (Sin x) (Cos x))"},
      {"(Tan (Add x (Mul -3 pi)))", "(Div (Sin x) (Cos x))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
  // sin over cos of a special angle, a quotient of quotients for now.
  EXPECT_TRUE(SameValue(m, S("(Tan (Div pi 4))"), X("1")));
  EXPECT_TRUE(SameValue(m, S("(Tan (Div pi 3))"), X("(Pow 3 (Div 1 2))")));
  EXPECT_EQ(FailureCode("(Tan (Div pi 2))"), static_cast<int>(ErrorType::TangentUndefined));
  EXPECT_EQ(FailureCode("(Tan (Div (Mul -3 pi) 2))"),
            static_cast<int>(ErrorType::TangentUndefined));
  EXPECT_EQ(FailureCode("(Tan (Div (Mul 2 pi) 3))"), -1);
  try {
    S("(Tan (Add (Div pi 2) (Mul 2 pi)))");
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    ASSERT_EQ(e.Expr.size(), 1u);
    EXPECT_EQ(Show(e.Expr[0]), "(Tan (Div (Mul 5 pi) 2))");
  }
}

TEST_F(TrigRulesTest, IndependentTangent) {
  Options o;
  o.IndependentTangent = true;
  EXPECT_EQ(With(o, "(Tan x)"), "(Tan x)");
  EXPECT_EQ(With(o, "(Tan (Mul -1 x))"), "(Mul -1 (Tan x))");
  EXPECT_EQ(With(o, "(Tan (Add x pi))"), "(Tan x)");
  // tan(pi/2 - x) = cos x / sin x = 1 / tan x (x as 2 x / 2 for now).
  const Expr cot = WithE(o, "(Tan (Add (Div pi 2) (Mul -1 x)))");
  EXPECT_EQ(Show(cot).rfind("(Div 1 (Tan ", 0), 0u) << Show(cot);
  EXPECT_TRUE(SameValue(m, cot, X("(Div (Cos x) (Sin x))")));
}

TEST_F(TrigRulesTest, CompositionsWithInverseFunctions) {
  const SimplifyCase cases[] = {
      {"(Sin (Asin z))", "z"},
      {"(Cos (Acos z))", "z"},
      {"(Cos (Asin z))", "(Pow (Add 1 (Mul -1 (Pow z 2))) (Div 1 2))"},
      {"(Sin (Acos z))", "(Pow (Add 1 (Mul -1 (Pow z 2))) (Div 1 2))"},
      {"(Sin (Atan z))", "(Div z (Pow (Add 1 (Pow z 2)) (Div 1 2)))"},
      {"(Cos (Atan z))", "(Div 1 (Pow (Add 1 (Pow z 2)) (Div 1 2)))"},
      // Inverse functions cancel only when the run asks for it.
      {"(Asin (Sin z))", "(Asin (Sin z))"},
      {"(Acos (Cos z))", "(Acos (Cos z))"},
      {"(Atan (Tan z))", "(Atan (Div (Sin z) (Cos z)))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Show(S(c.in)), c.out) << c.in;
  Options o;
  o.CancelArcTrig = true;
  EXPECT_EQ(With(o, "(Asin (Sin z))"), "z");
  EXPECT_EQ(With(o, "(Acos (Cos z))"), "z");
  EXPECT_EQ(With(o, "(Atan (Tan z))"), "z");
  EXPECT_EQ(With(o, "(Atan (Div (Sin z) (Cos z)))"), "z");
}

TEST_F(TrigRulesTest, InverseFunctions) {
  const SimplifyCase cases[] = {
      {"(Asin (Mul -1 x))", "(Mul -1 (Asin x))"},
      {"(Atan (Mul -1 x))", "(Mul -1 (Atan x))"},
      // The inverse cosine has no parity rule.
      {"(Acos (Mul -1 x))", "(Acos (Mul -1 x))"},
      {"(Asin (Div 1 2))", "(Div pi 6)"},
      {"(Asin (Div -1 2))", "(Div (Mul -1 pi) 6)"},
      {"(Asin -1)", "(Div (Mul -1 pi) 2)"},
      {"(Acos (Div -1 2))", "(Div (Mul 2 pi) 3)"},
      {"(Acos -1)", "pi"},
      {"(Acos 0)", "(Div pi 2)"},
      {"(Atan 1)", "(Div pi 4)"},
      {"(Atan (Mul -1 (Pow 3 (Div 1 2))))", "(Div (Mul -1 pi) 3)"},
      {"(Atan (Add 2 (Mul -1 (Pow 3 (Div 1 2)))))", "(Div pi 12)"},
      {"(Asin (Div 1 3))", "(Asin (Div 1 3))"},
      {"(Acos 2)", "(Acos 2)"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Show(S(c.in)), c.out) << c.in;
}

// sin and cos of k pi / n, over two full turns either way: the exact values
// of the special angles, the others kept, all within 1e-32 of mpmath.
TEST_F(TrigRulesTest, SpecialValuesMatchMpmath) {
  for (const AngleValue& v : kAngleValues) {
    const bool special = 12 % (v.n / std::gcd(v.k, v.n)) == 0;
    const std::string angle = std::to_string(v.k) + " pi / " + std::to_string(v.n);
    const Expr s = Simplify(Run(1), m.Sin(Angle(v.k, v.n)));
    const Expr c = Simplify(Run(1), m.Cos(Angle(v.k, v.n)));
    EXPECT_EQ(special, s.Type != ExprType::Sin && c.Type != ExprType::Cos) << angle;
    EXPECT_TRUE(NearDecimal(DecimalValue(m, s), v.sin)) << "sin " << angle << ": " << Show(s);
    EXPECT_TRUE(NearDecimal(DecimalValue(m, c), v.cos)) << "cos " << angle << ": " << Show(c);
  }
}

// Multiples of pi by integer-valued symbols (exact checks only: the random
// points of the value check are not integers).
class TrigRulesIntegerTest : public EngineTest {
 protected:
  TrigRulesIntegerTest() : EngineTest(Declared("(Range k integer) (Range n integer+)")) {}
  std::string Simplified(std::string_view text) { return Show(Simplify(ctx, X(text))); }
};

TEST_F(TrigRulesIntegerTest, WholeMultiplesOfPi) {
  const SimplifyCase cases[] = {
      {"(Sin (Mul k pi))", "0"},
      {"(Sin (Mul 3 k n pi))", "0"},
      {"(Cos (Mul 2 k pi))", "1"},
      // An odd or unknown multiple stays.
      {"(Cos (Mul k pi))", "(Cos (Mul pi k))"},
      {"(Tan (Mul k pi))", "0"},
      {"(Sin (Add x (Mul 2 k pi)))", "(Sin x)"},
      {"(Cos (Add x (Mul -2 n pi)))", "(Cos x)"},
      {"(Sin (Add x (Mul k pi)))", "(Sin (Add x (Mul pi k)))"},
      {"(Tan (Add x (Mul k pi)))", "(Div (Sin x) (Cos x))"},
      // A multiple by a symbol that is not integer-valued is no whole turn.
      {"(Sin (Mul x pi))", "(Sin (Mul pi x))"},
  };
  for (const SimplifyCase& c : cases) EXPECT_EQ(Simplified(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace ng::testing
