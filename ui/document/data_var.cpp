/*
 * Supplies blank and default variable options and the order of variable keys. Names decide first
 * and arities only between equal names; the item list of VarOpt is kept in this order, so a change
 * here affects lists already sorted.
 */
#include "ui/document/data_var.h"

#include <algorithm>

#include "ui/document/var_dim.h"
#include "ui/expr/expr_text.h"
#include "util/text.h"

namespace ui {

namespace {

bool isSymbol(const ExprP& e) {
  return e && e->type == ExprType::Symbol;
}

// string::compare promises only the sign of its result, not its size, so it is reduced to -1, 0 or
// 1.
int sign(int c) {
  return (c > 0) - (c < 0);
}

}  // namespace

VarKey VarKey_Blank() {
  return VarKey{ExprBlank(), 0};
}

bool IsMatrix(const VarKey& key) {
  ExprP name = key.Name;
  if (name && name->type == ExprType::Scripts) name = name->children[0];
  return isSymbol(name) && util::MatchPrefix(name->content, kMatrixPrefix).second;
}

int VarKey_Name_Compare(const VarKey& a, const VarKey& b) {
  if (isSymbol(a.Name) && isSymbol(b.Name)) return sign(a.Name->content.compare(b.Name->content));
  return sign(String(a.Name).compare(String(b.Name)));
}

int VarKey_Compare(const VarKey& a, const VarKey& b) {
  if (const int c = VarKey_Name_Compare(a, b); c != 0) return c;
  return (a.Arity > b.Arity) - (a.Arity < b.Arity);
}

VarOptItem VarOptItem_Blank() {
  VarOptItem item;
  item.VarKey = VarKey_Blank();
  item.Dimension = StoreDimension(ng::Dimension());
  // Needed because the item's own ranges are still unset at this point.
  item.RangeDefault = true;
  return item;
}

int VarOptItem_CompareByKey(const VarOptItem& a, const VarOptItem& b) {
  return VarKey_Compare(a.VarKey, b.VarKey);
}

VarOpt VarOpt_Default() {
  VarOpt o;
  o.Defaults.ScalarRange.V = "real";
  o.Defaults.MatrixRange = MatrixRange{3, 1, {"real"}};
  return o;
}

}  // namespace ui
