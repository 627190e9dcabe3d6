/*
 * Reads the flat sample lists of numeric values in the unit a caller asks for and cuts them into
 * scalars or matrix views. The list readers go through values(), which takes the list as it stands
 * or converts it with conv(), then splits it by group size. A failed conversion sets a flag and
 * gives an absent result, so callers test what they get before using it.
 */
#include "ng/values/numeric.h"

#include "ng/values/elementwise.h"

namespace ng {

namespace {

// Every value times a real factor.
ComplexList scaled(const ComplexList& list, const UnitFactor& factor, bool* flag) {
  const df::Complex f = factor.Val().Complex();
  // The count is the whole list, not the number of samples, so each element of a matrix sample is
  // scaled too.
  return apply1([&f](const df::Complex& z, bool* fl) { return df::MulC(z, f, fl); }, list, flag,
                list.size());
}

}  // namespace

OptNumeric Numeric::ToUnit(const ng::Unit& target, bool& unitFlag) const {
  const auto [factor, ok] = UnitAlign(target, Unit, &unitFlag);
  if (unitFlag || !ok) return std::nullopt;
  Numeric out = *this;
  out.Unit = target;
  // A finite positive factor makes no multiplication invalid: no flag.
  if (factor.NotOne()) out.Value = scaled(Value, factor, nullptr);
  return out;
}

ComplexList conv(const OptNumeric& v, const Unit& target, NumericException& F) {
  if (!v || !v->Value) return {};
  const auto [factor, ok] = UnitAlign(target, v->Unit, &F.UnitInvalid);
  if (!ok) {
    F.UnitConversionFailed = true;
    return {};
  }
  if (factor.IsOne()) return v->Value;
  return scaled(v->Value, factor, &F.NotAvailable);
}

namespace {

ComplexList listOf(const OptNumeric& v, const Unit* target, NumericException& F) {
  if (!v) return {};
  return target ? conv(v, *target, F) : v->Value;
}

}  // namespace

NumericValues values(const OptNumeric& v, const Unit* target, NumericException& F, int n) {
  const ComplexList list = listOf(v, target, F);
  if (!list) return {};
  const int g = v->Group();
  if (g == 1) {
    util::Assert(list.size() == n, "");
    return {list, std::nullopt};
  }
  // Both tests are needed: 13 values in groups of 6 still divide to 2 samples, and only the
  // remainder shows the stray value.
  util::Assert(list.size() % g == 0 && list.size() / g == n, "");
  std::vector<matrix> views;
  views.reserve(n);
  // With 12 values, a group of 6 and a row size of 3, the slices start at 0 and 6, each a 2 × 3
  // matrix.
  for (int s = 0; s < n; ++s) views.push_back(matrix{v->RowSize, list.Slice(s * g, g)});
  return {ComplexList(), std::move(views)};
}

ComplexList scalarL(const OptNumeric& v, const Unit* target, NumericException& F, int n) {
  // Tested before values(), which would return a matrix as absent scalars without setting a flag.
  if (v && v->Group() > 1) {
    F.NotAvailable = true;
    return {};
  }
  return values(v, target, F, n).scalars;
}

ComplexList scalarL2(const OptNumeric& v, UnitCell& cell, NumericException& F, int n) {
  if (!cell) {
    // An absent first value fixes the cell too, to the absent unit, and a later value that has a
    // unit then cannot convert.
    cell = v ? v->Unit : Unit();
    return v ? values(v, nullptr, F, n).scalars : ComplexList();
  }
  return values(v, &*cell, F, n).scalars;
}

namespace {

MatrixRead matrixRead(const OptNumeric& v, const Unit* target, NumericException& F, int n) {
  if (!v) return {};
  util::Assert(v->RowSize > 0, "");
  MatrixRead out;
  out.views = values(v, target, F, n).matrices;
  out.rows = v->Group() / v->RowSize;
  out.cols = v->RowSize;
  return out;
}

}  // namespace

MatrixRead matrixL(const OptNumeric& v, int n) {
  NumericException unused;  // nothing is converted, so nothing is flagged
  MatrixRead out = matrixRead(v, nullptr, unused, n);
  if (v) out.unit = v->Unit;
  return out;
}

MatrixRead matrixL1(const OptNumeric& v, const Unit& target, NumericException& F, int n) {
  return matrixRead(v, &target, F, n);
}

std::pair<std::int32_t, bool> getSingleInt32(const ComplexList& l) {
  if (!l) return {0, false};
  std::int32_t first = 0;
  for (int i = 0; i < l.size(); ++i) {
    const df::Complex& z = l[i];
    if (!z.Good()) return {0, false};
    const auto re = z.ExactlyReal();
    if (!re) return {0, false};
    const auto k = re->Number();
    // The first sample has nothing to match, hence i > 0: samples 3, 3 give 3, while 3, 4 fail at
    // the second.
    if (!k || (i > 0 && *k != first)) return {0, false};
    first = *k;
  }
  return {first, true};
}

}  // namespace ng
