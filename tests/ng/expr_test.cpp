/*
 * Checks the per-kind operand tables, then the small Expr value itself: equality, hashing, leaf
 * tests and the packed shape of a matrix. The kind tests cast plain numbers to ExprType, so the
 * order of that enumeration is part of what they pin down. The later tests build Expr values by
 * hand, without a store behind them.
 */
#include "ng/store/expr.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "ng/store/memory.h"
#include "support/expect_panic.h"

namespace ng {
namespace {

// Entries missing at the end of the table would be zero, since C++ zero-fills the rest of an
// array, so a new last kind that takes operands fails here until its count is added.
TEST(ExprType, ArityOfEveryKind) {
  // Operand counts by kind number, -1 for the n-ary kinds.
  const int expected[kExprTypeCount] = {
      0, 0,  0,  2, 3, 4, 5, 2, -1, -1, 2, 2, 1, 1, 1, 1, 1, 1, 3, 3, 3,
      3, 2,  2,  2, 4, 4, 3, 3, 3,  4,  3, 3, 2, 1, 1, 1, 1, 1, 1, 1, -1,
      2, -1, -1, 2, 1, 1, 1, 1, 2,  2,  4, 4, 4, 5, 4, 4, 1, 1, 1, 1,
  };
  for (int k = 0; k < kExprTypeCount; ++k) {
    EXPECT_EQ(Arity(static_cast<ExprType>(k)), expected[k]) << "kind " << k;
  }
  EXPECT_EQ(Arity(ExprType::DotVxl), 5);
  EXPECT_EQ(Arity(ExprType::SymN4), 5);
  for (ExprType t : {ExprType::Lim2, ExprType::Lim2l, ExprType::Lim2r, ExprType::Int2}) {
    EXPECT_EQ(Arity(t), 2);
  }
  for (ExprType t :
       {ExprType::Mul, ExprType::Add, ExprType::Mat, ExprType::MatMul, ExprType::MatAdd}) {
    EXPECT_EQ(Arity(t), -1);
  }
}

ChildLayout layoutOf(std::initializer_list<int> head) {
  ChildLayout l{};
  int i = 0;
  // Slots not listed keep the value 0 from l{}, so {3, 1} also demands zeros in the later slots.
  // The list must not be longer than ChildLayout.
  for (int v : head) l[i++] = static_cast<ChildType>(v);
  return l;
}

TEST(ExprType, LayoutRoles) {
  EXPECT_EQ(Layout(ExprType::DotVxl), layoutOf({2, 2, 2, 0, 1}));
  EXPECT_EQ(Layout(ExprType::Lim2), layoutOf({3, 1}));
  EXPECT_EQ(Layout(ExprType::Diff), layoutOf({2, 0, 1}));
  EXPECT_EQ(Layout(ExprType::Pow), layoutOf({}));
  EXPECT_EQ(Layout(ExprType::Int4), layoutOf({3, 0, 0, 1}));
  EXPECT_EQ(Layout(ExprType::Subst), layoutOf({3, 0, 1}));
  EXPECT_EQ(Layout(ExprType::Vxl2Vec), layoutOf({2, 2, 2, 1}));
  EXPECT_EQ(Layout(ExprType::Add), layoutOf({}));
  EXPECT_TRUE(Var(ChildType::DiffVariable));
  EXPECT_TRUE(Var(ChildType::BoundVariable));
  EXPECT_FALSE(Var(ChildType::Body));
}

TEST(ExprType, CommutativeAndIntegration) {
  for (int k = 0; k < kExprTypeCount; ++k) {
    const auto t = static_cast<ExprType>(k);
    // Kinds 8, 9 and 44 are n-ary in the arity table and 50 takes two operands; the n-ary kinds 41
    // and 43 must stay non-commutative.
    EXPECT_EQ(Commutative(t), k == 8 || k == 9 || k == 44 || k == 50) << k;
    EXPECT_EQ(Integration(t), k >= 30 && k <= 33) << k;
  }
}

TEST(Expr, PlainValue) {
  static_assert(sizeof(Expr) == 8);
  const Expr x = Expr::Integer(7);
  EXPECT_EQ(x, (Expr{ExprType::Integer, 0, 0, 7}));
  EXPECT_NE(x, x.WithFlags(kFlagSimplified));  // map keys tell flags apart
  std::unordered_set<Expr> keys = {x, x.WithFlags(kFlagSimplified), Expr::Symbol(7)};
  EXPECT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys.contains(Expr::Integer(7)));
}

TEST(Expr, LeafPredicatesIgnoreFlagsAndSize) {
  // Unlike ==, the leaf tests must look past a set flag and a leftover size.
  const Expr zero{ExprType::Integer, kFlagSimplified, 3, 0};
  EXPECT_TRUE(IsZero(zero));
  EXPECT_FALSE(IsZero(Expr::Symbol(0)));
  EXPECT_TRUE(NotZero(Expr::Integer(2)));
  EXPECT_TRUE(IsOne(Expr::Integer(1).WithFlags(kFlagSimplified)));
  EXPECT_FALSE(IsOne(Expr::Symbol(1)));
  EXPECT_TRUE(NotOne(Expr::Integer(-1)));
  EXPECT_TRUE(IsMinusOne(Memory::MinusOne()));
  EXPECT_FALSE(IsMinusOne(Expr::Name(-1)));
  EXPECT_TRUE(NotMinusOne(Expr::Integer(1)));
}

TEST(Expr, MatrixShapeCode) {
  // The code is -(rows * 128 + columns), here -(2 * 128 + 3). Its sign keeps it apart from the
  // plain operand counts that sums hold in the same field.
  EXPECT_EQ(EncodeSize2(2, 3), -259);
  EXPECT_EQ(EncodeSize2(10, 10), -1290);
  const Expr m{ExprType::Mat, 0, EncodeSize2(2, 3), 0};
  EXPECT_EQ(ElementCount(m), 6);
  EXPECT_EQ(Memory::Size(m), 6);
  EXPECT_EQ(Memory::Size2(m), std::make_pair(2, 3));
  EXPECT_EQ(Memory::Size2(Expr{ExprType::Mat, 0, EncodeSize2(10, 1), 0}), std::make_pair(10, 1));
  EXPECT_EQ(OperandCount(m), 6);
  EXPECT_EQ(OperandCount(Expr{ExprType::Add, 0, 4, 0}), 4);
  // The size is 0, so the 5 has to come from the kind's arity.
  EXPECT_EQ(OperandCount(Expr{ExprType::DotVxl, 0, 0, 0}), 5);
  EXPECT_EQ(Memory::Size(Expr{ExprType::Pow, 0, 0, 0}), 0);
  EXPECT_PANIC(Memory::Size2(Expr{ExprType::Add, 0, 2, 0}), "invalid argument");
}

}  // namespace
}  // namespace ng
