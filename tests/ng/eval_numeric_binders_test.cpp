// Numeric evaluation of substitutions, finite sums and products, and the
// matrix kinds.

#include <gtest/gtest.h>

#include <string_view>

#include "engine_fixture.h"
#include "ng/numeric/eval_numeric.h"
#include "numeric_testing.h"
#include "support/expect_panic.h"
#include "unit_testing.h"

namespace {

using numeric_testing::C;
using numeric_testing::listOf;
using numeric_testing::relativeError;
using numeric_testing::sameValue;
using numeric_testing::show;
using unit_testing::text;

using ng::ComplexList;
using ng::Numeric;
using ng::NumericBindings;
using ng::NumericException;
using ng::OptNumeric;

using numeric_testing::kFlag0;
using numeric_testing::kFlag1;
using numeric_testing::kNoFlags;

// Calls evalN directly, so a missing result shows as an empty optional and the flags land in the
// caller's NumericException. Tests that expect a failure use a fresh one, which keeps its flags
// apart from those of the successful calls.
class BinderNTest : public ng::testing::EngineTest {
 protected:
  // The raw value of evalN with its flags (units not simplified).
  OptNumeric raw(std::string_view text, NumericException& F, int n = 1,
                 const NumericBindings& B = NumericBindings()) {
    // The cache is looked up by expression alone, not by bindings or sample count. One that
    // outlived this call could return values computed for other samples.
    ng::NumericCache cache;
    return ng::evalN(ctx, X(text), B, &cache, n, F);
  }
  // The samples are dimensionless, and their number has to match the n passed to raw.
  NumericBindings bind(std::string_view name, ComplexList samples) {
    return NumericBindings().Inserted(Code(name), Numeric::Scalar(ng::EmptyUnit(), samples));
  }
  // The values of a one-sample result, in order.
  static void expectValues(const OptNumeric& v, std::initializer_list<df::Complex> want,
                           std::string_view what) {
    ASSERT_TRUE(v.has_value()) << what;
    // Value is one flat list: a matrix stores its elements row by row, so a 2 x 2 result needs
    // four wanted values, and a scalar over two samples needs two. Checking the size first keeps
    // the indexing below in range.
    ASSERT_EQ(v->Value.size(), static_cast<int>(want.size())) << what;
    int i = 0;
    for (const df::Complex& z : want) {
      EXPECT_LT(relativeError(v->Value[i], z), 1e-33)
          << what << " [" << i << "] = " << show(v->Value[i]);
      ++i;
    }
  }
};

TEST_F(BinderNTest, SumsAndProductsOverIntegerRanges) {
  struct Case {
    const char* expr;
    const char* value;
  } cases[] = {
      {"(Sum k 1 10 (Pow k 2))", "385"},
      {"(Prod k 1 5 k)", "120"},
      {"(Sum k 1 100 k)", "5050"},
      {"(Sum k -3 3 (Pow k 3))", "0"},
      {"(Sum k 1 3 (Div 1 k))", "1.833333333333333333333333333333333"},
      {"(Prod j 1 3 (Sum k 1 j k))", "18"},
  };
  // In the last case the inner upper bound is the outer index, so the inner sums are 1, 3 and 6
  // and their product is 18.
  for (const auto& c : cases) {
    NumericException F;
    expectValues(raw(c.expr, F), {C(c.value)}, c.expr);
    EXPECT_EQ(F, kNoFlags) << c.expr;
  }
}

TEST_F(BinderNTest, EmptyRangesGiveTheNeutralValue) {
  NumericException F;
  const OptNumeric sum = raw("(Sum k 1 0 k)", F);
  expectValues(sum, {C("0")}, "empty sum");
  // An empty sum is a 0 without any unit, not a dimensionless 0, just as the literal 0 fixes no
  // unit. The empty product below is a dimensionless 1, and the metres of its body leave no trace.
  EXPECT_FALSE(sum->Unit.has_value());
  const OptNumeric prod = raw("(Prod k 1 0 (Qty 2 m))", F);
  expectValues(prod, {C("1")}, "empty product");
  EXPECT_EQ(text(prod->Unit), "(none)");
  EXPECT_EQ(F, kNoFlags);
}

TEST_F(BinderNTest, BoundsMustBeOneIntegerInEverySample) {
  // One case for each way to fail: 2.5 is not an integer, x is 2 in one sample and 3 in the other,
  // and the index 2 is not a symbol.
  for (const char* e : {"(Sum k 1 2.5 k)", "(Sum k 1 x k)", "(Sum 2 1 3 k)"}) {
    NumericException F;
    EXPECT_FALSE(raw(e, F, 2, bind("x", listOf({C("2"), C("3")}))).has_value()) << e;
    EXPECT_EQ(F, kFlag0) << e;
  }
  // The same integer in every sample is fine.
  NumericException F;
  const OptNumeric v = raw("(Sum k 1 x k)", F, 2, bind("x", listOf({C("3"), C("3")})));
  expectValues(v, {C("6"), C("6")}, "same bound");
}

TEST_F(BinderNTest, EachSampleSeesItsOwnBindings) {
  NumericException F;
  // The range is common to all samples but the body is computed per sample: 1 + 2 + 3 = 6 for x =
  // 1 and 2 + 4 + 6 = 12 for x = 2.
  const OptNumeric v = raw("(Sum k 1 3 (Mul x k))", F, 2, bind("x", listOf({C("1"), C("2")})));
  expectValues(v, {C("6"), C("12")}, "x k over samples");
  EXPECT_EQ(F, kNoFlags);
}

TEST_F(BinderNTest, TermsShareTheFirstTermsUnit) {
  NumericException F;
  const OptNumeric metres = raw("(Sum k 1 3 (Mul k (Qty 1 m)))", F);
  expectValues(metres, {C("6")}, "Σ k m");
  EXPECT_EQ(text(metres->Unit), "m^1");
  EXPECT_EQ(F, kNoFlags);
  // Unlike the sum, a product collects the unit of every factor: 1 m · 2 m · 3 m is 6 m^3.
  const OptNumeric product = raw("(Prod k 1 3 (Mul k (Qty 1 m)))", F);
  expectValues(product, {C("6")}, "Π k m");
  EXPECT_EQ(text(product->Unit), "m^3");
  // Each factor in metres multiplies the unit.
  const OptNumeric cube = raw("(Prod k 1 3 (Qty 2 cm))", F);
  expectValues(cube, {C("8")}, "Π 2 cm");
  EXPECT_EQ(text(cube->Unit), "cm^3");
  // The second term (1 m⁰) cannot join metres.
  NumericException G;
  // The exponent is 2 - k, so k = 1 gives metres and k = 2 a plain number. The mismatch costs the
  // whole sum its value.
  EXPECT_FALSE(raw("(Sum k 1 2 (Pow (Qty 1 m) (Add 2 (Mul -1 k))))", G).has_value());
  EXPECT_TRUE(G.UnitConversionFailed);
  EXPECT_TRUE(G.NotAvailable);
}

TEST_F(BinderNTest, SubstitutionEvaluatesTheValueInTheEnclosingBindings) {
  NumericException F;
  expectValues(raw("(Subst x 2 (Pow x 2))", F), {C("4")}, "x = 2 in x²");
  // The value x + 1 sees the outer x; the body sees the new one.
  const OptNumeric v =
      raw("(Subst x (Add x 1) (Mul x 10))", F, 2, bind("x", listOf({C("1"), C("5")})));
  // The value has to be computed before x is rebound: the outer 1 and 5 become 2 and 6, and the
  // body then gives 20 and 60.
  expectValues(v, {C("20"), C("60")}, "x = x + 1 in 10x");
  EXPECT_EQ(F, kNoFlags);
  // A value that fails leaves the body without value wherever it uses it.
  NumericException G;
  EXPECT_FALSE(raw("(Subst x (Sin (Qty 1 m)) (Sin x))", G).has_value());
  EXPECT_TRUE(G.UnitConversionFailed);
  NumericException H;
  // The variable to replace must be a symbol; a number in its place gives no value.
  EXPECT_FALSE(raw("(Subst 2 1 x)", H).has_value());
  EXPECT_EQ(H, kFlag0);
}

TEST_F(BinderNTest, MatrixLiteralsTakeTheirUnitFromTheFirstElementWithOne) {
  NumericException F;
  const OptNumeric v = raw("(Mat [1 (Qty 2 m)])", F);
  ASSERT_TRUE(v.has_value());
  // The leading 1 makes the matrix dimensionless, so 2 m cannot be converted. Only that element
  // becomes NaN; the matrix itself and its first element survive.
  EXPECT_EQ(F, kFlag1);
  EXPECT_TRUE(sameValue(v->Value[0], C("1")));
  EXPECT_TRUE(v->Value[1].NaN());
  // GroupSize counts the elements per sample and RowSize the columns, here 2 and 2 for a 1 x 2
  // matrix. A scalar has GroupSize 0.
  EXPECT_EQ(v->GroupSize, 2);
  EXPECT_EQ(v->RowSize, 2);
  // A leading 0 fixes no unit.
  NumericException G;
  const OptNumeric swap = raw("(Mat [0 1] [1 0])", G);
  expectValues(swap, {C("0"), C("1"), C("1"), C("0")}, "swap");
  EXPECT_EQ(G, kNoFlags);
  EXPECT_EQ(text(swap->Unit), "(none)");
  NumericException H;
  const OptNumeric lengths = raw("(Mat [0 (Qty 2 m)] [(Qty 30 cm) 0])", H);
  // The 2 m sets the unit, so the later 30 cm is converted to 0.3.
  expectValues(lengths, {C("0"), C("2"), C("0.3"), C("0")}, "lengths");
  EXPECT_EQ(text(lengths->Unit), "m^1");
  EXPECT_EQ(H, kNoFlags);
}

TEST_F(BinderNTest, ProductsOfRowsAndColumns) {
  NumericException F;
  const OptNumeric scalar = raw("(MatMul (Mat [1 2 3]) (Mat [4] [5] [6]))", F);
  expectValues(scalar, {C("32")}, "row · column");
  // A 1 x 1 product collapses to a scalar: 4 + 10 + 18 = 32.
  EXPECT_EQ(scalar->GroupSize, 0);
  const OptNumeric outer = raw("(MatMul (Mat [1] [2]) (Mat [3 4]))", F);
  expectValues(outer, {C("3"), C("4"), C("6"), C("8")}, "column · row");
  EXPECT_EQ(outer->RowSize, 2);
  EXPECT_EQ(F, kNoFlags);
  const OptNumeric chain =
      raw("(MatMul (Mat [1 1]) (Mat [1 2] [3 4]) (Mat [(Qty 1 m)] [(Qty 2 m)]))", F);
  // The row times the matrix is [4 6], and 4 · 1 m + 6 · 2 m = 16 m.
  expectValues(chain, {C("16")}, "row · matrix · column");
  EXPECT_EQ(text(chain->Unit), "m^1");
}

TEST_F(BinderNTest, ShapeMismatchesHaveNoValue) {
  // Products need matching inner sizes, sums equal shapes, and powers, determinants and traces a
  // square matrix; the cross product refuses two-element columns. The last two cases have good
  // shapes but still no value: [1 2] [2 4] has determinant 1 · 4 - 2 · 2 = 0 and so no inverse,
  // and 1/2 is not an integer exponent.
  for (const char* e : {"(MatMul (Mat [1 2 3] [4 5 6]) (Mat [1 2 3] [4 5 6]))",
                        "(MatAdd (Mat [1 2] [3 4]) (Mat [1 2 3] [4 5 6] [7 8 9]))",
                        "(MatPow (Mat [1 2 3] [4 5 6]) 2)", "(Det (Mat [1 2 3] [4 5 6]))",
                        "(Tr (Mat [1 2 3] [4 5 6]))", "(Crs (Mat [1] [2]) (Mat [3] [4]))",
                        "(MatPow (Mat [1 2] [2 4]) -1)", "(MatPow (Mat [1 2] [3 4]) (Div 1 2))"}) {
    NumericException F;
    EXPECT_FALSE(raw(e, F).has_value()) << e;
    EXPECT_TRUE(F.NotAvailable) << e;
  }
}

TEST_F(BinderNTest, MatrixFunctionsAndTheirUnits) {
  NumericException F;
  const char* m = "(Mat [(Qty 1 m) (Qty 2 m)] [(Qty 3 m) (Qty 4 m)])";
  const OptNumeric det = raw(std::string("(Det ") + m + ")", F);
  // 1 · 4 - 2 · 3 = -2, and each product multiplies two lengths, hence m^2.
  expectValues(det, {C("-2")}, "det");
  EXPECT_EQ(text(det->Unit), "m^2");
  const OptNumeric tr = raw(std::string("(Tr ") + m + ")", F);
  expectValues(tr, {C("5")}, "tr");
  EXPECT_EQ(text(tr->Unit), "m^1");
  const OptNumeric inverse = raw(std::string("(MatPow ") + m + " -1)", F);
  // The adjugate [4 -2] [-3 1] divided by the determinant -2; the unit is inverted with the
  // values.
  expectValues(inverse, {C("-2"), C("1"), C("1.5"), C("-0.5")}, "inverse");
  EXPECT_EQ(text(inverse->Unit), "m^-1");
  const OptNumeric square = raw(std::string("(MatPow ") + m + " 2)", F);
  expectValues(square, {C("7"), C("10"), C("15"), C("22")}, "square");
  EXPECT_EQ(text(square->Unit), "m^2");
  const OptNumeric hermitian = raw("(Hrm (Mat [1 i 2] [3 4 5]))", F);
  // Transposing turns 2 x 3 into 3 x 2, and conjugating turns the i of the first row into the -i
  // that opens the second.
  expectValues(hermitian, {C("1"), C("3"), C("0", "-1"), C("4"), C("2"), C("5")}, "hermitian");
  EXPECT_EQ(hermitian->RowSize, 2);
  const OptNumeric norm = raw("(Norm (Mat [3] [4]))", F);
  expectValues(norm, {C("5")}, "norm");
  const OptNumeric dot =
      raw("(Dot (Mat [1] [2] [3]) (Mat [(Qty 4 s)] [(Qty 5 s)] [(Qty 6 s)]))", F);
  expectValues(dot, {C("32")}, "dot");
  EXPECT_EQ(text(dot->Unit), "s^1");
  const OptNumeric cross = raw("(Crs (Mat [1] [0] [0]) (Mat [0] [1] [0]))", F);
  expectValues(cross, {C("0"), C("0"), C("1")}, "cross");
  const OptNumeric scaled = raw("(SclMul (Qty 2 s) (Mat [1 2] [3 4]))", F);
  expectValues(scaled, {C("2"), C("4"), C("6"), C("8")}, "scaled");
  EXPECT_EQ(text(scaled->Unit), "s^1");
  const OptNumeric total = raw("(MatAdd (Mat [1 2] [3 4]) (Mat [10 20] [30 40]))", F);
  expectValues(total, {C("11"), C("22"), C("33"), C("44")}, "sum");
  EXPECT_EQ(F, kNoFlags);
}

TEST_F(BinderNTest, MatricesPerSample) {
  NumericException F;
  const OptNumeric det =
      raw("(Det (Mat [x 1] [1 x]))", F, 3, bind("x", listOf({C("1"), C("2"), C("3")})));
  // The determinant is x² - 1, computed separately for x = 1, 2 and 3.
  expectValues(det, {C("0"), C("3"), C("8")}, "det per sample");
  // One singular sample leaves the whole power without value.
  NumericException G;
  // At x = 1 the determinant is 0, and that sample takes the valid inverses for 2 and 3 with it.
  EXPECT_FALSE(
      raw("(MatPow (Mat [x 1] [1 x]) -1)", G, 3, bind("x", listOf({C("1"), C("2"), C("3")})))
          .has_value());
  EXPECT_EQ(G, kFlag0);
}

TEST_F(BinderNTest, ProgrammingErrors) {
  NumericException F;
  // A matrix literal whose size is not a shape code.
  const ng::Expr bad{ng::ExprType::Mat, 0, 2, X("(Mat [1 2])").Value};
  // A malformed node is a programming error and panics, whereas the well-formed matrices of
  // unsuitable shape above only set a flag and give no value.
  EXPECT_PANIC(ng::evalN(ctx, bad, NumericBindings(), nullptr, 1, F), "invalid argument");
}

}  // namespace
