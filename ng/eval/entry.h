#pragma once
// The engine's entry points, called by the evaluation service on its
// evaluation thread (ng/eval/evaluation_thread.h) within one run: the exact
// result of a line, the series of an approximation window, the guard before
// numeric work, the numeric value of a line and the samples of a graph.
//
// Each writes its stage into the caller's cell before anything else, so that
// the caller can file an escaping failure under the exact (1) or the numeric
// (2) result. Every failure is an engine failure (ng::Error) with its code;
// nothing is returned on failure, and cells appended before it stay in the
// arena unreferenced. An expression nesting deeper than the engine's budget
// fails with ErrorType::RecursionTooDeep before anything recursive touches it.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ng/units/dimension.h"
#include "ng/units/unit.h"
#include "ng/values/complex_list.h"
#include "ng/values/numeric.h"
#include "util/hash_set.h"

namespace ng {

inline constexpr int kStageSymbolic = 1;
inline constexpr int kStageNumeric = 2;

// The exact value of x under the run's definitions, in display form, equal
// subtrees sharing one node.
Expr EvalSymbolic(MemoryContext& run, Expr x, int& stage);

// A series in ascending powers of its variable: the sum over j of
// Coefficients[j] · variable^(Start + j).
struct Series {
  std::vector<Expr> Coefficients;
  std::int32_t Start = 0;
};

// The orders an approximation may ask for.
inline constexpr std::int32_t kMaxApproxOrder = 30;

// The series of x in the variable about 0 (about infinity when large) to the
// order, its coefficients in display form. Failures: 32 when the variable has
// an exact definition, 33 when x holds an unknown function of it, 34 when
// there is no series (also for an order outside 0 to 30), 35 when it has
// negative powers and pole is false.
Series EvalApprox(MemoryContext& run, Expr x, std::int32_t variable, bool large, std::int32_t order,
                  bool pole, int& stage);
// The last steps of EvalApprox on the series found in t (none when there is
// none): the pole test, the display form of each coefficient and, about
// infinity, the powers of 1/x turned into powers of x.
Series finishApprox(MemoryContext& run, const std::optional<Series>& found, bool large, bool pole);

// Fails with 28, quoting the first subexpression that cannot be evaluated
// numerically, unless every symbol of x has a value (extra symbols count as
// having one; extra may be null) and every kind can be evaluated.
void RequireNumericAvailable(MemoryContext& run, Expr x, const util::Set<std::int32_t>* extra,
                             int& stage);

// The value of x for one sample. A value without a unit gets the base units
// of the dimension, or the dimensionless unit when none is given. Failures:
// 30 for an invalid unit, else 29 when numeric integration failed; the other
// flags travel inside the value.
Numeric EvalNumeric(MemoryContext& run, Expr x, const std::optional<Dimension>& dimension,
                    int& stage);

// The values of x with the variable bound to each sample (in the variable's
// unit, which may be absent); samples outside the variable's range become
// NaN first. No samples (an absent or empty list) give an empty value.
// Failures: 32 when the variable has an exact or numeric definition, 30 for
// an invalid unit; the other flags travel inside the value.
Numeric EvalGraph(MemoryContext& run, Expr x, std::int32_t variable, const ComplexList& samples,
                  const Unit& unit, int& stage);

// The samples with every one outside the variable's range replaced by NaN
// (both parts); the very list given when all lie in the range.
ComplexList sanitize(MemoryContext& run, const ComplexList& samples, std::int32_t variable);

}  // namespace ng
