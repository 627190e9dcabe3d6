/*
 * Integrates an expression for each sample by mapping the range onto the unit interval and taking
 * a weighted sum over fixed points. integralN reads the bounds, builds the substitution and its
 * factor once as expressions, and then binds the numbers of each sample and calls integrate. That
 * evaluates the whole grid in one go, tests the two end segments against the inner ones, and sums
 * only if both pass. The samples share one unit cell, so their order matters for which unit the
 * result takes. An integral without bounds is split at 0 and comes back through integralN twice.
 */
#include "ng/numeric/integral_numeric.h"

#include <optional>
#include <utility>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/substitution.h"
#include "ng/store/optimize.h"
#include "ng/units/unit.h"
#include "ng/values/elementwise.h"
#include "util/panic.h"

namespace ng {

namespace {

using df::Complex;
using df::Real;

// Every sample of one binding is repeated this many times.
constexpr int kGridPoints = 780;

// A step between the two outermost points of an end panel larger than this
// many times the step between its two innermost points marks a singular end.
constexpr int kSingularSlopeRatio = 8;

// Sample i of v (its whole group) repeated for every grid point; an absent
// value stays absent.
OptNumeric sampleRepeated(const OptNumeric& v, int i) {
  if (!v || !v->Value) return std::nullopt;
  const int g = v->Group();
  ComplexListBuilder b(kGridPoints * g);
  // Samples lie one after another, g entries each: for 2×2 matrices g is 4, sample 2 starts at
  // entry 8, and the repeated list has 780 · 4 = 3120 entries.
  const Complex* from = v->Value.data() + static_cast<std::ptrdiff_t>(i) * g;
  for (int p = 0; p < kGridPoints; ++p) {
    for (int j = 0; j < g; ++j) b[p * g + j] = from[j];
  }
  return Numeric{v->GroupSize, v->RowSize, v->Unit, std::move(b).Done(), {}};
}

// One value of a list repeated for every grid point (NaN for an absent list).
Numeric boundRepeated(const ComplexList& values, int i, const Unit& unit) {
  const Complex z = values ? values[i] : df::NaN_C;
  return Numeric::Scalar(unit, ComplexList::Filled(kGridPoints, z));
}

// Σ weight × (factor × part) over the segment, real and imaginary parts apart.
Complex segmentSum(const ComplexList& v, const integralSegment& seg, bool* flag) {
  Real re = df::Zero, im = df::Zero;
  for (int i = seg.start; i < seg.end; ++i) {
    // A segment is a row of panels with ten points each, all using the same ten weights: the point
    // at start + 23 is the fourth of the third panel and takes weight[3]. The factor, half the
    // panel's width, scales the rule from [−1, 1] to the panel.
    const Real w = seg.weight[(i - seg.start) % 10];
    re = df::Add(re, df::Mul(w, df::Mul(seg.factor, v[i].X, flag), flag), flag);
    im = df::Add(im, df::Mul(w, df::Mul(seg.factor, v[i].Y, flag), flag), flag);
  }
  return Complex{re, im};
}

}  // namespace

// Goes from the cheapest test to the most specific one: size against the inner maximum, then
// direction, then growth. Most of the steps can end the test early, so a later step may rely on
// what the earlier ones ruled out.
boundVerdict checkBound1(const ComplexList& values, Real (*part)(Complex),
                         const integralSegment& seg, Real max) {
  if (!values) return boundVerdict::Accepted;
  const auto v = [&](int i) { return part(values[i]); };

  // 1. Does the part change sign within the segment?
  int s0 = 0;
  bool signChange = false;
  for (int i = seg.start; i < seg.end; ++i) {
    const Real x = v(i);
    // A NaN says nothing about growth. The segment passes, and the NaN reaches the result through
    // the sum.
    if (x.NaN()) return boundVerdict::Accepted;
    const int s = x.Sign();
    // Zeros have no sign: 1, 0, 2 has no sign change, while 1, 0, −2 has one.
    if (s == 0) continue;
    if (s0 == 0) {
      s0 = s;
    } else if (s != s0) {
      signChange = true;
      break;
    }
  }

  // 2. The threshold from the inner maximum.
  bool unused = false;
  const Real factor =
      signChange ? IntegrationBoundFactorSignChange() : IntegrationBoundFactorOneSign();
  // With an inner maximum of 4 the threshold is 4.04 for values of one sign and 2 when the sign
  // changes. With a maximum of 0 it is 0, so each nonzero end value lies beyond it.
  const Real T = df::Mul(max, factor, &unused);
  if (T.NaN()) return boundVerdict::Accepted;
  // An infinite threshold would let everything pass in step 3, so it is refused first.
  if (T.Inf()) return boundVerdict::Refused;

  // 3. Nothing beyond it: accepted.
  bool exceeds = false;
  for (int j = seg.end - 1; j >= seg.start && !exceeds; --j)
    exceeds = df::Greater(df::Abs(v(j)), T);
  if (!exceeds) return boundVerdict::Accepted;

  // 4. Beyond it, the values must move one way only.
  int F = 0;
  // In both end segments the index runs outwards, so k − 1 to k is a step towards 0 on the left
  // side and towards 1 on the right.
  for (int k = seg.start + 1; k < seg.end; ++k) {
    const Real a = v(k - 1), b = v(k);
    const int dir = df::Less(a, b) ? 1 : df::Less(b, a) ? -1 : 0;
    // Equal neighbours give no direction: 1, 1, 2 counts as rising, whereas 1, 2, 1 turns round
    // and is refused.
    if (dir == 0) continue;
    if (F == 0) {
      F = dir;
    } else if (dir != F) {
      return boundVerdict::Refused;
    }
  }

  // 5. Only growth of the magnitude towards the end needs the ratio bound.
  if (F == 0) return boundVerdict::Accepted;
  const Real out = v(seg.end - 1);
  // The magnitude grows when the values rise to a positive end or fall to a negative one. A run
  // from −5 up to −1 rises but shrinks towards 0, so it is accepted without the ratio test.
  const bool grows = (F == 1 && df::Greater(out, df::Zero)) || (F == -1 && df::Less(out, df::Zero));
  if (!grows) return boundVerdict::Accepted;

  // 6. The growth ratio against √(2L / lastDist).
  bool invalid = false;
  const Real in = df::Abs(v(seg.start));
  // The growth relative to the innermost value: from 2 to 20 gives r = 9. For the 80 points of an
  // end segment and a lastDist of about 0.0261, the limit s is √(160 / 0.0261), roughly 78, so
  // this passes.
  const Real r = df::Div(df::Sub(df::Abs(out), in, &invalid), in, &invalid);
  const Real L = df::Number(seg.length());
  const Real s =
      df::Sqrt(df::Div(df::Mul(df::Two(), L, &invalid), seg.lastDist, &invalid), &invalid);
  if (invalid) return boundVerdict::Refused;
  if (df::Less(s, r)) return boundVerdict::Refused;
  return boundVerdict::AcceptedByRatio;
}

boundVerdict checkBound(const ComplexList& values, const integralSegment& seg, Real maxRe,
                        Real maxIm) {
  const boundVerdict re = checkBound1(values, df::Re, seg, maxRe);
  if (re == boundVerdict::Refused) return re;
  const boundVerdict im = checkBound1(values, df::Im, seg, maxIm);
  if (im == boundVerdict::Refused) return im;
  // The weaker verdict wins, because it is what makes integrate look at the end with singularEnd.
  return re == boundVerdict::AcceptedByRatio || im == boundVerdict::AcceptedByRatio
             ? boundVerdict::AcceptedByRatio
             : boundVerdict::Accepted;
}

bool singularEnd(const ComplexList& values, const integralSegment& seg) {
  // The last panel must be complete: step(seg.end - 9) below also reads the value at seg.end - 10.
  if (!values || seg.length() < 10) return false;
  bool unused = false;
  const auto step = [&](int i) {
    return df::AbsC(df::SubC(values[i], values[i - 1], &unused), &unused);
  };
  const Real outer = step(seg.end - 1);
  const Real inner = step(seg.end - 9);
  // With an inner step of 0.1 the limit is 0.8, so an outer step of 1 marks a singular end and one
  // of 0.5 does not. After an inner step of 0, each positive outer step does.
  return df::Greater(outer, df::Mul(inner, df::Number(kSingularSlopeRatio), &unused));
}

Complex integrate(MemoryContext& ctx, Expr g, std::int32_t t, const integralScheme& scheme,
                  const NumericBindings& bindings, UnitCell& unit, NumericException& exc) {
  // The caller has already repeated the other bindings over the grid, so t and they line up point
  // by point and g is evaluated as if for 780 samples.
  const NumericBindings B = bindings.Inserted(t, *scheme.input);
  NumericCache cache;
  const OptNumeric value = evalN(ctx, g, B, &cache, kGridPoints, exc);
  const ComplexList v = scalarL2(value, unit, exc, kGridPoints);
  if (!v) {
    // No value, or a matrix: nothing to sum.
    exc.NotAvailable = true;
    return df::NaN_C;
  }

  // The maxima come from the inner segments alone. If the end values counted too, a steep end
  // would raise the threshold it is measured against.
  Real maxRe = df::Zero, maxIm = df::Zero;
  for (const integralSegment* seg : {&scheme.innerL, &scheme.innerR}) {
    for (int i = seg->start; i < seg->end; ++i) {
      df::SetMax(&maxRe, df::Abs(v[i].X));
      df::SetMax(&maxIm, df::Abs(v[i].Y));
    }
  }
  bool approximate = false;
  for (const integralSegment* seg : {&scheme.boundL, &scheme.boundR}) {
    const boundVerdict verdict = checkBound(v, *seg, maxRe, maxIm);
    // One refused end fails the whole sample, and nothing is summed.
    if (verdict == boundVerdict::Refused) {
      exc.IntegrationFailed = true;
      return df::NaN_C;
    }
    approximate = approximate || (verdict == boundVerdict::AcceptedByRatio && singularEnd(v, *seg));
  }
  if (approximate) exc.IntegrationFailed = true;

  bool* flag = &exc.NotAvailable;
  const Complex inner =
      df::AddC(segmentSum(v, scheme.innerL, flag), segmentSum(v, scheme.innerR, flag), flag);
  const Complex ends =
      df::AddC(segmentSum(v, scheme.boundL, flag), segmentSum(v, scheme.boundR, flag), flag);
  return df::AddC(inner, ends, flag);
}

namespace {

// The integral over (−∞, +∞) as the sum of the halves at 0.
OptNumeric twoSided(MemoryContext& ctx, Expr f, std::int32_t x, const NumericBindings& bindings,
                    int n, NumericException& exc) {
  // The zero has a null unit, so it does not fix the unit of the variable; integralN then takes
  // that from the variable's dimension.
  const OptNumeric zero = Numeric::Scalar(Unit(), ComplexList::Filled(n, df::ZeroC));
  const OptNumeric I1 = integralN(ctx, f, x, nullptr, &zero, bindings, n, exc);
  const OptNumeric I2 = integralN(ctx, f, x, &zero, nullptr, bindings, n, exc);
  // Each half has one finite bound, so the calls above do not split again. Such a half has no
  // value only if its substitution was not exact; failed samples arrive as NaN in the list.
  if (!I1 || !I2) return std::nullopt;
  const ComplexList a = values(I1, nullptr, exc, n).scalars;
  // The second half is read in the unit of the first, so that the two can be added.
  const ComplexList b = values(I2, &I1->Unit, exc, n).scalars;
  const ComplexList sum = apply2(df::AddC, a, b, &exc.NotAvailable, n);
  if (!sum) return std::nullopt;
  return Numeric::Scalar(I1->Unit, sum);
}

}  // namespace

OptNumeric integralN(MemoryContext& ctx, Expr f, std::int32_t x, const OptNumeric* lower,
                     const OptNumeric* upper, const NumericBindings& bindings, int n,
                     NumericException& exc) {
  util::Assert(n >= 1, "invalid argument");
  if (!lower && !upper) return twoSided(ctx, f, x, bindings, n, exc);

  // The bounds enter the integrand as symbols and not as numbers. The substitution and the
  // optimizing are thus done once, and the loop at the end binds the symbols anew for each sample.
  const Expr t = Expr::Symbol(ctx.Temp());
  const Expr A = Expr::Symbol(ctx.Temp());
  const Expr B = Expr::Symbol(ctx.Temp());
  const Expr D = Expr::Symbol(ctx.Temp());

  // The bound values and the unit U of the variable.
  ComplexList lo, hi, widths;
  Unit U;
  if (lower && upper) {
    lo = values(*lower, nullptr, exc, n).scalars;
    if (*lower) U = (*lower)->Unit;
    // The lower bound decides the unit if it has one: from 1 m to 50 cm the upper bound is read as
    // 0.5. A lower bound without a unit leaves the choice to the upper one.
    if (U) {
      hi = values(*upper, &U, exc, n).scalars;
    } else {
      hi = values(*upper, nullptr, exc, n).scalars;
      if (*upper) U = (*upper)->Unit;
    }
    // The straight segment between the bounds, complex ones included.
    widths = apply2(df::SubC, hi, lo, &exc.NotAvailable, n);
  } else if (lower) {
    lo = values(*lower, nullptr, exc, n).scalars;
    if (*lower) U = (*lower)->Unit;
  } else {
    hi = values(*upper, nullptr, exc, n).scalars;
    if (*upper) U = (*upper)->Unit;
  }
  if (!U) U = DimensionUnit(dimVar(ctx, x));
  // One unit of the variable. It gives the dimensionless ratio t / (1 − t) the dimension of the
  // bound it is added to or subtracted from.
  const Expr u = Expr::Symbol(ctx.TempQty(Quantity{df::OneC, U}));

  // x = φ(t) with its factor J.
  Memory& m = ctx.Mem();
  Expr phi, J;
  if (lower && upper) {
    // Linear in t: for bounds 2 and 5, D is 3 and t = 0.5 gives x = 3.5. Reversed bounds make D
    // negative, which gives the integral its sign.
    phi = ctx.Add({A, ctx.Mul({D, t})});
    J = D;
  } else {
    const Expr oneMinusT = m.Sub(Expr::Integer(1), t);
    const Expr ratio = ctx.Div(ctx.Mul({u, t}), oneMinusT);
    // At t = 0 x is the finite bound, at t = 0.5 it is one unit away, at t = 0.9 nine units, and
    // it grows without limit towards t = 1. For an upper bound x runs downwards, but the minus
    // sign of the derivative cancels with the reversed direction, so J is the same in both cases.
    phi = lower ? ctx.Add({A, ratio}) : m.Sub(B, ratio);
    J = ctx.Div(u, m.Pow(oneMinusT, Expr::Integer(2)));
  }
  const Substituted s = subst(ctx, ctx.Mul({f, J}), x, phi, 0);
  if (!s.Exact) {
    exc.NotAvailable = true;
    return std::nullopt;
  }
  std::optional<HashConsTable> table;
  const Expr g = Optimize(ctx.Mem(), s.Result, table);

  const integralScheme& scheme = IntegrationScheme();
  ComplexListBuilder result(n);
  // Declared outside the loop so that all samples end up in one unit, as the result holds a single
  // unit for the list.
  UnitCell unit;
  for (int i = 0; i < n; ++i) {
    NumericBindings Bi;
    for (const auto& [symbol, value] : bindings) Bi = Bi.Inserted(symbol, sampleRepeated(value, i));
    // Only the symbols that occur in φ are bound: A with a lower bound, D as well when both are
    // given, and B when there is just an upper one.
    if (lower) Bi = Bi.Inserted(A.Value, boundRepeated(lo, i, U));
    if (lower && upper) Bi = Bi.Inserted(D.Value, boundRepeated(widths, i, U));
    if (!lower) Bi = Bi.Inserted(B.Value, boundRepeated(hi, i, U));
    result[i] = integrate(ctx, g, t.Value, scheme, Bi, unit, exc);
  }
  return Numeric::Scalar(unit ? *unit : Unit(), std::move(result).Done());
}

}  // namespace ng
