// The rules of |z|, arg, Re, Im, conj, cexp and clog through Simplify. Every
// result is checked against its input at points that respect the symbols'
// ranges (x, y real, p positive, n integer, z, w complex), exactly where the
// test evaluator can, else numerically; results whose form still waits for
// the power and logarithm rules (sqrt 25, ln 1) are checked by value and by
// the absence of the function they came from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine_fixture.h"
#include "ng/simplify/simplify.h"
#include "truth_eval.h"

namespace ng::testing {
namespace {

class ComplexPartRulesTest : public EngineTest {
 protected:
  ComplexPartRulesTest()
      : EngineTest(Declared("(Range x real) (Range y real) (Range p real+) (Range n integer)")) {}

  Expr S(std::string_view text, const Options& o = {}) {
    std::unique_ptr<MemoryContext>& run = o.AlwaysMergePower ? merging_ : plain_;
    if (!run) run = std::make_unique<MemoryContext>(m, symbols, tmp, o);
    return Simplify(*run, X(text));
  }

  // Whether a and b agree at two points of the declared ranges.
  ::testing::AssertionResult SameAtPoints(Expr a, Expr b) {
    const Point points[] = {
        {{Code("x"), {Rational(-7, 4), 0}},
         {Code("y"), {Rational(2, 5), 0}},
         {Code("p"), {Rational(5, 3), 0}},
         {Code("n"), {3, 0}},
         {Code("z"), {Rational(2, 3), Rational(1, 5)}},
         {Code("w"), {Rational(-1, 2), Rational(3, 4)}}},
        {{Code("x"), {Rational(3, 2), 0}},
         {Code("y"), {Rational(-5, 3), 0}},
         {Code("p"), {Rational(1, 7), 0}},
         {Code("n"), {-2, 0}},
         {Code("z"), {Rational(-3, 4), Rational(-2, 3)}},
         {Code("w"), {Rational(5, 2), Rational(-1, 3)}}},
    };
    for (const Point& point : points) {
      const auto ea = EvalExact(m, a, point), eb = EvalExact(m, b, point);
      if (ea && eb) {
        if (!(*ea == *eb))
          return ::testing::AssertionFailure() << ea->Text() << " vs " << eb->Text();
        continue;
      }
      const auto va = ea ? std::optional(ea->Approx()) : EvalApprox(m, a, point);
      const auto vb = eb ? std::optional(eb->Approx()) : EvalApprox(m, b, point);
      if (!va || !vb) return ::testing::AssertionFailure() << "cannot evaluate";
      const long double scale = std::max({1.0L, std::abs(*va), std::abs(*vb)});
      if (std::abs(*va - *vb) > 1e-15L * scale) {
        return ::testing::AssertionFailure() << "(" << va->real() << ", " << va->imag() << ") vs ("
                                             << vb->real() << ", " << vb->imag() << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  struct Case {
    const char* in;
    // The simplified form, or null where only the value is checked.
    const char* out;
    // A kind that must be gone from the result (its S-expression head).
    const char* gone = nullptr;
  };
  void Check(const Case& c, const Options& o = {}) {
    const Expr in = X(c.in);
    const Expr out = S(c.in, o);
    const std::string shown = Show(out);
    if (c.out != nullptr) {
      EXPECT_EQ(shown, c.out) << c.in;
    }
    if (c.gone != nullptr) {
      EXPECT_EQ(shown.find(std::string("(") + c.gone + " "), std::string::npos)
          << c.in << " -> " << shown;
    }
    EXPECT_TRUE(SameAtPoints(in, out)) << c.in << " -> " << shown;
  }

  int FailureCode(std::string_view text) {
    try {
      S(text);
    } catch (const Error& e) {
      return static_cast<int>(e.Type);
    }
    return -1;
  }

 private:
  std::unique_ptr<MemoryContext> plain_, merging_;
};

TEST_F(ComplexPartRulesTest, AbsoluteValue) {
  const Case cases[] = {
      {"(Abs 0)", "0"},
      {"(Abs -5)", nullptr, "Abs"},
      {"(Abs (Add 3 (Mul 4 i)))", nullptr, "Abs"},
      {"(Abs (Add x (Mul i y)))", nullptr, "Abs"},
      {"(Abs (Div z w))", "(Div (Abs z) (Abs w))"},
      {"(Abs (Mul -3 z))", nullptr},
      {"(Abs (Pow w 3))", "(Pow (Abs w) 3)"},
      {"(Abs (Pow w x))", "(Pow (Abs w) x)"},
      {"(Abs (Cexp w))", "(Pow e (Real w))"},
      // Only a real exponent goes outside: |2^i| is 1, not |2|^i = 2^i.
      {"(Abs (Pow 2 i))", "(Abs (Pow 2 i))"},
      {"(Abs (Pow w z))", "(Abs (Pow w z))"},
  };
  for (const Case& c : cases) Check(c);
}

// The modulus and the conjugate of a power with a complex exponent are not
// those of its base: the rewrites the rules refuse would change the value.
TEST_F(ComplexPartRulesTest, PowersWithComplexExponentsKeepTheirValue) {
  EXPECT_TRUE(SameAtPoints(X("(Abs (Pow 2 i))"), X("1")));
  EXPECT_FALSE(SameAtPoints(X("(Abs (Pow 2 i))"), X("(Pow 2 i)")));
  EXPECT_TRUE(SameAtPoints(X("(Conj (Pow 2 i))"), X("(Pow 2 (Mul -1 i))")));
  EXPECT_FALSE(SameAtPoints(X("(Conj (Pow 2 i))"), X("(Pow 2 i)")));
  Options o;
  o.AlwaysMergePower = true;
  EXPECT_EQ(Show(S("(Abs (Pow 2 i))", o)), "(Abs (Pow 2 i))");
  EXPECT_EQ(Show(S("(Abs (Pow w (Add x (Mul i y))))", o)), "(Abs (Pow w (Add x (Mul i y))))");
  EXPECT_EQ(Show(S("(Conj (Pow w (Mul i y)))")), "(Conj (Pow w (Mul i y)))");
}

TEST_F(ComplexPartRulesTest, AbsoluteValueWhenPowersMerge) {
  Options o;
  o.AlwaysMergePower = true;
  const Case cases[] = {
      {"(Abs (Add 3 (Mul 4 i)))", "(Abs (Add 3 (Mul 4 i)))"},
      {"(Abs (Div x y))", "(Div (Abs x) (Abs y))"},
      {"(Abs (Pow w 3))", "(Pow (Abs w) 3)"},
      {"(Abs (Pow 2 i))", "(Abs (Pow 2 i))"},
      // Real factors leave as the root of their square, which merges
      // (for a positive factor, soundly).
      {"(Abs (Mul p z))", "(Mul p (Abs z))"},
  };
  for (const Case& c : cases) Check(c, o);
}

TEST_F(ComplexPartRulesTest, Argument) {
  const Case cases[] = {
      {"(Arg -2)", "pi"},
      {"(Arg p)", "0"},
      {"(Arg (Mul -1 p))", "pi"},
      {"(Arg (Mul 3 i))", "(Div pi 2)"},
      {"(Arg (Mul -3 i))", "(Div (Mul -1 pi) 2)"},
      {"(Arg (Mul i p))", "(Div pi 2)"},
      // No sign known, or not a special angle.
      {"(Arg x)", "(Arg x)"},
      {"(Arg (Add 1 (Mul 2 i)))", "(Arg (Add 1 (Mul 2 i)))"},
      {"(Arg z)", "(Arg z)"},
  };
  for (const Case& c : cases) Check(c);
  EXPECT_EQ(FailureCode("(Arg 0)"), static_cast<int>(ErrorType::ArgOfZero));
  EXPECT_EQ(FailureCode("(Arg (Add x (Mul -1 x)))"), static_cast<int>(ErrorType::ArgOfZero));
}

TEST_F(ComplexPartRulesTest, RealAndImaginaryParts) {
  const Case cases[] = {
      {"(Real (Add 3 (Mul 4 i)))", "3"},
      {"(Imag (Add 3 (Mul 4 i)))", "4"},
      {"(Real (Add x (Mul i y)))", "x"},
      {"(Imag (Add x (Mul i y)))", "y"},
      {"(Imag x)", "0"},
      {"(Real z)", "(Real z)"},
      {"(Imag (Mul i z))", "(Imag (Mul i z))"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ComplexPartRulesTest, Conjugate) {
  const Case cases[] = {
      {"(Conj (Conj z))", "z"},
      {"(Conj (Add 3 (Mul 4 i)))", "(Add 3 (Mul -4 i))"},
      {"(Conj (Add x (Mul i y)))", "(Add x (Mul -1 i y))"},
      {"(Conj x)", "x"},
      {"(Conj (Mul z w))", "(Mul (Conj w) (Conj z))"},
      {"(Conj (Add z w))", "(Add (Conj w) (Conj z))"},
      {"(Conj (Div z w))", "(Div (Conj z) (Conj w))"},
      {"(Conj (Pow z 3))", "(Pow (Conj z) 3)"},
      {"(Conj (Pow z x))", "(Pow (Conj z) x)"},
      // conj(2^i) is 2^-i, not (conj 2)^i = 2^i.
      {"(Conj (Pow 2 i))", "(Conj (Pow 2 i))"},
      {"(Conj (Pow z w))", "(Conj (Pow z w))"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ComplexPartRulesTest, ComplexExponential) {
  const Case cases[] = {
      {"(Cexp (Clog w))", "w"},
      {"(Cexp (Mul 2 (Clog w)))", "(Pow w 2)"},
      {"(Cexp (Mul n (Clog w)))", "(Pow w n)"},
      // Only an integer multiple of the logarithm becomes a power.
      {"(Cexp (Mul x (Clog w)))", "(Cexp (Mul x (Clog w)))"},
      {"(Cexp (Mul i pi))", "-1"},
      {"(Cexp (Add 1 (Mul i pi)))", "(Mul -1 e)"},
      {"(Cexp x)", "(Pow e x)"},
      {"(Cexp (Mul i x))", nullptr, "Cexp"},
      {"(Cexp (Add x (Mul i y)))", nullptr, "Cexp"},
      {"(Cexp z)", "(Cexp z)"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(ComplexPartRulesTest, ComplexLogarithm) {
  const Case cases[] = {
      {"(Clog p)", "(Log e p)"},
      {"(Clog 2)", "(Log e 2)"},
      {"(Clog -1)", nullptr, "Clog"},
      {"(Clog (Mul -1 p))", nullptr, "Clog"},
      {"(Clog (Mul 2 i))", nullptr, "Clog"},
      {"(Clog (Mul -2 i))", nullptr, "Clog"},
      {"(Clog (Mul i p))", nullptr, "Clog"},
      {"(Clog x)", "(Clog x)"},
      {"(Clog z)", "(Clog z)"},
  };
  for (const Case& c : cases) Check(c);
  EXPECT_EQ(FailureCode("(Clog 0)"), static_cast<int>(ErrorType::LogOfZero));
}

}  // namespace
}  // namespace ng::testing
