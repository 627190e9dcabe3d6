#pragma once
// A stand-in for the simplifier in tests of the exact linear algebra on
// rational entries: sums, products and quotients of integers and fractions
// fold into one integer or one reduced fraction p/q (q > 1, the sign in p);
// numeric operands of a node with symbols fold among themselves; everything
// else stays as the canonical constructors made it. 32-bit overflow raises
// error 2 and a zero denominator error 3, as the simplifier would.

#include <optional>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/frac64.h"

namespace ng::testing {

class RationalFold {
 public:
  explicit RationalFold(MemoryContext& run) : run_(run) {}

  // The value of an integer or a quotient of two integers.
  std::optional<Frac64> Value(Expr x) const {
    if (x.Type == ExprType::Integer) return IntF(x.Value);
    if (x.Type != ExprType::Div) return std::nullopt;
    const auto [p, q] = run_->Take2(x);
    if (p.Type != ExprType::Integer || q.Type != ExprType::Integer) return std::nullopt;
    if (q.Value == 0) run_.Error1(ErrorType::DivisionByZero, x);
    return ReduceF(p.Value, q.Value);
  }

  Expr Make(Frac64 f) const {
    if (f.Den.V == 1) return Expr::Integer(f.Num.V);
    return run_.Div(Expr::Integer(f.Num.V), Expr::Integer(f.Den.V));
  }

  Expr Fold(Expr x) {
    switch (x.Type) {
      case ExprType::Add:
      case ExprType::Mul:
        return nary(x);
      case ExprType::Div: {
        const auto [a0, b0] = run_->Take2(x);
        const Expr a = Fold(a0), b = Fold(b0);
        const auto p = Value(a), q = Value(b);
        if (!p || !q) return run_.Div(a, b);
        if (IsZeroF(*q)) run_.Error1(ErrorType::DivisionByZero, x);
        return Make(checked(MulF(*p, ReduceF(q->Den.V, q->Num.V), &overflow_)));
      }
      default:
        return x;
    }
  }

 private:
  Expr nary(Expr x) {
    const bool sum = x.Type == ExprType::Add;
    Frac64 acc = sum ? ZeroF() : OneF();
    std::vector<Expr> rest;
    for (const Expr operand : run_->List(x).ToVector()) {
      const Expr y = Fold(operand);
      if (const auto v = Value(y)) {
        acc = checked(sum ? AddF(acc, *v, &overflow_) : MulF(acc, *v, &overflow_));
      } else {
        rest.push_back(y);
      }
    }
    if (!sum && IsZeroF(acc)) return Expr::Integer(0);
    if (rest.empty()) return Make(acc);
    rest.push_back(Make(acc));
    return sum ? run_.AddL(rest) : run_.MulL(rest);
  }

  Frac64 checked(Frac64 f) {
    if (overflow_) run_.Error(ErrorType::IntegerOverflow);
    return f;
  }

  MemoryContext& run_;
  bool overflow_ = false;
};

inline Expr FoldRational(MemoryContext& run, Expr x) {
  return RationalFold(run).Fold(x);
}

}  // namespace ng::testing
