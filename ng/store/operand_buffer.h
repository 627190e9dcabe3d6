#pragma once
// The rebuilt operands of one node while a walk over the expression works on
// it: on the stack for the usual few, on the heap beyond.

#include <array>
#include <span>
#include <vector>

#include "ng/store/expr.h"

namespace ng {

template <int Local>
class OperandBuffer {
 public:
  explicit OperandBuffer(int n) : n_(n) {
    if (n > Local) heap_.resize(n);
  }
  Expr& operator[](int i) { return heap_.empty() ? local_[i] : heap_[i]; }
  std::span<const Expr> Span() const {
    return heap_.empty() ? std::span<const Expr>(local_.data(), n_) : std::span<const Expr>(heap_);
  }

 private:
  int n_;
  std::array<Expr, Local> local_;
  std::vector<Expr> heap_;
};

}  // namespace ng
