/*
 * Fills the list and, when it outgrows its storage, moves the entries as raw bytes into a larger
 * heap block.
 */
#include "ng/calculus/local_coefficients.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ng {

localCoefficients::localCoefficients(std::size_t n, Expr value) {
  reserve(n);
  std::fill_n(data_, n, value);
  size_ = n;
}

void localCoefficients::assign(std::span<const Expr> list) {
  // Emptied first, so that grow copies none of the old entries.
  size_ = 0;
  reserve(list.size());
  if (!list.empty()) std::memcpy(data_, list.data(), list.size() * sizeof(Expr));
  size_ = list.size();
}

void localCoefficients::releaseBlock() noexcept {
  ::operator delete(data_);
  data_ = inline_.items;
  capacity_ = kInline;
}

void localCoefficients::grow(std::size_t n) {
  // Allocated before any member changes: if new throws, data_ still owns the old block.
  Expr* block = static_cast<Expr*>(::operator new(n * sizeof(Expr)));
  if (size_ > 0) std::memcpy(block, data_, size_ * sizeof(Expr));
  if (onHeap()) ::operator delete(data_);
  data_ = block;
  capacity_ = n;
}

}  // namespace ng
