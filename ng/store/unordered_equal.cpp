/*
 * Tests equality by bringing both sides to one form: itemsFlatten merges products and the
 * quotients inside them, naiveSorted orders commutative operands, and Equal compares the results.
 * Both rewrites work from the leaves up. Flattening has to come first, because merged products
 * bring together factors that must be sorted as one list.
 */
#include "ng/store/unordered_equal.h"

#include <vector>

#include "ng/store/structural_order.h"

namespace ng {

namespace {

// A new node of x's kind over the given operands: Size kept for n-ary
// kinds, Flags 0.
Expr rebuild(Memory& m, Expr x, const std::vector<Expr>& operands) {
  if (Arity(x.Type) < 0) return Expr{x.Type, 0, x.Size, m.NewL1(operands)};
  return Expr{x.Type, 0, 0, m.NewAll(operands)};
}

// The factors of a product, or the expression itself.
void appendUnorderedFactors(const Memory& m, Expr x, std::vector<Expr>& out) {
  if (x.Type == ExprType::Mul) {
    for (const Expr f : m.List(x)) out.push_back(f);
  } else {
    out.push_back(x);
  }
}

}  // namespace

Expr naiveSorted(Memory& m, Expr x) {
  if (x.IsLeaf()) return x;
  std::vector<Expr> operands;
  operands.reserve(OperandCount(x));
  for (const Expr c : m.Operands(x)) operands.push_back(naiveSorted(m, c));
  // The operands are sorted inside first, so a*b and b*a already compare equal here.
  if (Commutative(x.Type)) naiveSort(m, operands);
  return rebuild(m, x, operands);
}

std::pair<Expr, bool> itemsFlatten(Memory& m, Expr x) {
  if (x.IsLeaf()) return {x, true};
  std::vector<Expr> operands;
  operands.reserve(OperandCount(x));
  for (const Expr c : m.Operands(x)) {
    const auto [y, ok] = itemsFlatten(m, c);
    if (!ok) return {x, false};
    operands.push_back(y);
  }
  if (x.Type != ExprType::Mul) return {rebuild(m, x, operands), true};

  std::vector<Expr> num, den;
  for (const Expr f : operands) {
    // For example a * ((b*c) / d) collects a, b, c above and d below, giving (a*b*c) / d.
    if (f.Type == ExprType::Div) {
      const auto [p, q] = m.Take2(f);
      if (!IsOne(p)) appendUnorderedFactors(m, p, num);
      appendUnorderedFactors(m, q, den);
    } else {
      appendUnorderedFactors(m, f, num);
    }
  }
  const auto [n, okN] = m.MulL(num);
  if (den.empty()) return {n, okN};
  const auto [d, okD] = m.MulL(den);
  if (!okN || !okD) return {x, false};
  return {m.Div(n, d), true};
}

bool UnorderedEqual(Memory& m, Expr a, Expr b) {
  const auto [fa, okA] = itemsFlatten(m, a);
  const auto [fb, okB] = itemsFlatten(m, b);
  // With only one side flattened the shapes could differ for equal inputs, so both originals are
  // used instead.
  if (okA && okB) {
    a = fa;
    b = fb;
  }
  return Equal(m, naiveSorted(m, a), naiveSorted(m, b));
}

}  // namespace ng
