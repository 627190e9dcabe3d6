/*
 * Checks that structural hashes follow the tree and not its storage: equal trees in separate cells
 * or with different flags hash alike, and the listed unequal pairs hash apart. The hasher keeps
 * results between calls, so the tests also compare kept values with newly computed ones.
 */
#include "ng/store/structural_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "ng/store/structural_order.h"

namespace ng {
namespace {

class StructuralHashTest : public testing::EngineTest {
 protected:
  // cos(cos(...inner...)) with the given number of cos.
  static std::string cosChain(int depth, std::string text = "(Add x y)") {
    for (int k = 0; k < depth; ++k) text = "(Cos " + text + ")";
    return text;
  }
  StructuralHashes hashes;
};

TEST_F(StructuralHashTest, EqualTreesShareTheHashUnequalOnesDoNot) {
  struct Case {
    const char* a;
    const char* b;
  };
  const Case equal[] = {
      {"(Sin (Add x y))", "(Sin (Add x y))"},  // separate cells
      {"(Mul! 2 x)", "(Mul 2 x)"},             // flags never count
      {"(Mat [a b] [c d])", "(Mat [a b] [c d])"},
  };
  for (const Case& c : equal) {
    const Expr a = X(c.a), b = X(c.b);
    ASSERT_TRUE(Equal(m, a, b)) << c.a;
    EXPECT_EQ(hashes.Of(m, a), hashes.Of(m, b)) << c.a << " vs " << c.b;
  }
  const Case unequal[] = {
      {"(Sin x)", "(Cos x)"},
      {"(Pow x 2)", "(Pow 2 x)"},
      {"(Add a b)", "(Add a b c)"},
      {"(Mat [a b] [c d])", "(Mat [a b c d])"},
      {"x", "y"},
  };
  for (const Case& c : unequal) {
    EXPECT_NE(hashes.Of(m, X(c.a)), hashes.Of(m, X(c.b))) << c.a << " vs " << c.b;
  }
}

TEST_F(StructuralHashTest, NodeOverAPrefixOfCellsIsItsOwnTree) {
  const Expr sum = X("(Add a b c)");
  // Starts at the same cell as sum but has only two operands. Since sum is hashed first, a kept
  // hash looked up by the cell position alone would be returned for this node as well.
  const Expr shorter = Expr{ExprType::Add, 0, 2, sum.Value};
  EXPECT_EQ(hashes.Of(m, sum), hashes.Of(m, X("(Add a b c)")));
  EXPECT_EQ(hashes.Of(m, shorter), hashes.Of(m, X("(Add a b)")));
}

TEST_F(StructuralHashTest, DeepChainsDifferingOnlyAtTheBottomAreToldApart) {
  // Far more cells than a prefix hash would read.
  const Expr deep = X(cosChain(60)), deeper = X(cosChain(61));
  // Differs from deep in a single leaf below 60 cosines, so the hash has to carry that difference
  // all the way up.
  const Expr otherLeaf = X(cosChain(60, "(Add x z)"));
  EXPECT_NE(hashes.Of(m, deep), hashes.Of(m, deeper));
  EXPECT_NE(hashes.Of(m, deep), hashes.Of(m, otherLeaf));
  // Kept hashes agree with hashes made afresh, in any order.
  const std::size_t kept = hashes.Of(m, deeper);
  hashes.Clear();
  StructuralHashes fresh;
  // The chain is built again in other cells and hashed by an empty hasher, so agreement cannot
  // come from a kept value.
  EXPECT_EQ(fresh.Of(m, X(cosChain(61))), kept);
  EXPECT_EQ(hashes.Of(m, deeper), kept);
}

}  // namespace
}  // namespace ng
