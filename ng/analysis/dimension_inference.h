#pragma once
// Dimension inference: the physical dimension of an expression, computed
// bottom-up, with the first inconsistency found (a length added to a time,
// the sine of a mass, ...). User errors never throw: the failing node gets no
// dimension, the first error is kept in the caller's record, and inference
// goes on in the parents, so it always finishes.
//
// An absent result is undetermined (the literal 0 and what is built from it)
// or failed. Operands are inferred in the order each kind's rule names them,
// then the node's own checks run in their order; an operand that a rule does
// not name, or that follows a failed check, is not visited. Invalid dimension
// arithmetic (an exponent overflow, the reciprocal of an undetermined
// dimension, an invalid quantity unit) sets the caller's invalid flag.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/run/cache.h"
#include "ng/store/expr.h"
#include "ng/store/memory.h"
#include "ng/symbols/range.h"
#include "ng/symbols/symbol_context.h"
#include "ng/units/dimension.h"

namespace ng {

// The compiler shows the messages and raises 14, 20 and 21 itself.
enum class DimensionErrorType : std::int32_t {
  None = 0,
  SumOfDifferent = 1,
  MatrixOfDifferent = 2,
  InvalidDeterminant = 3,
  ExponentNotDimensionless = 4,
  LogArgumentNotDimensionless = 5,
  TrigArgumentNotDimensionless = 6,
  InverseTrigArgumentNotDimensionless = 7,
  LogBaseNotDimensionless = 8,
  IndexNotDimensionless = 9,
  BoundNotDimensionless = 10,
  ProductBodyNotDimensionless = 11,
  SpecialFunctionArgumentNotDimensionless = 12,
  Undetermined = 13,
  DefinitionSidesDiffer = 14,
  SubstValueDiffers = 15,
  LimitPointDiffers = 16,
  UpperBoundDiffers = 17,
  LowerBoundDiffers = 18,
  CoordinatesDiffer = 19,
  VariableDiffersFromSpecified = 20,
  FunctionDiffersFromSpecified = 21,
};

struct DimensionErrorSource {
  ng::Expr Expr;
  // Dimensionless when undetermined.
  ng::Dimension Dimension;
};

// The first error of an inference; None while there is none.
struct DimensionError {
  DimensionErrorType Type = DimensionErrorType::None;
  std::vector<DimensionErrorSource> SrcList;

  bool Failed() const { return Type != DimensionErrorType::None; }
};

using DimensionCache = Cache<std::optional<Dimension>>;

// The caches, the flag and the record are optional. A read cache hit returns
// the stored result and records nothing. With a write cache, every node
// visited stores its result on every exit, an exception included (absent for
// a node that failed or was left by the exception). The range cache serves
// the determinant's test of its operand's shape.
std::optional<Dimension> InferDimension(Expr x, const Memory& m, const NumericContext& nc,
                                        const DimensionCache* readCache, DimensionCache* writeCache,
                                        const RangeInfo& ri, Cache<Range>* rangeCache,
                                        bool* invalid, DimensionError* err);

// The same, dimensionless when absent.
inline Dimension InferDimension1(Expr x, const Memory& m, const NumericContext& nc,
                                 const DimensionCache* readCache, DimensionCache* writeCache,
                                 const RangeInfo& ri, Cache<Range>* rangeCache, bool* invalid,
                                 DimensionError* err) {
  return V(InferDimension(x, m, nc, readCache, writeCache, ri, rangeCache, invalid, err));
}

}  // namespace ng
