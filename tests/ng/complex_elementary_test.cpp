#include "ng/numeric/complex_elementary.h"

#include <gtest/gtest.h>

#include "complex_elementary_table.h"
#include "df/elementary.h"
#include "numeric_testing.h"

namespace {

using numeric_testing::C;
using numeric_testing::R;
using numeric_testing::show;

// |got − expected| / |expected| for one part; a part far below its value's
// modulus is measured against the modulus (its own digits carry no weight
// there).
double partError(df::Real got, df::Real expected, df::Real modulus) {
  if (got.Bad()) return INFINITY;
  const df::Real d = df::Abs(df::Sub(got, expected, nullptr));
  df::Real scale = df::Abs(expected);
  const df::Real floor = df::Mul(modulus, R("1E-20"), nullptr);
  if (df::Less(scale, floor)) scale = floor;
  return df::Div(d, scale, nullptr).Float64();
}

TEST(ComplexElementary, AgreesWithMpmath) {
  for (const auto& c : complex_elementary_table::kCases) {
    bool flag = false;
    const df::Complex got = c.f(C(c.re, c.im), &flag);
    const df::Complex expected = C(c.expectedRe, c.expectedIm);
    const df::Real modulus = df::AbsC(expected, nullptr);
    EXPECT_LT(partError(got.X, expected.X, modulus), 5e-32)
        << c.name << "(" << c.re << ", " << c.im << ") = " << show(got);
    EXPECT_LT(partError(got.Y, expected.Y, modulus), 5e-32)
        << c.name << "(" << c.re << ", " << c.im << ") = " << show(got);
    EXPECT_FALSE(flag) << c.name;
  }
}

TEST(ComplexElementary, SinhCoshOnBothSidesOfTheSeries) {
  for (const auto& h : complex_elementary_table::kHyperbolic) {
    bool flag = false;
    const ng::SinhCosh got = ng::sinhCosh(R(h.y), &flag);
    EXPECT_LT(numeric_testing::relativeError(got.sinh.Complex(), C(h.sinh)), 1e-32) << h.y;
    EXPECT_LT(numeric_testing::relativeError(got.cosh.Complex(), C(h.cosh)), 1e-32) << h.y;
    EXPECT_FALSE(flag);
  }
}

TEST(ComplexElementary, EdgeValues) {
  bool flag = false;
  // Far from the real axis tan is ±i.
  const df::Complex t = ng::TanC(C("1", "20000"), &flag);
  EXPECT_TRUE(t.X.ExactlyZero());
  EXPECT_TRUE(df::ExactlyEqual(t.Y, df::One()));
  EXPECT_TRUE(df::ExactlyEqual(ng::TanC(C("-1", "-20000"), &flag).Y, R("-1")));
  // The square root's cut: a zero imaginary part of either sign is on its
  // upper side, as the exact √−4 = 2i is.
  EXPECT_TRUE(numeric_testing::sameValue(ng::SqrtC(C("-4"), &flag), C("0", "2")));
  EXPECT_TRUE(numeric_testing::sameValue(
      ng::SqrtC(df::Complex{R("-4"), df::Negate(df::Zero)}, &flag), C("0", "2")));
  EXPECT_TRUE(numeric_testing::sameValue(ng::SqrtC(df::ZeroC, &flag), df::ZeroC));
  EXPECT_FALSE(flag);
  // NaN parts stay NaN.
  EXPECT_TRUE(ng::SinC(df::NaN_C, &flag).NaN());
}

}  // namespace
