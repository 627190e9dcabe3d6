#include "ng/numeric/integral_numeric.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine_fixture.h"
#include "integral_numeric_table.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/numeric/integration_grid.h"
#include "numeric_testing.h"
#include "unit_testing.h"

namespace {

using numeric_testing::C;
using numeric_testing::listOf;
using numeric_testing::relativeError;
using numeric_testing::show;
using unit_testing::text;

using ng::boundVerdict;
using ng::ComplexList;
using ng::Numeric;
using ng::NumericBindings;
using ng::NumericException;
using ng::OptNumeric;

ng::Options withNumericIntegrals() {
  ng::Options o;
  o.NumericIntegralEnabled = true;
  return o;
}

class IntegralNTest : public ng::testing::EngineTest {
 protected:
  IntegralNTest()
      : EngineTest(Declared("(Dimension s L) (Range x real) (Range s real)")),
        run(m, symbols, tmp, withNumericIntegrals()) {}

  // ∫ of the integrand in x between the bounds (null: infinite) as a
  // worksheet value, its unit simplified.
  Numeric N(std::string_view integrand, const char* lower, const char* upper) {
    std::string text = "(Int2 x " + std::string(integrand) + ")";
    if (lower && upper) {
      text = "(Int4 x " + std::string(lower) + " " + upper + " " + std::string(integrand) + ")";
    } else if (lower) {
      text = "(Int3l x " + std::string(lower) + " " + std::string(integrand) + ")";
    } else if (upper) {
      text = "(Int3r x " + std::string(upper) + " " + std::string(integrand) + ")";
    }
    return ng::EvalN2(run, X(text), NumericBindings(), 1);
  }
  Numeric N(std::string_view text) { return ng::EvalN2(run, X(text), NumericBindings(), 1); }

  ng::MemoryContext run;
};

TEST_F(IntegralNTest, AgreesWithMpmathOnSmoothIntegrands) {
  for (const auto& c : integral_numeric_table::kCases) {
    const Numeric v = N(c.integrand, c.lower, c.upper);
    const std::string what = std::string(c.integrand) + " from " + (c.lower ? c.lower : "-inf") +
                             " to " + (c.upper ? c.upper : "+inf");
    EXPECT_FALSE(v.Exception.Any()) << what;
    ASSERT_TRUE(v.Value.Present()) << what;
    EXPECT_LT(relativeError(v.Value[0], C(c.value)), c.tolerance)
        << what << " = " << show(v.Value[0]);
  }
}

TEST_F(IntegralNTest, TheConstantOneSumsTheWeights) {
  const Numeric one = N("1", "0", "1");
  ASSERT_TRUE(one.Value.Present());
  EXPECT_LT(relativeError(one.Value[0], C("1")), 1e-31) << show(one.Value[0]);
  EXPECT_EQ(text(one.Unit), "(none)");
  // 1/x² from 1 becomes the constant 1 over [0, 1].
  const Numeric tail = N("(Div 1 (Pow x 2))", "1", nullptr);
  EXPECT_LT(relativeError(tail.Value[0], C("1")), 1e-31) << show(tail.Value[0]);
}

TEST_F(IntegralNTest, GrowthTheRuleCannotIntegrateFailsTheSample) {
  for (const auto& [integrand, lower, upper] :
       {std::tuple{"(Div 1 x)", "0", "1"}, std::tuple{"(Div 1 x)", "1", (const char*)nullptr},
        std::tuple{"(Div -1 x)", "0", "1"}, std::tuple{"(Div 1 (Add 1 (Mul -1 x)))", "0", "1"}}) {
    const Numeric v = N(integrand, lower, upper);
    EXPECT_TRUE(v.Exception.IntegrationFailed) << integrand;
    ASSERT_TRUE(v.Value.Present()) << integrand;
    EXPECT_TRUE(v.Value[0].NaN()) << integrand;
  }
}

// The grid gives only a few digits at an integrable singularity of an end;
// such a value keeps its place but is flagged, so that no entry point shows
// it with 34 digits.
TEST_F(IntegralNTest, SingularEndsPassTheRatioBoundButAreFlagged) {
  struct Case {
    const char* integrand;
    const char* truth;
  } cases[] = {
      {"(Pow x (Div -1 2))", "2"},
      {"(Log e x)", "-1"},
      {"(Pow (Add 1 (Mul -1 x)) (Div -1 3))", "1.5"},
  };
  for (const auto& c : cases) {
    const Numeric v = N(c.integrand, "0", "1");
    EXPECT_TRUE(v.Exception.IntegrationFailed) << c.integrand;
    EXPECT_FALSE(v.Exception.NotAvailable) << c.integrand;
    ASSERT_TRUE(v.Value.Present()) << c.integrand;
    const double error = relativeError(v.Value[0], C(c.truth));
    EXPECT_LT(error, 1e-2) << c.integrand << " = " << show(v.Value[0]);
    EXPECT_GT(error, 1e-20) << c.integrand << " = " << show(v.Value[0]);
  }
  // Smooth integrands that grow towards an end also pass by the ratio bound
  // and keep their full precision.
  for (const char* smooth : {"x", "(Pow e x)", "(Pow e (Mul 10 x))", "(Pow x 30)"}) {
    EXPECT_FALSE(N(smooth, "0", "1").Exception.Any()) << smooth;
  }
}

TEST_F(IntegralNTest, UnitsOfBoundsAndVariable) {
  // The bounds' unit times the integrand's.
  const Numeric work = N("(Qty 3 N)", "0", "(Qty 2 m)");
  ASSERT_TRUE(work.Value.Present());
  EXPECT_LT(relativeError(work.Value[0], C("6")), 1e-31) << show(work.Value[0]);
  EXPECT_EQ(work.Exception, NumericException{});
  // Bounds of another dimension than each other: the width is missing.
  const Numeric mixed = N("1", "(Qty 1 m)", "(Qty 1 s)");
  EXPECT_TRUE(mixed.Exception.UnitConversionFailed);
  // No bound fixes a unit: the base unit of the variable's dimension.
  NumericException F;
  ng::NumericCache cache;
  const OptNumeric v = ng::evalN(run, X("(Int3l s 0 (Pow e (Mul -1 (Div s (Qty 1 m)))))"),
                                 NumericBindings(), &cache, 1, F);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(text(v->Unit), "m^1");
  EXPECT_LT(relativeError(v->Value[0], C("1")), 1e-24) << show(v->Value[0]);
}

TEST_F(IntegralNTest, BoundsAndParametersPerSample) {
  // ∫₀^b a·x dx for samples (a, b) = (1, 1), (2, 3), (3, 0).
  const NumericBindings B =
      NumericBindings()
          .Inserted(Code("a"), Numeric::Scalar(ng::EmptyUnit(), listOf({C("1"), C("2"), C("3")})))
          .Inserted(Code("b"), Numeric::Scalar(ng::EmptyUnit(), listOf({C("1"), C("3"), C("0")})));
  NumericException F;
  const OptNumeric v = ng::evalN(run, X("(Int4 x 0 b (Mul a x))"), B, nullptr, 3, F);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(F, NumericException{});
  EXPECT_LT(relativeError(v->Value[0], C("0.5")), 1e-31);
  EXPECT_LT(relativeError(v->Value[1], C("9")), 1e-31);
  EXPECT_TRUE(v->Value[2].ExactlyZero()) << show(v->Value[2]);
  // One failing sample leaves the others.
  const NumericBindings shift = NumericBindings().Inserted(
      Code("a"), Numeric::Scalar(ng::EmptyUnit(), listOf({C("1"), C("0")})));
  NumericException G;
  const OptNumeric w =
      ng::evalN(run, X("(Int4 x 0 1 (Div 1 (Add x (Mul -1 a))))"), shift, nullptr, 2, G);
  ASSERT_TRUE(w.has_value());
  EXPECT_TRUE(G.IntegrationFailed);
  EXPECT_TRUE(w->Value[0].NaN());
  EXPECT_TRUE(w->Value[1].NaN());
}

TEST_F(IntegralNTest, NestedIntegrals) {
  // ∫₀¹ ∫₀^y x·y dx dy = 1/8.
  const Numeric v = N("(Int4 y 0 1 (Int4 x 0 y (Mul x y)))");
  ASSERT_TRUE(v.Value.Present());
  EXPECT_FALSE(v.Exception.Any());
  EXPECT_LT(relativeError(v.Value[0], C("0.125")), 1e-30) << show(v.Value[0]);
}

// The straight segment between complex bounds, not the horizontal one
// between their real parts.
TEST_F(IntegralNTest, ComplexBoundsFollowTheStraightSegment) {
  // ∫ from i to 1 + 2i of z dz = ((1 + 2i)² − i²)/2 = −1 + 2i.
  const Numeric v = N("x", "i", "(Add 1 (Mul 2 i))");
  ASSERT_TRUE(v.Value.Present());
  EXPECT_LT(relativeError(v.Value[0], C("-1", "2")), 1e-31) << show(v.Value[0]);
  // ∫ from 0 to i of e^z dz = e^i − 1.
  const Numeric w = N("(Pow e x)", "0", "i");
  EXPECT_LT(relativeError(w.Value[0], C("-0.4596976941318602825990633925570234",
                                        "0.8414709848078965066525023216302990")),
            1e-31)
      << show(w.Value[0]);
}

TEST_F(IntegralNTest, DisabledNumericIntegralsHaveNoValue) {
  const Numeric v = ng::EvalN2(ctx, X("(Int4 x 0 1 x)"), NumericBindings(), 1);
  EXPECT_TRUE(v.Exception.NotAvailable);
  EXPECT_FALSE(v.Value.Present());
}

// --- The end test on made-up values -------------------------------------------

class BoundTest : public ::testing::Test {
 protected:
  const ng::integralScheme& scheme = ng::IntegrationScheme();

  // 780 values: inner ones `inner`, those of boundR from f(i) (i counts from
  // the segment's start).
  template <class F>
  static ComplexList values(df::Complex inner, F&& f) {
    ng::ComplexListBuilder b(780);
    for (int i = 0; i < 700; ++i) b[i] = inner;
    for (int i = 700; i < 780; ++i) b[i] = f(i - 700);
    return std::move(b).Done();
  }
  boundVerdict right(const ComplexList& v, const char* maxRe, const char* maxIm = "0") {
    return ng::checkBound(v, scheme.boundR, numeric_testing::R(maxRe), numeric_testing::R(maxIm));
  }
};

TEST_F(BoundTest, WithinTheInnerSizeAccepts) {
  const auto v = values(C("1"), [](int) { return C("1.009"); });
  EXPECT_EQ(right(v, "1"), boundVerdict::Accepted);
  const auto w = values(C("1"), [](int) { return C("1.02"); });
  // Beyond 1.01 times the maximum, constant: no direction, accepted.
  EXPECT_EQ(right(w, "1"), boundVerdict::Accepted);
}

TEST_F(BoundTest, GrowthIsMeasuredAgainstTheRatioBound) {
  // |v| from 2 growing linearly to 2 + 79·k: r = 79k/2 against about 78.3.
  for (const auto& [step, verdict] :
       {std::pair{"0.1", boundVerdict::AcceptedByRatio},
        std::pair{"1.9", boundVerdict::AcceptedByRatio}, std::pair{"3", boundVerdict::Refused}}) {
    for (int sign : {1, -1}) {
      const auto v = values(C("1"), [&](int i) {
        const df::Real r =
            df::Add(df::Two(), df::Mul(numeric_testing::R(step), df::Number(i), nullptr), nullptr);
        return (sign > 0 ? r : df::Negate(r)).Complex();
      });
      EXPECT_EQ(right(v, "1"), verdict) << step << " sign " << sign;
    }
  }
}

TEST_F(BoundTest, FallingBackAndOscillationAndSignChanges) {
  // Decreasing towards the end: accepted without the ratio.
  const auto down = values(C("1"), [](int i) { return df::Number(200 - i).Complex(); });
  EXPECT_EQ(right(down, "1"), boundVerdict::Accepted);
  // Up and down: refused.
  const auto zigzag = values(C("1"), [](int i) { return df::Number(5 + i % 2).Complex(); });
  EXPECT_EQ(right(zigzag, "1"), boundVerdict::Refused);
  // A sign change halves the threshold: 0.6 exceeds 0.5 · 1 and oscillates.
  const auto change = values(C("1"), [](int i) { return C(i % 2 ? "-0.6" : "0.6"); });
  EXPECT_EQ(right(change, "1"), boundVerdict::Refused);
  const auto small = values(C("1"), [](int i) { return C(i % 2 ? "-0.4" : "0.4"); });
  EXPECT_EQ(right(small, "1"), boundVerdict::Accepted);
  // Zero inner values: any non-zero end value goes on to the further tests.
  const auto fromZero = values(C("0"), [](int i) { return df::Number(i + 1).Complex(); });
  EXPECT_EQ(right(fromZero, "0"), boundVerdict::Refused);
  // A NaN before any sign change accepts; an infinite maximum refuses.
  const auto nan = values(C("1"), [](int) { return df::NaN_C; });
  EXPECT_EQ(right(nan, "1"), boundVerdict::Accepted);
  EXPECT_EQ(ng::checkBound1(down, df::Re, scheme.boundR, df::Inf(1)), boundVerdict::Refused);
  // No values at all accept.
  EXPECT_EQ(right(ComplexList(), "1"), boundVerdict::Accepted);
}

TEST_F(BoundTest, TheImaginaryPartIsTestedOnItsOwn) {
  const auto v = values(C("0", "1"), [](int i) {
    return df::Complex{df::One(), df::Number(1000 * (i + 1))};
  });
  EXPECT_EQ(right(v, "1", "1"), boundVerdict::Refused);
  EXPECT_EQ(ng::checkBound1(v, df::Re, scheme.boundR, df::One()), boundVerdict::Accepted);
}

}  // namespace
