/*
 * Runs whole evaluations of an expression: symbolic, series, numeric and over sample points. The
 * entry points that take a stage set it before any work that can fail, so a caller can tell which
 * stage an error came from, and they check nesting before evaluating. EvalApprox passes its series
 * to finishApprox, and EvalGraph filters its samples through sanitize. The numeric evaluations do
 * not call RequireNumericAvailable themselves, so that check is left to the caller.
 */
#include "ng/eval/entry.h"

#include <algorithm>
#include <utility>

#include "ng/calculus/local_repr.h"
#include "ng/display/display.h"
#include "ng/eval/eval.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/numeric/numeric_available.h"
#include "ng/run/error.h"
#include "ng/run/nesting_budget.h"
#include "ng/simplify/inspect.h"
#include "ng/simplify/substitution.h"
#include "ng/store/builtin_symbols.h"
#include "ng/store/optimize.h"
#include "ng/symbols/range.h"

namespace ng {

namespace {

// The series of x in t about 0 to the order.
std::optional<Series> localSeries(MemoryContext& run, Expr x, std::int32_t t, std::int32_t order) {
  std::optional<localRepr> r = getLocalRepr(run, x, order, t);
  if (!r) return std::nullopt;
  return Series{std::vector<Expr>(r->coeff.begin(), r->coeff.end()), r->start};
}

}  // namespace

Expr EvalSymbolic(MemoryContext& run, Expr x, int& stage) {
  stage = kStageSymbolic;
  CheckNesting(run, x, true);
  // Display comes after evaluation because its ordering is for showing and differs from the
  // canonical one.
  const Expr shown = Display(run, Eval(run, x));
  std::optional<HashConsTable> table;
  return Optimize(run.Mem(), shown, table);
}

Series EvalApprox(MemoryContext& run, Expr x, std::int32_t variable, bool large, std::int32_t order,
                  bool pole, int& stage) {
  stage = kStageSymbolic;
  // Evaluation would replace a defined variable by its value, leaving nothing to expand in.
  if (run.Defined(variable)) run.Error1(ErrorType::AlreadyDefined, Expr::Symbol(variable));
  CheckNesting(run, x, true);
  const Expr value = Eval(run, x);
  const Expr t = Expr::Symbol(kSymAuxReal);
  // Putting 1/t for the variable turns an expansion at infinity into one about t = 0, which is
  // where localSeries expands.
  const Expr about = large ? run.Div(Expr::Integer(1), t) : t;
  const Substituted s = subst(run, value, variable, about, 0);
  // An inexact substitution means the variable could not be fully replaced by t, so a series in t
  // would not describe the value.
  if (!s.Exact) run.Error1(ErrorType::UnknownFunctionOfVariable, Expr::Symbol(variable));
  // The order comes from documents: one outside the range has no series.
  if (order < 0 || order > kMaxApproxOrder) run.Error(ErrorType::NoSeries);
  return finishApprox(run, localSeries(run, s.Result, t.Value, order), large, pole);
}

Series finishApprox(MemoryContext& run, const std::optional<Series>& found, bool large, bool pole) {
  if (!found) run.Error(ErrorType::NoSeries);
  // The test runs on powers of t, before any reversal. For large x a negative start therefore
  // means growth: x² is t^-2 and is refused unless pole is set.
  if (!pole && found->Start < 0) run.Error(ErrorType::SeriesHasPoles);
  Series out;
  out.Coefficients.reserve(found->Coefficients.size());
  for (const Expr c : found->Coefficients) out.Coefficients.push_back(Display(run, c));
  out.Start = found->Start;
  if (!large) return out;
  // Powers of t = 1/x: c_j t^(s+j) = c_j x^(-s-j), read from the highest
  // power of t down.
  std::reverse(out.Coefficients.begin(), out.Coefficients.end());
  const auto count = static_cast<std::int64_t>(out.Coefficients.size());
  // With Start 1 and three coefficients, t, t², t³ become x^-3, x^-2, x^-1 after the reversal, and
  // the new start is 1 - 1 - 3 = -3. The sum is formed in 64 bits so that it cannot overflow
  // before narrowing.
  out.Start = static_cast<std::int32_t>(1 - std::int64_t{found->Start} - count);
  return out;
}

void RequireNumericAvailable(MemoryContext& run, Expr x, const util::Set<std::int32_t>* extra,
                             int& stage) {
  stage = kStageNumeric;
  CheckNesting(run, x, false);
  const auto [ok, offending] = numericAvailable(run, x, extra);
  if (!ok) run.Error1(ErrorType::NotNumeric, offending);
}

Numeric EvalNumeric(MemoryContext& run, Expr x, const std::optional<Dimension>& dimension,
                    int& stage) {
  stage = kStageNumeric;
  CheckNesting(run, x, false);
  Numeric v = EvalN(run, x);
  if (v.Exception.UnitInvalid) run.Error(ErrorType::UnitInvalid);
  if (v.Exception.IntegrationFailed) run.Error(ErrorType::NumericIntegrationFailed);
  // The value's own unit wins; dimension merely supplies one when the value has none, and without
  // either the unit is the empty one.
  if (v.Unit) return v;
  v.Unit = dimension ? DimensionUnit(*dimension) : EmptyUnit();
  return v;
}

Numeric EvalGraph(MemoryContext& run, Expr x, std::int32_t variable, const ComplexList& samples,
                  const Unit& unit, int& stage) {
  stage = kStageNumeric;
  // Both symbolic and numeric definitions are refused, since the variable is about to be bound to
  // the samples.
  if (run.Defined(variable) || run.DefinedN(variable)) {
    run.Error1(ErrorType::AlreadyDefined, Expr::Symbol(variable));
  }
  CheckNesting(run, x, false);
  const ComplexList points = sanitize(run, samples, variable);
  // Without points the expression is not evaluated, and the result is an empty list with no unit.
  if (!points || points.size() == 0) return Numeric::Scalar(std::nullopt, ComplexList::Copy({}));
  const NumericBindings bindings =
      NumericBindings().Inserted(variable, Numeric::Scalar(unit, points));
  Numeric v = EvalN2(run, x, bindings, points.size());
  // An integration failure raises no error here, unlike in EvalNumeric; the flag stays in the
  // returned value.
  if (v.Exception.UnitInvalid) run.Error(ErrorType::UnitInvalid);
  return v;
}

// Replaces samples outside the variable's inferred range by NaN instead of dropping them, so that
// count and positions still match the caller's points.
ComplexList sanitize(MemoryContext& run, const ComplexList& samples, std::int32_t variable) {
  const Range range = inferRange(run, Expr::Symbol(variable));
  int first = 0;
  while (first < samples.size() && range.Contains(samples[first])) ++first;
  // When nothing is out of range the list is returned as it is, without building a copy.
  if (first == samples.size()) return samples;
  ComplexListBuilder copy(samples.size());
  for (int i = 0; i < samples.size(); ++i) {
    // Samples before first have already passed the test. For 1, 2, -1, 3 with a non-negative
    // range, first is 2: 1 and 2 are copied untested, -1 becomes NaN and 3 is tested and kept.
    copy[i] = i < first || range.Contains(samples[i]) ? samples[i] : df::NaN_C;
  }
  return std::move(copy).Done();
}

}  // namespace ng
