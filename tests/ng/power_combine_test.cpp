/*
 * Tests products of powers held as vectors, where a basis assigns each base an index and the
 * vector stores the exponent for it. Multiplying adds exponents, dividing subtracts them, and
 * entries that reach zero disappear. A vector has meaning only together with the basis it was
 * built on. The second half tests which single powers turn into something else when simplified.
 */
#include "ng/simplify/power_combine.h"

#include <gtest/gtest.h>

#include "simplify_fixture.h"

namespace ng::testing {
namespace {

class PowerCombine : public SimplifyTest {
 protected:
  // "base^exponent" entries in the vector's order.
  std::string ShowVector(const ExprVector& v, const ExprBasis& b) {
    // b must be the basis v was built with, since v holds indexes into it and not the bases
    // themselves.
    std::string out;
    for (int i = 0; i < v.dim(); ++i) {
      out += (out.empty() ? "" : " ") + Show(b.get(v.bases[i])) + "^" + Show(v.coefficients[i]);
    }
    return out;
  }
  std::vector<Expr> L(std::initializer_list<const char*> texts) {
    std::vector<Expr> out;
    for (const char* t : texts) out.push_back(X(t));
    return out;
  }
};

TEST_F(PowerCombine, ExponentVectors) {
  MemoryContext& run = Run(1);
  ExprBasis b = NewExprBasis(run);
  EXPECT_EQ(ShowVector(vectorizePower(run, L({"x", "(Pow x 2)", "y"}), b), b), "x^3 y^1");
  ExprBasis c = NewExprBasis(run);
  // The exponents 2 - 2 cancel, and the zero entry is dropped, leaving an empty vector.
  EXPECT_EQ(ShowVector(vectorizePower2(run, L({"(Pow x 2)"}), L({"(Pow x 2)"}), c), c), "");
  ExprBasis d = NewExprBasis(run);
  EXPECT_EQ(ShowVector(vectorizePower2(run, L({"x"}), L({"y"}), d), d), "x^1 y^-1");
  ExprBasis e = NewExprBasis(run);
  // Numerator bases, then denominator-only ones, then common ones.
  EXPECT_EQ(ShowVector(vectorizePower2(run, L({"(Pow x 3)", "a"}), L({"b", "x"}), e), e),
            "a^1 b^-1 x^2");
  // Both operands use the basis e, so equal indexes mean equal bases. The exponents of x add up to
  // 1 - 1 = 0, which leaves y and z.
  const ExprVector sum = combinePower(run, vectorizePower(run, L({"x", "y"}), e),
                                      vectorizePower(run, L({"(Pow x -1)", "z"}), e));
  EXPECT_EQ(ShowVector(sum, e), "y^1 z^1");
}

TEST_F(PowerCombine, ReducibleComponents) {
  MemoryContext& run = Run(1);
  // Taken before the operands are made, so the comparison below covers them as well as the check
  // itself.
  const std::int32_t before = m.Length();
  EXPECT_FALSE(powerComponentCheckReducible(run, X("2"), X("x")).second);
  EXPECT_EQ(m.Length(), before);  // decided without building anything
  // The exponent comes first, then the base: this is 3^1. A number counts as reducible even to the
  // power 1, while a lone symbol or function does not.
  const auto [three, reducible] = powerComponentCheckReducible(run, X("1"), X("3"));
  EXPECT_TRUE(reducible);
  EXPECT_EQ(Show(three), "3");
  EXPECT_FALSE(powerComponentCheckReducible(run, X("1"), X("x")).second);
  EXPECT_FALSE(powerComponentCheckReducible(run, X("1"), X("(Sin x)")).second);
  const auto [product, flattens] = powerComponentCheckReducible(run, X("1"), X("(Mul 2 x)"));
  EXPECT_TRUE(flattens);
  EXPECT_EQ(Show(product), "(Mul 2 x)");
  // A power that stays itself is not reducible.
  EXPECT_FALSE(powerComponentCheckReducible(run, X("y"), X("x")).second);
  // The base of a power of a product is simplified with it.
  const auto [square, simplifies] =
      powerComponentCheckReducible(run, X("y"), X("(Mul x (Pow x 2))"));
  EXPECT_TRUE(simplifies);
  // x * x^2 is x^3, and raising that to y multiplies the exponents to 3y.
  EXPECT_EQ(Show(square), "(Pow x (Mul 3 y))");
  // i^2 = -1.
  const auto [minusOne, ofI] = powerComponentCheckReducible(run, X("2"), X("i"));
  EXPECT_TRUE(ofI);
  EXPECT_EQ(Show(minusOne), "-1");
}

}  // namespace
}  // namespace ng::testing
