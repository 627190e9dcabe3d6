#pragma once
// Numeric integration on the fixed grid of ng/numeric/integration_grid.h: the
// interval is mapped onto [0, 1] by a substitution chosen by which bounds
// are finite, the transformed integrand is evaluated once per sample as one
// vector over the 780 grid points, and the composite Gauss-Legendre sum is
// taken. The grid never adapts; instead the end panels are tested for growth
// the rule cannot integrate, which fails the sample (flag 3, NaN).
//
// An end panel that passes only because its growth towards the end stays
// within the ratio bound, while its slope there grows like that of a
// singularity (d^-p or ln d at the end), keeps its value but sets flag 3 as
// well: such values have only a few correct digits, and the entry points
// must not show them with 34.

#include <cstdint>

#include "df/complex.h"
#include "df/real.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/numeric/integration_grid.h"
#include "ng/store/expr.h"
#include "ng/values/complex_list.h"
#include "ng/values/numeric.h"

namespace ng {

class MemoryContext;

// The integral of f over x for n samples. A null bound is infinite (lower:
// −∞, upper: +∞); a bound that is given may still hold no value (its
// evaluation failed), which reads as NaN. The bindings are those of the
// enclosing evaluation; the result carries the integrand's unit times the
// variable's.
OptNumeric integralN(MemoryContext& ctx, Expr f, std::int32_t x, const OptNumeric* lower,
                     const OptNumeric* upper, const NumericBindings& bindings, int n,
                     NumericException& exc);

// The integral over [0, 1] of g in the grid variable t, for one sample.
// The first call fixes the unit cell, later calls convert to it.
df::Complex integrate(MemoryContext& ctx, Expr g, std::int32_t t, const integralScheme& scheme,
                      const NumericBindings& bindings, UnitCell& unit, NumericException& exc);

// How an end segment passed its test.
enum class boundVerdict : std::uint8_t {
  Refused,
  Accepted,
  // Accepted only by the growth-ratio bound.
  AcceptedByRatio,
};

// The end test of one part (real or imaginary) of the values over one end
// segment against the largest magnitude of that part on the inner segments.
// An absent list accepts.
boundVerdict checkBound1(const ComplexList& values, df::Real (*part)(df::Complex),
                         const integralSegment& seg, df::Real max);
// Both parts: the real one first, the imaginary one only when it accepts.
boundVerdict checkBound(const ComplexList& values, const integralSegment& seg, df::Real maxRe,
                        df::Real maxIm);

// Whether the values of an end segment that passed by the ratio bound grow
// like a singularity at the end: in the outermost panel, the step between
// the two outermost points is many times the step between the two innermost
// ones (the nodes lie symmetrically, so both pairs are equally far apart).
// A smooth integrand changes its slope little across one panel of 1/512.
bool singularEnd(const ComplexList& values, const integralSegment& seg);

}  // namespace ng
