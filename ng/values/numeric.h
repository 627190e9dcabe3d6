#pragma once
// Numeric values: what numeric evaluation gives a node, for many samples at
// once (one per graph point, one per quadrature point, one for a worksheet
// line). The values of all samples lie in one flat list of decimal complex
// numbers; a scalar sample is one value, a matrix sample rows × columns
// values in row-major order. One unit holds for every value.
//
// Units: an absent unit means that no unit is fixed (the literal 0, an empty
// sum), which is not the empty (dimensionless) unit. A value whose unit is
// absent converts to any unit with factor 1; a value with a unit never
// converts to an absent target.
//
// Failures never throw here: they set flags in the evaluation's shared
// NumericException and give absent lists. A Numeric is never changed after it
// is built; lists are shared, and a conversion by factor 1 hands out the very
// same list.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "df/complex.h"
#include "ng/units/unit.h"
#include "ng/values/complex_list.h"

namespace ng {

// The four failure flags of one evaluation; steps only ever set them.
struct NumericException {
  bool NotAvailable = false;          // 0: no value (also every invalid decimal operation)
  bool UnitConversionFailed = false;  // 1: a conversion between different dimensions
  bool UnitInvalid = false;           // 2: a unit operation that failed
  bool IntegrationFailed = false;     // 3: numeric integration failed

  bool Any() const {
    return NotAvailable || UnitConversionFailed || UnitInvalid || IntegrationFailed;
  }
  friend bool operator==(const NumericException&, const NumericException&) = default;
};

// One matrix sample: its columns and its elements, row-major, usually a
// slice of a numeric value's list.
struct matrix {
  int rowSize = 0;
  ComplexList elements;

  int rows() const {
    util::Assert(rowSize > 0, "");
    return elements.size() / rowSize;
  }
  std::pair<int, int> size2() const { return {rows(), rowSize}; }
  df::Complex get(int i, int j) const { return elements[i * rowSize + j]; }
};

// One view per sample; absent when the value is.
using MatrixViews = std::optional<std::vector<matrix>>;

struct Numeric;
using OptNumeric = std::optional<Numeric>;

struct Numeric {
  // Values per sample: 0 or 1 for a scalar (readers take 0 as 1), rows ×
  // columns for a matrix.
  int GroupSize = 0;
  // Columns of a matrix sample; 0 for a scalar.
  int RowSize = 0;
  ng::Unit Unit;
  // samples × group size values; absent only in a result that failed.
  ComplexList Value;
  NumericException Exception;

  // A scalar value of these samples.
  static Numeric Scalar(ng::Unit unit, ComplexList values) {
    return Numeric{0, 0, std::move(unit), std::move(values), {}};
  }

  int Group() const { return GroupSize > 1 ? GroupSize : 1; }

  // The value in another unit; none when the dimensions differ or the
  // conversion factor is invalid (then unitFlag is set). Factor 1 shares the
  // list.
  OptNumeric ToUnit(const ng::Unit& target, bool& unitFlag) const;
};

// The values of v read as n samples: exactly one of the two is present when
// v is present and (with a target) converts.
struct NumericValues {
  ComplexList scalars;
  MatrixViews matrices;
};

// v's list in the target unit: flag 1 when the dimensions differ, flag 2 for
// an invalid factor; v's own list for factor 1, else a new one.
ComplexList conv(const OptNumeric& v, const Unit& target, NumericException& F);

// v's list, converted when a target is given, cut into n samples. A list of
// the wrong length is a programming error.
NumericValues values(const OptNumeric& v, const Unit* target, NumericException& F, int n);
// The scalar list of values(); absent for a matrix value, which has no value
// where a scalar is needed (flag 0).
ComplexList scalarL(const OptNumeric& v, const Unit* target, NumericException& F, int n);

// The unit of the first value read through a cell: every later value is
// converted to it.
using UnitCell = std::optional<Unit>;
ComplexList scalarL2(const OptNumeric& v, UnitCell& cell, NumericException& F, int n);

struct MatrixRead {
  MatrixViews views;
  Unit unit;
  int rows = 1;
  int cols = 1;
};
// The matrix views of v with its unit and shape; an absent v gives no views,
// an absent unit and 1 × 1. A scalar v is a programming error.
MatrixRead matrixL(const OptNumeric& v, int n);
// The same converted to the target unit (flag 1 on another dimension); the
// unit of the result is the target's and is not returned.
MatrixRead matrixL1(const OptNumeric& v, const Unit& target, NumericException& F, int n);

// The one 32-bit integer that every sample holds exactly (finite, exactly
// real, integral); false for an absent list or any other sample.
std::pair<std::int32_t, bool> getSingleInt32(const ComplexList& l);

}  // namespace ng
