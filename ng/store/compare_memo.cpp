/*
 * Stores an order, sizing the table first because index masks by its size.
 */
#include "ng/store/compare_memo.h"

namespace ng {

void CompareMemo::Add(Expr a, Expr b, int order) {
  if (slots_.empty()) slots_.resize(kSlots);
  slots_[index(a, b)] = Slot{NodeKey(a), NodeKey(b), order};
}

}  // namespace ng
