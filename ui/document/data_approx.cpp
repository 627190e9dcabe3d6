/*
 * Supplies the starting record of an approximation window and reads its stored condition as a
 * flag.
 */
#include "ui/document/data_approx.h"

namespace ui {

Approx BlankApprox() {
  return Approx{ExprBlank(), ExprBlank(), ApproxCond{"small"}, 1, false};
}

bool Load(const ApproxCond& cond) {
  if (cond.V == "large") return true;
  if (cond.V == "small") return false;
  return missingValue(cond, false);
}

}  // namespace ui
