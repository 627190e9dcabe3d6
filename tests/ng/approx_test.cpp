// Series approximations through the entry point: about 0 and about infinity,
// with and without poles, their coefficients in display form and ascending
// powers of the variable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval_fixture.h"
#include "ng/eval/entry.h"
#include "truth_eval.h"

namespace ng::testing {
namespace {

class Approximation : public EvalTest {
 protected:
  // The series of the text in x: its start and coefficients, or the code of
  // the engine failure.
  struct Outcome {
    int code = -1;
    Series series;
  };
  Outcome Approx(std::string_view text, bool large, std::int32_t order, bool pole) {
    const Expr x = X(text);
    Outcome out;
    const std::optional<Error> e = FailureOf([&] {
      int stage = 0;
      out.series = EvalApprox(ctx, x, Code("x"), large, order, pole, stage);
      EXPECT_EQ(stage, kStageSymbolic);
      return 0;
    });
    if (e) out.code = static_cast<int>(e->Type);
    return out;
  }
};

struct ApproxCase {
  const char* body;
  bool large;
  int order;
  int start;
  std::vector<const char*> coefficients;  // of x^start, x^(start+1), ...
};

TEST_F(Approximation, SeriesAboutZeroAndInfinity) {
  const ApproxCase cases[] = {
      {"(Sin x)", false, 5, 1, {"1", "0", "(Div -1 6)", "0", "(Div 1 120)"}},
      {"(Mul (Pow e x) (Sin x))", false, 4, 1, {"1", "1", "(Div 1 3)"}},
      {"(Div 1 (Sin x))", false, 1, -1, {"1", "0", "(Div 1 6)"}},
      {"(Div (Cos x) (Pow x 2))", false, 0, -2, {"1", "0", "(Div -1 2)"}},
      {"(Log e (Add 2 x))", false, 2, 0, {"(Log e 2)", "(Div 1 2)", "(Div -1 8)"}},
      // About infinity in t = 1/x: x/(x^2+1) = t - t^3 + ... = 1/x - 1/x^3.
      {"(Div x (Add (Pow x 2) 1))", true, 3, -3, {"-1", "0", "1"}},
      // x^2/(x-1) = 1/t + 1 + t + t^2 = x + 1 + 1/x + 1/x^2, a pole at infinity.
      {"(Div (Pow x 2) (Add x -1))", true, 2, -2, {"1", "1", "1", "1"}},
      {"(Pow e (Div 1 x))", true, 2, -2, {"(Div 1 2)", "1", "1"}},
  };
  for (const ApproxCase& c : cases) {
    SCOPED_TRACE(std::string(c.body) + (c.large ? " about infinity" : ""));
    const Outcome r = Approx(c.body, c.large, c.order, true);
    ASSERT_EQ(r.code, -1);
    EXPECT_EQ(r.series.Start, c.start);
    ASSERT_EQ(r.series.Coefficients.size(), c.coefficients.size());
    for (std::size_t j = 0; j < c.coefficients.size(); ++j) {
      EXPECT_TRUE(SameValue(m, r.series.Coefficients[j], X(c.coefficients[j]))) << j;
    }
  }
}

TEST_F(Approximation, PolesOnlyWhenAllowed) {
  EXPECT_EQ(Approx("(Div 1 x)", false, 3, false).code, 35);
  EXPECT_EQ(Approx("(Div 1 x)", false, 3, true).series.Start, -1);
  // A pole at infinity is a positive power of x: about infinity x + 1 is
  // 1/t + 1.
  EXPECT_EQ(Approx("(Add x 1)", true, 3, false).code, 35);
  EXPECT_EQ(Approx("(Div 1 (Add x 1))", true, 2, false).code, -1);
}

TEST_F(Approximation, NoSeries) {
  // ln x and |x| have none about 0; √(x²+1) - x has none about an infinity
  // without sign (it is |x|·√(1 + 1/x²) - x).
  EXPECT_EQ(Approx("(Log e x)", false, 3, true).code, 34);
  EXPECT_EQ(Approx("(Abs x)", false, 3, true).code, 34);
  EXPECT_EQ(Approx("(Add (Pow (Add (Pow x 2) 1) (Div 1 2)) (Mul -1 x))", true, 3, true).code, 34);
}

}  // namespace
}  // namespace ng::testing
