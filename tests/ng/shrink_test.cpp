/*
 * Checks that Shrink compacts an arena down to the cells its roots need, rewrites the root handles
 * in place and returns whether it did so. The tests that expect success build their roots first,
 * then pad the capacity to 2048 or more, because an arena at 1024 is refused whatever its roots.
 * After a success, expressions are read through the roots vector, since handles made earlier still
 * carry the old indices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ng/store/memory.h"
#include "render.h"
#include "symbol_leaves.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

using testing::Render;

using namespace testing::leaves;

// Appends leaves until the capacity is at least the given one.
void pad(Memory& m, std::int64_t capacity) {
  while (m.Capacity() < capacity) m.New1(a);
}

TEST(Shrink, RefusedAtTheMinimumCapacity) {
  Memory m;
  const Expr x = m.Sin(a);
  for (int i = 0; i < 1000; ++i) m.New1(b);
  ASSERT_EQ(m.Capacity(), 1024);
  std::vector<Expr> roots = {x};
  EXPECT_FALSE(m.Shrink(roots));
  std::vector<Expr> leaves = {a};
  // A leaf root needs no cells at all, so only the capacity can cause this refusal.
  EXPECT_FALSE(m.Shrink(leaves));
  EXPECT_EQ(m.Length(), 1001);
  EXPECT_EQ(roots[0], x);
}

TEST(Shrink, LeafRootsLeaveAnEmptyArena) {
  Memory m;
  pad(m, 2048);
  std::vector<Expr> roots = {a, Expr::Integer(5), Expr::Name(9)};
  const std::vector<Expr> before = roots;
  EXPECT_TRUE(m.Shrink(roots));
  EXPECT_EQ(m.Length(), 0);
  EXPECT_EQ(m.Capacity(), 0);
  // Leaves carry their value in the handle itself, so there is no index to rewrite.
  EXPECT_EQ(roots, before);
  EXPECT_EQ(Render(m, m.Sin(a)), "Sin(s1)");  // usable again
}

TEST(Shrink, SharingIsCopiedOncePerPath) {
  Memory m;
  const Expr y = m.Add({a, b});
  const Expr root = m.Mul({y, y});
  pad(m, 2048);
  std::vector<Expr> roots = {root};
  ASSERT_TRUE(m.Shrink(roots));
  // Operand block of the root, then each copy of y's block.
  EXPECT_EQ(m.Length(), 6);
  EXPECT_EQ(m.Capacity(), 24);
  // The fields are type, flags, operand count and index of the first operand.
  EXPECT_EQ(roots[0], (Expr{ExprType::Mul, 0, 2, 0}));
  const auto [y1, y2] = m.Take2(roots[0]);
  // The root's two operands fill cells 0 and 1, so the copies of y start at 2 and 4 although both
  // came from one block.
  EXPECT_EQ(y1.Value, 2);
  EXPECT_EQ(y2.Value, 4);
  EXPECT_EQ(Render(m, y1), Render(m, y2));
  EXPECT_EQ(Render(m, roots[0]), "Mul(Add(s1,s2),Add(s1,s2))");
}

TEST(Shrink, LaysRootsOutDepthFirstAndKeepsNodeFields) {
  Memory m;
  const Expr r1 = m.Pow(a, m.Sin(b));
  const auto [mat, ok] = m.MatOne(2);
  ASSERT_TRUE(ok);
  const Expr r2 = m.Add({c, m.Cos(a), mat}).WithFlags(kFlagSimplified);
  pad(m, 2048);
  std::vector<Expr> roots = {r1, b, r2};
  ASSERT_TRUE(m.Shrink(roots));
  // r1: [a, Sin] at 0, Sin's operand at 2. r2 starts at 3: [c, Cos, Mat] at
  // 3..5, Cos's operand at 6, the four matrix elements at 7..10.
  EXPECT_EQ(m.Length(), 11);
  EXPECT_EQ(roots[0].Value, 0);
  EXPECT_EQ(m.At(1), (Expr{ExprType::Sin, 0, 0, 2}));
  EXPECT_EQ(roots[1], b);
  EXPECT_EQ(roots[2], (Expr{ExprType::Add, kFlagSimplified, 3, 3}));
  EXPECT_EQ(m.At(4), (Expr{ExprType::Cos, 0, 0, 6}));
  EXPECT_EQ(m.At(5), (Expr{ExprType::Mat, kFlagSimplified, EncodeSize2(2, 2), 7}));
  EXPECT_EQ(Render(m, roots[0]), "Pow(s1,Sin(s2))");
  EXPECT_EQ(Render(m, roots[2]), "Add!(s3,Cos(s1),Mat2x2!(1,0,0,1))");
  EXPECT_PANIC(m.At(11), "index out of range");
}

TEST(Shrink, RefusedUnlessSevenEighthsAreFreed) {
  for (const int terms : {256, 255}) {
    Memory m;
    const Expr sum = m.AddL(std::vector<Expr>(terms, a)).first;
    pad(m, 2048);
    ASSERT_EQ(m.Capacity(), 2048);
    std::vector<Expr> roots = {sum};
    // 8 * 256 equals the capacity: nothing would be gained.
    EXPECT_EQ(m.Shrink(roots), terms == 255) << terms;
    // Padding stops at the 1025th cell, which doubles the capacity to 2048, and a refusal leaves
    // that length alone. With 255 terms, 8 * 255 = 2040 is below 2048 and only the sum's cells
    // remain.
    EXPECT_EQ(m.Length(), terms == 255 ? 255 : 1025);
  }
}

TEST(Shrink, ExponentialSharingIsCountedWithAnEarlyStop) {
  // Each level doubles the tree size: 2^62 leaves in the expanded tree.
  Memory m;
  Expr x = a;
  for (int i = 0; i < 60; ++i) x = m.Add({x, x});
  pad(m, 4096);
  const std::int32_t length = m.Length();
  std::vector<Expr> roots = {x};
  EXPECT_FALSE(m.Shrink(roots));
  // A refusal leaves both the arena and the root handles as they were.
  EXPECT_EQ(m.Length(), length);
  EXPECT_EQ(roots[0], x);
}

TEST(Shrink, DeepChainsNeedNoRecursion) {
  Memory m;
  Expr x = a;
  for (int i = 0; i < 200000; ++i) x = m.Sin(x);
  // The chain needs 200000 cells, and 8 * 200000 = 1600000 exceeds a capacity of 1048576, so the
  // next doubling is required.
  pad(m, 2 * 1024 * 1024);
  std::vector<Expr> roots = {x};
  ASSERT_TRUE(m.Shrink(roots));
  EXPECT_EQ(m.Length(), 200000);
  Expr y = roots[0];
  for (int i = 0; i < 200000; ++i) y = m.Take1(y);
  EXPECT_EQ(y, a);
}

TEST(Shrink, RootOutsideTheArenaIsAProgrammingError) {
  Memory m;
  pad(m, 2048);
  // Index 5000 lies beyond the 1025 cells in use.
  std::vector<Expr> roots = {Expr{ExprType::Pow, 0, 0, 5000}};
  EXPECT_PANIC(m.Shrink(roots), "index out of range");
}

}  // namespace
}  // namespace ng
