#include "ng/store/structural_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "ng/store/unordered_equal.h"

namespace ng {
namespace {

class StructuralOrder : public testing::EngineTest {};

TEST_F(StructuralOrder, CasesInBothDirections) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  };
  const Case cases[] = {
      {"5", "x", -1},
      {"x", "(Add 1 x)", -1},
      {"-3", "2", -1},
      {"2", "2!", 0},  // flags never count
      {"(Sin x)", "(Sin x)", 0},
      {"(Sin x)", "(Cos x)", -1},  // kinds first
      {"(Pow x 2)", "(Pow x 3)", -1},
      {"(Pow y 1)", "(Pow x 3)", 1},
      {"(Add a b)", "(Add a b c)", -1},  // the shorter first
      {"(Add a c)", "(Add a b c)", 1},   // decided at the second element
      {"(Mat [a b])", "(Mat [a] [b])", -1},
      {"(Mat [a b] [c d])", "(Mat [a b c d])", 1},
      {"(Mat [a b] [c d])", "(Mat [a b] [c f])", -1},
      {"(SymN f x)", "(SymN g x)", -1},  // function names by id
      {"(Mul! 2 x)", "(Mul 2 x)", 0},
  };
  for (const Case& c : cases) {
    const Expr a = X(c.a), b = X(c.b);
    EXPECT_EQ(naiveCompare(m, a, b), c.want) << c.a << " vs " << c.b;
    EXPECT_EQ(naiveCompare(m, b, a), -c.want) << c.b << " vs " << c.a;
    EXPECT_EQ(Equal(m, a, b), c.want == 0);
    EXPECT_EQ(NotEqual(m, a, b), c.want != 0);
  }
}

TEST_F(StructuralOrder, SymbolsByCodeOrByText) {
  // b is registered first, so its code is lower.
  const Expr b = X("b"), a = X("a");
  EXPECT_EQ(naiveCompare(m, a, b), 1);
  EXPECT_EQ(ctx.Compare(a, b), -1);
  EXPECT_EQ(ctx.Compare(X("(Add a x)"), X("(Add b x)")), -1);
}

TEST_F(StructuralOrder, SharedOperandCellsShortCut) {
  // A node over the very cells of another is equal without reading them.
  const Expr s = X("(Sin (Add x y))");
  const Expr copy = Expr{ExprType::Sin, 0x80, 0, s.Value};
  EXPECT_EQ(naiveCompare(m, s, copy), 0);
  const Expr sum = X("(Add a b c)");
  const Expr shorter = Expr{ExprType::Add, 0, 2, sum.Value};
  EXPECT_EQ(naiveCompare(m, shorter, sum), -1);
}

TEST_F(StructuralOrder, SortsAreStable) {
  std::vector<Expr> list = {X("(Sin x)"), X("2"), X("x"), X("2!"), X("1")};
  naiveSort(m, list);
  EXPECT_EQ(Show(list[0]), "1");
  EXPECT_EQ(list[1].Flags, 0);  // equal elements keep their order
  EXPECT_EQ(list[2].Flags, kFlagSimplified);
  EXPECT_EQ(Show(list[3]), "x");
  EXPECT_EQ(Show(list[4]), "(Sin x)");
}

// Random trees over few leaves and kinds, so that many pairs share long
// equal parts held in separate cells, as rebuilt terms do.
std::string randomTree(std::mt19937& rng, int depth) {
  static const char* const leaves[] = {"x", "y", "2", "-1"};
  static const char* const unary[] = {"Sin", "Cos"};
  static const char* const nary[] = {"Add", "Mul"};
  if (depth == 0 || rng() % 4 == 0) return leaves[rng() % 4];
  if (rng() % 3 == 0) return std::string("(") + unary[rng() % 2] + " " + randomTree(rng, depth - 1) + ")";
  std::string text = std::string("(") + nary[rng() % 2];
  for (int k = 2 + static_cast<int>(rng() % 2); k > 0; --k) text += " " + randomTree(rng, depth - 1);
  return text + ")";
}

TEST_F(StructuralOrder, KeptOrdersAgreeWithTheWalk) {
  std::mt19937 rng(20261216);
  std::vector<Expr> trees;
  for (int k = 0; k < 60; ++k) {
    const std::string text = randomTree(rng, 5);
    trees.push_back(X(text));
    if (k % 3 == 0) trees.push_back(X(text));  // an equal tree in other cells
  }
  const Expr sum = X("(Add a b c)");
  trees.push_back(sum);
  trees.push_back(Expr{ExprType::Add, 0, 2, sum.Value});  // a prefix of its cells
  CompareMemo memo(0);
  for (int pass = 0; pass < 2; ++pass) {  // the second reads what the first kept
    for (const Expr a : trees) {
      for (const Expr b : trees) {
        ASSERT_EQ(compare(m, a, b, nullptr, memo), naiveCompare(m, a, b))
            << Show(a) << " vs " << Show(b) << " pass " << pass;
      }
    }
  }
}

TEST_F(StructuralOrder, KeptOrdersAreDroppedWhenTheArenaIsCompacted) {
  // Compacted in the other order, each tree lands in the cells of the other:
  // an order kept from before would be read back the wrong way round.
  const Expr first = X("(Add x 1)"), second = X("(Add x 2)");
  while (m.Capacity() <= 1024) m.New1(Expr::Integer(0));
  // Past the run's first, plain comparisons.
  for (std::uint32_t k = 0; k <= CompareMemo::kPlainCalls; ++k) {
    ASSERT_EQ(ctx.Compare(first, second), -1);
  }
  std::vector<Expr> kept = {second, first};
  ASSERT_TRUE(ctx.Shrink(kept));
  ASSERT_EQ(kept[0].Value, first.Value);
  EXPECT_EQ(ctx.Compare(kept[0], kept[1]), 1);
}

class UnorderedEqualTest : public testing::EngineTest {};

TEST_F(UnorderedEqualTest, IgnoresOperandOrderAndProductNesting) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"(Mul a (Mul b c))", "(Mul (Mul c b) a)", true},
      {"(Mul (Div a b) c)", "(Div (Mul c a) b)", true},
      {"(Add a b)", "(Add b a)", true},
      {"(Add a (Mul -1 b))", "(Add b (Mul -1 a))", false},
      {"(Dot a b)", "(Dot b a)", true},
      {"(Crs a b)", "(Crs b a)", false},
      {"(MatMul A B)", "(MatMul B A)", false},
      {"(Mul (Div 1 b) a)", "(Div a b)", true},
      {"(Mul (Div a 1) c)", "(Mul c a)", true},
      {"(Sin (Add x (Mul y z)))", "(Sin (Add (Mul z y) x))", true},
      {"(Mul (Div a (Mul b c)) (Div d e))", "(Div (Mul d a) (Mul c e b))", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnorderedEqual(m, X(c.a), X(c.b)), c.equal) << c.a << " vs " << c.b;
  }
}

TEST_F(UnorderedEqualTest, NormalisationsRebuildEveryNode) {
  const Expr x = X("(Add! (Sin! b) a)");
  const Expr sorted = naiveSorted(m, x);
  EXPECT_EQ(Show(sorted, {.Flags = true}), "(Add a (Sin b))");
  EXPECT_NE(naiveSorted(m, X("(Sin a)")).Value, X("(Sin a)").Value);
  const auto [flat, ok] = itemsFlatten(m, X("(Mul (Div (Mul 2 a) b) (Div c (Mul d e)))"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Show(flat), "(Div (Mul 2 a c) (Mul b d e))");
  EXPECT_EQ(Show(itemsFlatten(m, X("(Mul (Div 1 a) (Div 1 b))")).first), "(Div 1 (Mul a b))");
  EXPECT_EQ(Show(itemsFlatten(m, X("(Mat [(Mul a (Mul b c)) 1])")).first), "(Mat [(Mul a b c) 1])");
}

TEST_F(UnorderedEqualTest, FlatteningBeyondTheOperandLimitFallsBack) {
  // Two products of 20000 factors flatten to one of 40000: not ok, so the
  // comparison goes on with the expressions as given.
  std::vector<Expr> half(20000, X("x"));
  const Expr p = m.Mul(half);
  const Expr nested = m.Mul({p, p});
  EXPECT_FALSE(itemsFlatten(m, nested).second);
  EXPECT_TRUE(UnorderedEqual(m, nested, m.Mul({p, p})));
}

}  // namespace
}  // namespace ng
