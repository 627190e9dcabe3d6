// Add, Mul, Div and Sqrt against Python's decimal module in the decimal128
// context: the digits and the exponent must agree exactly.

#include <gtest/gtest.h>

#include "arithmetic_table.h"
#include "decimal_testing.h"
#include "df/real.h"

namespace {

using df_testing::R;
using df_testing::Show;

TEST(RealArithmetic, MatchesTheDecimalReferenceExactly) {
  for (const auto& row : arithmetic_table::kRows) {
    SCOPED_TRACE(std::string(row.a) + " , " + row.b);
    bool flag = false;
    const df::Real a = R(row.a), b = R(row.b);
    EXPECT_EQ(Show(df::Add(a, b, &flag)), row.sum);
    EXPECT_EQ(Show(df::Mul(a, b, &flag)), row.product);
    if (*row.quotient != '\0') {
      EXPECT_EQ(Show(df::Div(a, b, &flag)), row.quotient);
    }
    EXPECT_EQ(Show(df::Sqrt(df::Abs(a), &flag)), row.sqrtAbsA);
    EXPECT_FALSE(flag);
  }
}

TEST(RealArithmetic, SubtractsByAddingTheNegation) {
  for (const auto& row : arithmetic_table::kRows) {
    const df::Real a = R(row.a), b = R(row.b);
    EXPECT_EQ(df::Sub(a, df::Negate(b), nullptr).V, df::Add(a, b, nullptr).V) << row.a;
  }
}

}  // namespace
