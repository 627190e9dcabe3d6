/*
 * Tests the append-only arena of expression cells directly, without a run context. Appending
 * returns the index of the first new cell, and nodes refer to their operands through that index.
 * The tests follow this from single cells and operand lists to views that must survive a move of
 * the storage, and then to growth and the cell limit. Refused appends are checked to leave the
 * length unchanged.
 */
#include "ng/store/memory.h"

#include <gtest/gtest.h>

#include <vector>

#include "ng/run/error.h"
#include "render.h"
#include "symbol_leaves.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

using testing::Render;

using namespace testing::leaves;

TEST(Memory, AppendsAndReadsCells) {
  Memory m;
  EXPECT_EQ(m.Length(), 0);
  // Each call returns the old length: 0, then 1, 3, 8 and 11, which leaves 15 cells.
  EXPECT_EQ(m.New1(a), 0);
  EXPECT_EQ(m.New2(b, c), 1);
  EXPECT_EQ(m.New5(a, b, c, a, b), 3);
  EXPECT_EQ(m.New3(a, b, c), 8);
  EXPECT_EQ(m.New4(a, b, c, a), 11);
  EXPECT_EQ(m.Length(), 15);
  EXPECT_EQ(m.Capacity(), Memory::kMinCapacity);
  EXPECT_EQ(m.At(1), b);
  EXPECT_EQ(m.At(14), a);
  EXPECT_PANIC(m.At(15), "index out of range");
  EXPECT_PANIC(m.At(-1), "index out of range");

  // The last field is the index of the first operand, here the start of the New5 block. Size stays
  // 0 because the type fixes the number of operands.
  const Expr node{ExprType::DotVxl, 0, 0, 3};
  EXPECT_EQ(m.Child(node, 2), c);
  EXPECT_EQ(m.Take1(node), a);
  EXPECT_EQ(m.Take2(node), (std::array{a, b}));
  EXPECT_EQ(m.Take5(node), (std::array{a, b, c, a, b}));
  EXPECT_PANIC(m.Child(a, 0), "invalid argument");
  // Four cells from 12 would need index 15, one past the end.
  EXPECT_PANIC(m.Take4(Expr{ExprType::Vxl, 0, 0, 12}), "index out of range");
  EXPECT_TRUE(m.List(node).empty());  // fixed arity: no element list
}

TEST(Memory, OperandListLimits) {
  Memory m;
  const std::vector<Expr> max(Memory::kMaxOperands, a);
  const std::vector<Expr> over(Memory::kMaxOperands + 1, a);
  EXPECT_EQ(m.NewL(max), 0);
  EXPECT_EQ(m.Length(), Memory::kMaxOperands);
  EXPECT_PANIC(m.NewL(over), "");
  EXPECT_PANIC(m.NewL1(over), "invalid argument");
  EXPECT_EQ(m.Length(), Memory::kMaxOperands);
  // The operand limit binds NewL and NewL1; NewAll takes longer runs.
  EXPECT_EQ(m.NewAll(over), Memory::kMaxOperands);
  EXPECT_EQ(m.Length(), 2 * Memory::kMaxOperands + 1);
}

TEST(Memory, ViewsStayValidWhileTheArenaGrows) {
  Memory m;
  const Expr sum = m.Add({a, b, c});
  // The views are taken before the growth on purpose: one holding a raw pointer into the storage
  // would dangle after the move.
  const ExprList terms = m.List(sum);
  const auto [mat, ok] = m.Mat(2, std::vector<Expr>{a, b, c, a});
  ASSERT_TRUE(ok);
  const MatrixRows rows = m.List2(mat);
  const std::int64_t before = m.Capacity();
  // Walk the views while appending, as rewriting code does.
  std::vector<Expr> seen;
  for (const Expr t : terms) {
    // Three rounds of 5000 pairs append 30000 cells, which forces the storage to grow during the
    // walk.
    for (int k = 0; k < 5000; ++k) m.New2(t, t);
    seen.push_back(t);
  }
  EXPECT_GT(m.Capacity(), before);  // the storage moved
  EXPECT_EQ(seen, (std::vector<Expr>{a, b, c}));
  EXPECT_EQ(terms.size(), 3);
  EXPECT_EQ(terms[2], c);
  EXPECT_EQ(terms.back(), c);
  EXPECT_EQ(terms.From(1).ToVector(), (std::vector<Expr>{b, c}));
  EXPECT_PANIC(terms[3], "index out of range");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].ToVector(), (std::vector<Expr>{c, a}));
  int r = 0;
  for (const ExprList row : rows) EXPECT_EQ(row.size(), 2) << r++;
  // Only a matrix can be viewed by rows.
  EXPECT_PANIC(m.List2(sum), "invalid argument");
}

TEST(Memory, AppendingItsOwnCellsAcrossGrowth) {
  Memory m;
  const Expr prod = m.Mul({a, b, c, a});
  while (m.Length() < m.Capacity()) m.New1(c);  // the next append must move the storage
  // The source cells lie in the storage that this append replaces, so they must be copied before
  // it is released.
  const std::int32_t first = m.NewL(m.List(prod));
  EXPECT_EQ(Render(m, Expr{ExprType::Mul, 0, 4, first}), "Mul(s1,s2,s3,s1)");
  const std::int32_t again = m.NewAll(m.List(prod).From(2));
  EXPECT_EQ(m.At(again), c);
  EXPECT_EQ(m.At(again + 1), a);
}

TEST(Memory, GrowsGeometrically) {
  Memory m;
  m.New1(a);
  EXPECT_EQ(m.Capacity(), 1024);
  // The cells now number 1025, one more than the first capacity, so it doubles.
  for (int i = 0; i < 1024; ++i) m.New1(a);
  EXPECT_EQ(m.Capacity(), 2048);
  // 1025 + 10000 = 11025 exceeds twice 2048, so the capacity becomes exactly what is needed.
  const std::vector<Expr> big(10000, b);
  m.NewAll(big);
  EXPECT_EQ(m.Capacity(), 11025);  // doubling, or what is needed when that is more
  EXPECT_EQ(m.Length(), 11025);
}

TEST(Memory, ExhaustionIsAnEngineFailureThatKeepsTheArena) {
  Memory m(3000);
  // Fills 2998 of the 3000 cells, so three more do not fit but two do.
  for (int i = 0; i < 1499; ++i) m.New2(a, b);
  EXPECT_EQ(m.Length(), 2998);
  try {
    m.New3(a, b, c);
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Type, ErrorType::ArenaExhausted);
    EXPECT_TRUE(e.Expr.empty());
  }
  EXPECT_EQ(m.Length(), 2998);
  EXPECT_EQ(m.At(2997), b);
  EXPECT_THROW(m.Add({a, b, c}), Error);
  EXPECT_THROW(m.NewL(std::vector<Expr>(100, a)), Error);
  // The failed appends must not use up the last two cells.
  EXPECT_EQ(m.New2(c, c), 2998);  // what still fits is appended
  EXPECT_EQ(m.Length(), 3000);
  EXPECT_LE(m.Capacity(), 3000);
  EXPECT_THROW(m.New1(a), Error);
}

TEST(Memory, CellLimitBounds) {
  // 2^28 cells is the limit when none is given.
  EXPECT_EQ(Memory().CellLimit(), std::int64_t{1} << 28);
  EXPECT_PANIC(Memory(Memory::kMaxCells + 1), "invalid argument");
  EXPECT_PANIC(Memory(-1), "invalid argument");
  // A limit of 0 is valid, but the first append already fails.
  Memory none(0);
  EXPECT_THROW(none.New1(a), Error);
}

}  // namespace
}  // namespace ng
