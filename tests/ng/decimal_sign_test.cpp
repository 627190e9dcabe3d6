// A decimal (a quantity) is as signed as its value wherever the engine asks
// for a sign: |−0.5| is 0.5, an exponential decay with a decimal rate has an
// integral and a limit, and a negative decimal has no even root. The values
// are checked with the decimals' exact values.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "eval_fixture.h"
#include "ng/eval/entry.h"
#include "quantity_values.h"

namespace ng::testing {
namespace {

class DecimalSigns : public EvalTest {
 protected:
  // The exact result, or "error N".
  std::string Exact(std::string_view text, Expr* result = nullptr) {
    const Expr in = X(text);
    int stage = 0;
    try {
      const Expr r = OnThread([&] { return EvalSymbolic(ctx, in, stage); });
      if (result != nullptr) *result = r;
      return Show(r);
    } catch (const Error& e) {
      return "error " + std::to_string(static_cast<int>(e.Type));
    }
  }
  // Whether the exact result has the value.
  ::testing::AssertionResult HasValue(std::string_view text, long double want) {
    Expr r;
    const std::string shown = Exact(text, &r);
    if (shown.starts_with("error")) return ::testing::AssertionFailure() << shown;
    const auto v = EvalApprox(m, r, WithQuantities(m, symbols, r, {}));
    if (!v || std::abs(*v - std::complex<long double>(want)) > 1e-18L) {
      return ::testing::AssertionFailure() << shown << " is not " << want;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(DecimalSigns, ValuesFollowTheDecimalsSign) {
  const struct {
    const char* in;
    long double value;
  } cases[] = {
      {"(Abs -0.5)", 0.5L},
      {"(Mul -0.5 (Abs -2.5))", -1.25L},
      {"(Pow (Pow -0.5 2) (Div 1 2))", 0.5L},
      {"(Pow (Pow (Qty -0.5) 2) (Div 1 2))", 0.5L},
      {"(Int3l x 0 (Pow e (Mul -0.5 x)))", 2.0L},
      {"(Int3l x 0 (Pow e (Mul (Qty -0.5) x)))", 2.0L},
      {"(Lim2r x (Pow e (Mul -2.0 x)))", 0.0L},
      {"(Lim2r x (Pow x -0.5))", 0.0L},
      {"(Pow -0.5 (Div 1 3))", -0.79370052598409973737585281963615L},
      {"(Abs 0.5)", 0.5L},
      {"(Abs 0.0)", 0.0L},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasValue(c.in, c.value)) << c.in;
  // A positive decimal stays as it is written.
  EXPECT_EQ(Exact("(Abs 0.5)"), "0.5");
  EXPECT_EQ(Exact("(Abs 0.0)"), "0.0");
}

TEST_F(DecimalSigns, FailuresFollowTheDecimalsSign) {
  const struct {
    const char* in;
    const char* failure;
  } cases[] = {
      {"(Lim3r x 0 (Pow x -2.0))", "error 18"},
      {"(Lim2r x (Mul -0.5 x))", "error 19"},
      {"(Lim3r x 0 (Div -0.5 x))", "error 19"},
      {"(Pow -0.5 (Div 1 2))", "error 7"},
      {"(Log e -0.5)", "error 12"},
      {"(Pow 0 -0.5)", "error 3"},
      {"(Pow 0 0.0)", "error 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Exact(c.in), c.failure) << c.in;
}

}  // namespace
}  // namespace ng::testing
