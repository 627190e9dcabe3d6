#pragma once
// Helpers of the decimal tests: reading texts and measuring distances in
// units of the last (34th) digit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "df/real.h"
#include "df/text.h"

namespace df_testing {

inline df::Real R(const char* text) {
  return df::MustLoad(text);
}

// The text of any datum, for messages.
inline std::string Show(df::Real x) {
  if (x.NaN()) return "NaN";
  if (x.Inf()) return x.Sign() < 0 ? "-Inf" : "+Inf";
  return x.String();
}

// |got − expected| in units of the 34th significant digit of expected.
inline double UlpsApart(df::Real got, df::Real expected) {
  if (got.Bad() || expected.Bad()) return INFINITY;
  // A subnormal's last digit is the smallest step there is.
  const int exponent =
      expected.ExactlyZero() ? -6176 : std::max(expected.Unpack().Exponent - 33, -6176);
  const df::Real diff = df::Abs(df::Sub(got, expected, nullptr));
  return df::Div(diff, df::E(exponent), nullptr).Float64();
}

// |got − expected| / |expected|.
inline double RelativeError(df::Real got, df::Real expected) {
  if (got.Bad() || expected.Bad()) return INFINITY;
  const df::Real diff = df::Abs(df::Sub(got, expected, nullptr));
  return df::Div(diff, df::Abs(expected), nullptr).Float64();
}

// Same datum, cohort included: same standard text.
inline void ExpectSameDatum(df::Real got, const char* expected) {
  EXPECT_EQ(Show(got), expected);
}

}  // namespace df_testing
