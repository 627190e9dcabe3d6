// Results that a second simplification used to change, under each policy,
// and answers that had grown into two forms of one value: each is flat (no
// sum among a sum's terms, no product among a product's factors), its own
// simplification, shown as what evaluating its shown form shows, and of the
// input's value. The grown answers are checked against SymPy's values and
// held to the sizes they had before the sums were kept flat.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "eval_fixture.h"
#include "ng/eval/entry.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/simplify/simplify.h"
#include "ng/store/tree_size.h"
#include "numeric_testing.h"

namespace ng::testing {
namespace {

using numeric_testing::C;

using Point = std::array<const char*, 2>;

// Points (x, y) where the grown answers are real and defined.
constexpr std::array<Point, 3> kPoints{{{"0.3", "0.7"}, {"1.25", "-0.5"}, {"2", "0.125"}}};

// Points with both signs, for results compared with their inputs where
// both are defined.
constexpr std::array<Point, 6> kSignedPoints{{{"0.3", "0.7"},
                                              {"1.25", "-0.5"},
                                              {"-0.75", "-1.5"},
                                              {"-1.5", "0.4"},
                                              {"-2", "0.5"},
                                              {"2", "0.125"}}};

class FixedPoint : public EvalTest {
 protected:
  // The expansion policy, with a new document's denominator policy.
  static Options Policy(int expand) {
    Options o;
    o.ExpandPolicy = expand;
    o.DenominatorPolicy = 2;
    return o;
  }

  Expr Simplified(MemoryContext& run, Expr x) {
    return OnThread([&] { return Simplify(run, x); });
  }
  Expr Shown(MemoryContext& run, Expr x) {
    return OnThread([&] {
      int stage = 0;
      return EvalSymbolic(run, x, stage);
    });
  }

  // The values of x at the points (x, y), z being 3/5; NaN where x is not
  // real or not defined.
  std::vector<df::Complex> ValuesAt(MemoryContext& run, Expr x, std::span<const Point> points) {
    const int n = static_cast<int>(points.size());
    ComplexListBuilder xs(n), ys(n), zs(n);
    for (int i = 0; i < n; ++i) {
      xs[i] = C(points[i][0]);
      ys[i] = C(points[i][1]);
      zs[i] = C("0.6");
    }
    const NumericBindings bindings =
        NumericBindings()
            .Inserted(Code("x"), Numeric::Scalar(EmptyUnit(), std::move(xs).Done()))
            .Inserted(Code("y"), Numeric::Scalar(EmptyUnit(), std::move(ys).Done()))
            .Inserted(Code("z"), Numeric::Scalar(EmptyUnit(), std::move(zs).Done()));
    const Numeric v = OnThread([&] { return EvalN2(run, x, bindings, n); });
    std::vector<df::Complex> out(n, df::NaN_C);
    if (!v.Value) return out;
    for (int i = 0; i < n; ++i) out[i] = v.Value[i];
    return out;
  }

  // Whether a and b have one value at the signed points where both are
  // defined, of which there is one at least.
  ::testing::AssertionResult SameValues(MemoryContext& run, Expr a, Expr b) {
    const std::vector<df::Complex> va = ValuesAt(run, a, kSignedPoints);
    const std::vector<df::Complex> vb = ValuesAt(run, b, kSignedPoints);
    int compared = 0;
    for (std::size_t i = 0; i < va.size(); ++i) {
      if (va[i].Bad() || vb[i].Bad()) continue;
      ++compared;
      if (!(numeric_testing::relativeError(vb[i], va[i]) <= 1e-25)) {
        return ::testing::AssertionFailure() << numeric_testing::show(va[i]) << " and "
                                             << numeric_testing::show(vb[i]) << " at point " << i;
      }
    }
    if (compared == 0) return ::testing::AssertionFailure() << "defined at no point";
    return ::testing::AssertionSuccess();
  }

  // Whether no sum in x holds a sum among its terms and no product a
  // product among its factors.
  ::testing::AssertionResult Flat(Expr x) {
    const int n = OperandCount(x);
    for (int i = 0; i < n; ++i) {
      const Expr o = m.At(x.Value + i);
      if ((x.Type == ExprType::Add || x.Type == ExprType::Mul) && o.Type == x.Type) {
        return ::testing::AssertionFailure() << Show(o) << " inside " << Show(x);
      }
      if (auto r = Flat(o); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
};

struct PolicyCase {
  int expand;
  const char* in;
  bool sineSquared = false;  // sin^2 preferred to 1 - cos^2
};

TEST_F(FixedPoint, ResultsAndShownFormsAreTheirOwnSimplification) {
  const PolicyCase cases[] = {
      // Radicals of quotients and absolute values that merged into a form
      // the next pass took apart.
      {1, "(Atan (Div (Mul (Pow x (Div 1 2)) (Add x y)) (Abs (Add x x x))))"},
      {1, "(Div (Pow (Div x y) (Div 3 2)) (Pow (Abs x) 3))"},
      {1, "(Mul (Pow (Add 1 (Pow y 2)) (Div 1 2)) (Pow (Add 1 (Pow x 2)) (Div 1 2)))"},
      // A sum in a sum under the never-expand policy, also where a term of a
      // common numerator became a product over a sum (3 sin^2 y).
      {0, "(Mul (Div 1 3) (Add (Div 3 (Add x 1)) (Mul 1 (Add x (Div -1 2)))))"},
      {0, "(Mul (Add (Add (Div -5 3) x) (Tan y)) (Sin y))"},
      // Common factors whose rests were rebuilt: x with (-x)^(1/2), -y of
      // (-y)^(3/2) over (-y)^(1/2) sharing y with y^(2/3), (y^2)^(1/3) that
      // is y^(2/3), a rest sum over a common denominator, 3^(7/18).
      {2, "(Add (Mul (Pow x x) x (Pow (Mul -1 x) (Div 1 2))) (Mul (Pow x x) e))"},
      {1, "(Mul (Pow y (Div 2 3)) (Add 1 (Pow y (Div 1 3))) (Pow (Mul -1 y) (Div 1 2)))"},
      {1, "(Add (Pow (Abs y) (Div 1 3)) (Abs y))"},
      {1, "(Add (Pow (Div x y) (Div 1 2)) (Pow (Div x y) (Div 3 2)))"},
      {0, "(Add (Pow 3 (Div 3 2)) (Pow (Div x (Pow -3 (Div 1 3))) (Div -1 3)))"},
      // e^(1 - 2(e + y)) without e would go into a denominator.
      {1, "(Mul (Add -2 (Pow e (Mul -2 (Add e y)))) e)"},
      // A minus spread over a sum factor whose terms hold sums.
      {1,
       "(Div (Add (Add (Div e (Add (Tan -2) x)) y) (Mul (Add e x) (Add y (Div 3 2)))) "
       "(Add e (Pow (Add 5 x) -3)))",
       true},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " under expand " + std::to_string(c.expand));
    Options o = Policy(c.expand);
    o.PreferSineSquared = c.sineSquared;
    MemoryContext& run = Run(o);
    const Expr in = X(c.in);
    const Expr once = Simplified(run, in);
    EXPECT_TRUE(Flat(once));
    EXPECT_EQ(Show(Simplified(run, X(Show(once)))), Show(once));
    EXPECT_TRUE(SameValues(run, in, once));
    const Expr shown = Shown(run, in);
    EXPECT_EQ(Show(Shown(run, X(Show(shown)))), Show(shown));
  }
}

TEST_F(FixedPoint, DifferencesOfOneValueAreZero) {
  const PolicyCase cases[] = {
      {0, "(Add (Pow (Div (Mul y y y) y) (Div 3 2)) (Abs y))"},
      {1, "(Add (Pow (Abs y) (Div 1 3)) (Abs y))"},
      {1, "(Add (Div (Pow (Div y -1) (Div -1 2)) (Add (Pow y (Div 1 2)) y)) (Div x (Add y x)))"},
  };
  for (const PolicyCase& c : cases) {
    const std::string e = c.in;
    const Expr d = Simplified(Run(Policy(c.expand)), X("(Add " + e + " (Mul -1 " + e + "))"));
    EXPECT_EQ(Show(d), "0") << e << " under expand " << c.expand;
  }
}

// A polynomial met once multiplied out and once as a power of a sum, or as
// the product of two sums, is one factor: its powers add, and it cancels.
// Different polynomials stay apart.
TEST_F(FixedPoint, OnePolynomialInTwoFormsIsOneFactor) {
  const char* square = "(Add 1 (Pow x 2) (Pow y 2) (Mul 2 x y))";
  const char* atanSum = "(Add 3 (Mul 3 (Pow x 2)) (Mul (Pow x 2) (Atan x)) (Atan x))";
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"(Mul (Add 1 (Pow (Add x y) 2)) (Pow " + std::string(square) + " 2))",
       "(Pow " + std::string(square) + " 3)"},
      {"(Div (Add 1 (Pow (Add x y) 2)) " + std::string(square) + ")", "1"},
      {"(Div z (Mul (Add 3 (Atan x)) (Add 1 (Pow x 2)) (Pow " + std::string(atanSum) + " 2)))",
       "(Div z (Pow " + std::string(atanSum) + " 3))"},
      {"(Div (Add 1 (Pow (Add x y) 2)) (Add 2 (Pow x 2) (Pow y 2) (Mul 2 x y)))",
       "(Div (Add 1 (Pow (Add x y) 2)) (Add 2 (Pow x 2) (Pow y 2) (Mul 2 x y)))"},
  };
  MemoryContext& run = Run(Policy(1));
  for (const Case& c : cases) {
    const Expr in = X(c.in);
    const Expr out = Simplified(run, in);
    EXPECT_EQ(Show(out), c.out) << c.in;
    EXPECT_TRUE(SameValues(run, in, out)) << c.in;
  }
}

// The derivatives and the series whose answers had grown: SymPy's values
// at kPoints, and at most the size of the answers before (83 and 327
// nodes; a fifth coefficient of 3 terms).
TEST_F(FixedPoint, AnswersThatHadGrownKeepTheirSize) {
  struct Case {
    const char* in;
    int cells;
    std::array<const char*, 3> values;
  };
  const Case cases[] = {
      {"(Diff x 2 (Pow (Atan (Add x y)) (Div -3 4)))",
       83,
       {"1.209891256680068427027020581598987", "2.803630177508246898321151827132473",
        "0.1152322619101053297374920174766773"}},
      {"(Diff x 2 (Pow (Log 10 (Add 3 (Atan x))) 3))",
       327,
       {"-0.03511886903563861585484956307863850", "-0.04226766664622117154120618820165040",
        "-0.01862262649925217872031129559448891"}},
  };
  MemoryContext& run = Run(Policy(1));
  for (const Case& c : cases) {
    const Expr shown = Shown(run, X(c.in));
    EXPECT_FALSE(HasCells(m, shown, c.cells + 1)) << Show(shown);
    const std::vector<df::Complex> got = ValuesAt(run, shown, kPoints);
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_LE(numeric_testing::relativeError(got[i], C(c.values[i])), 1e-28)
          << c.in << " at point " << i << ": " << numeric_testing::show(got[i]);
    }
  }

  // tan(1 + (1 + y) x): the x^5 coefficient is (1 + y)^5 tan^(5)(1) / 120.
  const Series s = OnThread([&] {
    int stage = 0;
    return EvalApprox(run, X("(Tan (Add (Mul (Add 1 y) x) 1))"), Code("x"), false, 5, false, stage);
  });
  ASSERT_EQ(s.Start, 0);
  ASSERT_EQ(s.Coefficients.size(), 6u);
  const Expr fifth = s.Coefficients[5];
  ASSERT_EQ(fifth.Type, ExprType::Add) << Show(fifth);
  EXPECT_LE(fifth.Size, 3) << Show(fifth);
  const std::array<const char*, 3> values = {"410.5972050946406053340169913014113",
                                             "0.9036940099747734396272322479072965",
                                             "52.11155038574257503569183301433394"};
  const std::vector<df::Complex> got = ValuesAt(run, fifth, kPoints);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_LE(numeric_testing::relativeError(got[i], C(values[i])), 1e-28)
        << "at point " << i << ": " << numeric_testing::show(got[i]);
  }
}

}  // namespace
}  // namespace ng::testing
