#pragma once
// Exact rational arithmetic for series whose coefficients are numbers: sums
// of products of integers and integer quotients computed in 64-bit
// fractions (with 128-bit intermediates), so that only the final
// coefficient has to fit the engine's 32-bit integers (the terms of 1/12! · (1/2)^12 do not, the coefficient of
// x^12 in √(1+x) does). The result is the reduced fraction the simplifier
// would give for the same sum; whatever overflows here, or does not fit in
// the end, is left to the simplifier, which then reports the overflow.

#include <cstdint>
#include <optional>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/store/int32.h"

namespace ng {

class localRational {
 public:
  localRational() = default;
  static localRational Integer(std::int64_t n) { return localRational(n, 1); }
  // 1/k for k >= 1.
  static localRational Inverse(std::int64_t k) { return localRational(1, k); }

  // The value of an integer literal or a quotient of two integer literals
  // with a non-zero denominator; none for anything else.
  static std::optional<localRational> Of(const Memory& m, Expr x) {
    if (x.Type == ExprType::Integer) return Integer(x.Value);
    return ofQuotient(m, x);
  }

  // Whether Of gives a value, told without reducing it.
  static bool IsNumber(const Memory& m, Expr x) {
    if (x.Type == ExprType::Integer) return true;
    if (x.Type != ExprType::Div) return false;
    const auto [n, d] = m.Take2(x);
    return n.Type == ExprType::Integer && d.Type == ExprType::Integer && d.Value != 0;
  }

  bool IsZero() const { return num_ == 0; }
  bool IsOne() const { return num_ == 1 && den_ == 1; }
  std::int64_t Numerator() const { return num_; }
  std::int64_t Denominator() const { return den_; }
  // Whether ToExpr gives a literal: both parts inside 32 bits.
  bool FitsExpr() const { return num_ >= -kMaxInt32 && num_ <= kMaxInt32 && den_ <= kMaxInt32; }

  // In place; false, leaving the value unspecified, on overflow. Zeros,
  // ones and integers, most of the terms, are handled inline, and the calls
  // are forced inline: the compiler leaves some of the recurrences' calls
  // out of line, where the call costs as much as the fast path.
  [[gnu::always_inline]] bool Add(const localRational& b) {
    if (b.num_ == 0) return true;
    if (num_ == 0) {
      *this = b;
      return true;
    }
    if (den_ == 1 && b.den_ == 1) {
      return !__builtin_add_overflow(num_, b.num_, &num_) && num_ != INT64_MIN;
    }
    return addFraction(b);
  }
  [[gnu::always_inline]] bool Mul(const localRational& b) {
    if (num_ == 0 || (b.num_ == 1 && b.den_ == 1)) return true;
    if (b.num_ == 0) {
      *this = b;
      return true;
    }
    if (den_ == 1 && b.den_ == 1) {
      return !__builtin_mul_overflow(num_, b.num_, &num_) && num_ != INT64_MIN;
    }
    return mulFraction(b);
  }

  // The product by -1, which never fails: no value is the most negative.
  void Negate() { num_ = -num_; }

  // The canonical simplified literal, or none when a part leaves 32 bits.
  std::optional<Expr> ToExpr(MemoryContext& ctx) const;

 private:
  localRational(std::int64_t n, std::int64_t d) : num_(n), den_(d) {}
  static std::optional<localRational> ofQuotient(const Memory& m, Expr x);
  bool addFraction(const localRational& b);
  bool mulFraction(const localRational& b);

  std::int64_t num_ = 0;
  std::int64_t den_ = 1;  // positive; the fraction is reduced
};

}  // namespace ng
