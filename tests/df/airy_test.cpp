// Airy functions through kelvo: values against mpmath, the ends of the
// range and the handling of non-finite arguments.

#include "df/airy.h"

#include <gtest/gtest.h>

#include "airy_table.h"
#include "decimal_testing.h"

namespace {

using df::Real;
using df_testing::R;
using df_testing::RelativeError;
using df_testing::Show;

struct Function {
  const char* name;
  Real (*f)(Real, bool*);
  const char* airy_table::Row::*expected;
};
const Function kFunctions[] = {{"Ai", df::Ai, &airy_table::Row::ai},
                               {"Bi", df::Bi, &airy_table::Row::bi},
                               {"AiDiff", df::AiDiff, &airy_table::Row::aiDiff},
                               {"BiDiff", df::BiDiff, &airy_table::Row::biDiff}};

// kelvo computes in double-double (2^-106 ≈ 1.2E-32, so about two units of
// that); a relative error of the argument or of the phase 2/3·|x|^1.5 grows
// with |x|^1.5 in the result. The row with a 34-digit argument fails unless
// every digit reaches kelvo.
double tolerance(Real x) {
  const double a = std::abs(x.Float64());
  return 2.5e-32 * std::max(1.0, a * std::sqrt(a));
}

TEST(Airy, AgreesWithMpmath) {
  for (const auto& row : airy_table::kRows) {
    const Real x = R(row.x);
    for (const auto& fn : kFunctions) {
      bool flag = false;
      const Real got = fn.f(x, &flag);
      const double err = RelativeError(got, R(row.*fn.expected));
      EXPECT_LE(err, tolerance(x))
          << fn.name << "(" << row.x << ") = " << Show(got) << ", expected " << row.*fn.expected;
      EXPECT_FALSE(flag);
    }
  }
}

TEST(Airy, NonFiniteArgumentsGiveNaNWithoutTheFlag) {
  for (const auto& fn : kFunctions) {
    for (Real x : {df::NaN(), df::Inf(1), df::Inf(-1)}) {
      bool flag = false;
      EXPECT_EQ(fn.f(x, &flag).V, df::NaN().V) << fn.name << "(" << Show(x) << ")";
      EXPECT_FALSE(flag);
    }
  }
}

TEST(Airy, LargeArgumentsOverflowWithoutTheFlag) {
  bool flag = false;
  EXPECT_TRUE(df::Bi(R("104"), &flag).Good());
  EXPECT_EQ(Show(df::Bi(R("104.5"), &flag)), "+Inf");
  EXPECT_EQ(Show(df::Bi(R("1E+6"), &flag)), "+Inf");
  EXPECT_EQ(Show(df::BiDiff(R("200"), &flag)), "+Inf");
  EXPECT_TRUE(df::Ai(R("200"), &flag).ExactlyZero());
  EXPECT_TRUE(df::AiDiff(R("1E+100"), &flag).ExactlyZero());
  // Beyond the binary range the argument itself is infinite for kelvo.
  EXPECT_EQ(Show(df::Bi(R("1E+400"), &flag)), "+Inf");
  EXPECT_FALSE(flag);
}

TEST(Airy, AKelvoNaNSetsTheFlag) {
  // −1E+400 reaches kelvo as −∞, where Ai′ has no limit.
  bool flag = false;
  EXPECT_TRUE(df::AiDiff(R("-1E+400"), &flag).NaN());
  EXPECT_TRUE(flag);
  flag = false;
  EXPECT_TRUE(df::Ai(R("-1E+400"), &flag).ExactlyZero());
  EXPECT_FALSE(flag);
}

}  // namespace
