// The simplifier keeps numeric values: for random expressions built from the
// kinds it rewrites, the value of the simplified form equals the value of the
// input at random points, which checks its sign and coefficient rules end to
// end.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine_fixture.h"
#include "lcg.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/run/error.h"
#include "ng/simplify/simplify.h"
#include "numeric_testing.h"

namespace {

using ng::Expr;
using ng::testing::Lcg;

// Random expressions in the S-expression form over x and y, whose values the
// tests keep in [1/2, 5/2]: positive where a root, a logarithm or a negative
// power needs it, so that no sample leaves the real domain or divides by 0.
// Integer leaves are not 0.
class ExprGen {
 public:
  explicit ExprGen(std::uint64_t seed) : r_(seed) {}

  std::string Any(int depth) {
    if (depth == 0) return Leaf();
    switch (r_.Below(9)) {
      case 0:
        return List("Add", depth);
      case 1:
        return List("Mul", depth);
      case 2:
        return "(Pow " + Any(depth - 1) + " " + std::to_string(r_.Between(1, 3)) + ")";
      case 3:
        return "(Pow " + Positive(depth - 1) + " " + Exponent() + ")";
      case 4:
        return "(Div " + Any(depth - 1) + " " + Positive(depth - 1) + ")";
      case 5:
        return std::string(r_.Below(2) ? "(Sin " : "(Cos ") + Any(depth - 1) + ")";
      case 6:
        return "(Log e " + Positive(depth - 1) + ")";
      case 7:
        return "(Pow e " + Small(depth - 1) + ")";
      default:
        return Leaf();
    }
  }

 private:
  std::string Leaf() {
    switch (r_.Below(6)) {
      case 0:
        return std::to_string(r_.Below(2) ? r_.Between(1, 5) : -r_.Between(1, 5));
      case 1:
        return "(Div " + std::to_string(r_.Between(-7, 7)) + " " +
               std::to_string(r_.Between(2, 9)) + ")";
      case 2:
        return "y";
      case 3:
        return r_.Below(4) ? "x" : "pi";
      default:
        return "x";
    }
  }
  // Sums and products of two or three operands.
  std::string List(const char* head, int depth) {
    std::string s = std::string("(") + head;
    const int n = r_.Between(2, 3);
    for (int k = 0; k < n; ++k) s += " " + Any(depth - 1);
    return s + ")";
  }
  // Values above 0 for every sample.
  std::string Positive(int depth) {
    switch (r_.Below(5)) {
      case 0:
        return "x";
      case 1:
        return "(Mul x y)";
      case 2:
        return "(Add " + std::to_string(r_.Between(1, 3)) + " (Pow " + Any(depth) + " 2))";
      case 3:
        return "(Pow e " + Small(depth) + ")";
      default:
        return "(Add x y)";
    }
  }
  // Values of magnitude below about 3, for exponentials.
  std::string Small(int depth) {
    return r_.Below(2) ? "(Sin " + Any(depth) + ")" : "(Mul (Div 1 3) " + Leaf() + ")";
  }
  std::string Exponent() {
    switch (r_.Below(4)) {
      case 0:
        return "(Div 1 2)";
      case 1:
        return "(Div -3 2)";
      case 2:
        return "(Div 2 3)";
      default:
        return std::to_string(r_.Between(-3, -1));
    }
  }

  Lcg r_;
};

class SimplifyNumericProperty : public ng::testing::EngineTest {};

TEST_F(SimplifyNumericProperty, SimplifiedFormsKeepTheirValues) {
  constexpr int kCases = 400, kSamples = 4;
  ExprGen gen(20261215);
  Lcg points(7);
  for (int c = 0; c < kCases; ++c) {
    const std::string text = gen.Any(1 + c % 4);
    const Expr input = X(text);
    // Sample points k/8 for k in 4 .. 20.
    const auto samples = [&] {
      ng::ComplexListBuilder b(kSamples);
      for (int s = 0; s < kSamples; ++s) {
        b[s] = df::Div(df::Number(points.Between(4, 20)), df::Number(8), nullptr).Complex();
      }
      return std::move(b).Done();
    };
    const ng::NumericBindings B =
        ng::NumericBindings()
            .Inserted(Code("x"), ng::Numeric::Scalar(ng::EmptyUnit(), samples()))
            .Inserted(Code("y"), ng::Numeric::Scalar(ng::EmptyUnit(), samples()));
    const ng::Numeric before = ng::EvalN2(ctx, input, B, kSamples);
    Expr simplified;
    try {
      simplified = ng::Simplify(ctx, input);
    } catch (const ng::Error& e) {
      ADD_FAILURE() << text << ": " << e.what();
      continue;
    } catch (const util::ProgrammingError& e) {
      ADD_FAILURE() << text << ": stopped with \"" << e.what() << "\"";
      continue;
    }
    const ng::Numeric after = ng::EvalN2(ctx, simplified, B, kSamples);
    if (before.Exception.Any() || after.Exception.Any()) {
      ADD_FAILURE() << text << " -> " << Show(simplified) << ": a value is missing";
      continue;
    }
    for (int s = 0; s < kSamples; ++s) {
      const df::Complex a = before.Value[s], b = after.Value[s];
      // Relative to the larger value, or to 1 where both are small (terms
      // that cancel leave rounding noise of their own size).
      df::Real scale = df::One();
      df::SetMax(&scale, df::AbsC(a, nullptr));
      df::SetMax(&scale, df::AbsC(b, nullptr));
      const df::Real d = df::AbsC(df::SubC(a, b, nullptr), nullptr);
      EXPECT_LT(df::Div(d, scale, nullptr).Float64(), 1e-30)
          << text << " -> " << Show(simplified) << " at sample " << s << ": "
          << numeric_testing::show(a) << " vs " << numeric_testing::show(b);
    }
  }
}

}  // namespace
