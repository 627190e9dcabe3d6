/*
 * Decides whether edited variable options may be submitted, looking at just the range that applies
 * to the kind of key.
 */
#include "ui/options/varopt_validity.h"

namespace ui {

namespace {

bool isScalarSize(const MatrixRange& r) {
  return r.Row == 1 && r.Column == 1;
}

}  // namespace

bool VarKey_Named(const VarKey& key) {
  return key.Name && key.Name->type != ExprType::Blank;
}

bool VarOptItem_Valid(const VarOptItem& item) {
  if (!VarKey_Named(item.VarKey)) return false;
  // The item's own ranges are not examined here, so even a 1 × 1 matrix size passes.
  if (item.RangeDefault) return true;
  if (IsMatrix(item.VarKey))
    return !isScalarSize(item.MatrixRange) && !item.MatrixRange.Element.empty();
  return !item.ScalarRange.empty();
}

bool VarOptDefaults_Valid(const VarOptDefaults& defaults) {
  return !isScalarSize(defaults.MatrixRange);
}

}  // namespace ui
