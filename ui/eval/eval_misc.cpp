#include "ui/eval/eval_misc.h"

#include <cstdint>

#include "ng/analysis/dimension_inference.h"
#include "ng/analysis/range_inference.h"
#include "ng/eval/entry.h"
#include "util/hash_set.h"
#include "util/panic.h"

namespace ui {

const ExprP& extraVarHighlight() {
  static const ExprP blank = ExprBlank();
  return blank;
}

namespace {

// The one variable of a series or graph Element.
std::int32_t onlyVariable(const std::vector<std::int32_t>& codes) {
  util::Assert(codes.size() == 1, "invalid argument");
  return codes.front();
}

// Codes and ranges are parallel lists, so both must have exactly one entry; the entry itself may
// still be empty, which the checks treat as nothing to compare.
const std::optional<rangeDim>& onlyVariablePair(const compiledExtraVars& vars) {
  util::Assert(vars.codes.size() == 1 && vars.rangeDims.size() == 1, "invalid argument");
  return vars.rangeDims.front();
}

void rangeFailure(int type, ng::Expr source, ng::Range range, const ExprP& highlight,
                  compileContext& c) {
  c.error.throwRangeError(ng::RangeError{static_cast<ng::RangeErrorType>(type), {{source, range}}},
                          highlight);
}

void dimensionFailure(int type, ng::Expr source, const ng::Dimension& d, const ExprP& highlight,
                      compileContext& c) {
  c.error.throwDimensionError(
      ng::DimensionError{static_cast<ng::DimensionErrorType>(type), {{source, d}}}, highlight);
}

// Cast to the engine's RangeErrorType (46 to 51) and DimensionErrorType (20 and 21), so they have
// to agree with those enums; the two numberings are separate.
constexpr int kRangeApproxVariableNotScalar = 46;
constexpr int kRangeGraphVariableNotScalar = 47;
constexpr int kRangeGraphVariableNotReal = 48;
constexpr int kRangeGraphVariableDiscrete = 49;
constexpr int kRangeGraphFunctionNotScalar = 50;
constexpr int kRangeGraphFunctionNotReal = 51;
constexpr int kDimensionGraphVariable = 20;
constexpr int kDimensionGraphFunction = 21;

}  // namespace

void checkApprox(const compiledExtraVars& vars, compileContext& c) {
  const std::optional<rangeDim>& pair = onlyVariablePair(vars);
  // Without an inferred range there is nothing to test, and a failure recorded earlier is not
  // joined by a second one.
  if (!pair || pair->A.Scalar() || c.error.failed()) return;
  rangeFailure(kRangeApproxVariableNotScalar, ng::Expr::Symbol(vars.codes.front()), pair->A,
               extraVarHighlight(), c);
}

void checkGraphVariable(const compiledExtraVars& vars, const GraphP& p, compileContext& c) {
  const std::optional<rangeDim>& pair = onlyVariablePair(vars);
  if (!pair) return;
  const ng::Expr x = ng::Expr::Symbol(vars.codes.front());
  const ng::Range r = pair->A;
  // The tests go from coarse to fine and stop at the first failure, so the variable gets one
  // reason: an integer variable passes the first two and fails as discrete.
  if (!r.Scalar()) return rangeFailure(kRangeGraphVariableNotScalar, x, r, extraVarHighlight(), c);
  if (!r.Real()) return rangeFailure(kRangeGraphVariableNotReal, x, r, extraVarHighlight(), c);
  if (r.Integer()) return rangeFailure(kRangeGraphVariableDiscrete, x, r, extraVarHighlight(), c);
  if (pair->B != p.VariableDimension)
    dimensionFailure(kDimensionGraphVariable, x, pair->B, extraVarHighlight(), c);
}

void checkGraphFunction(ng::Expr formula, const std::optional<rangeAnyDim>& formulaRangeDim,
                        const GraphP& p, const ExprP& tree, compileContext& c) {
  if (!formulaRangeDim) return;
  const ng::Range r = formulaRangeDim->A;
  if (!r.Scalar()) return rangeFailure(kRangeGraphFunctionNotScalar, formula, r, tree, c);
  if (!r.Real()) return rangeFailure(kRangeGraphFunctionNotReal, formula, r, tree, c);
  const std::optional<ng::Dimension>& d = formulaRangeDim->B;
  // A function without a known dimension passes; only a known one that differs from the window's
  // fails.
  if (d && *d != p.FunctionDimension)
    dimensionFailure(kDimensionGraphFunction, formula, *d, tree, c);
}

void checkGraph(const compiledExtraVars& vars, ng::Expr formula,
                const std::optional<rangeAnyDim>& formulaRangeDim, const GraphP& p,
                const ExprP& tree, compileContext& c) {
  checkGraphVariable(vars, p, c);
  checkGraphFunction(formula, formulaRangeDim, p, tree, c);
}

result evalApprox(ng::Expr formula, const std::vector<std::int32_t>& codes, const ApproxP& p,
                  const result* reuse, int& stage, ng::MemoryContext& run) {
  const std::int32_t x = onlyVariable(codes);
  result r;
  r.type = kResultSym;
  // The exact part is the whole answer of a series, so reuse needs no engine call and leaves num
  // empty.
  if (reuse) {
    r.sym = reuse->sym;
    r.symI = reuse->symI;
    return r;
  }
  ng::Series s = ng::EvalApprox(run, formula, x, p.Large, p.Order, p.Pole, stage);
  r.sym = std::move(s.Coefficients);
  r.symI = s.Start;
  return r;
}

result evalGraph(ng::Expr formula, const std::vector<std::int32_t>& codes, const GraphP& p,
                 bool numericOnly, const result* reuse, int& stage, ng::MemoryContext& run) {
  const std::int32_t x = onlyVariable(codes);
  // The graph variable is the one symbol that may stay without a value, as the samples supply it.
  util::Set<std::int32_t> allowed;
  for (const std::int32_t code : codes) allowed.Insert(code);
  result r;
  if (numericOnly) {
    ng::RequireNumericAvailable(run, formula, &allowed, stage);
    r.num.push_back(ng::EvalGraph(run, formula, x, p.VariableSamples, p.VariableUnit, stage));
    r.type = kResultNum;
    return r;
  }
  // Only the exact form can be reused; the samples are computed again each time, since the values
  // of numeric definitions may have changed.
  const ng::Expr e =
      reuse && !reuse->sym.empty() ? reuse->sym.front() : ng::EvalSymbolic(run, formula, stage);
  ng::RequireNumericAvailable(run, e, &allowed, stage);
  r.num.push_back(ng::EvalGraph(run, e, x, p.VariableSamples, p.VariableUnit, stage));
  r.sym = {e};
  r.type = kResultSym | kResultNum;
  return r;
}

namespace {

// A coefficient as its sign and factors.
struct signedFactors {
  bool negative = false;
  std::vector<ExprP> factors;
};

// The sign is split off so that the term can be negated as a whole: −1 gives negative with no
// factors, and 1 gives no factors at all, which the caller shows as a bare variable power or the
// number 1.
std::optional<signedFactors> coefficientFactors(ng::Expr coefficient, const decompileContext& c) {
  signedFactors out;
  // By value: the engine's coefficients carry its marks (simplified), which
  // a handle comparison would count.
  if (ng::IsOne(coefficient)) return out;
  if (ng::IsMinusOne(coefficient)) {
    out.negative = true;
    return out;
  }
  std::optional<ExprP> tree = decompile(coefficient, c);
  if (!tree) return std::nullopt;
  ExprP t = std::move(*tree);
  if (t->type == ExprType::Negation) {
    out.negative = true;
    t = t->children[0];
  }
  if (t->type == ExprType::Product) {
    out.factors = t->children;
  } else {
    out.factors.push_back(std::move(t));
  }
  return out;
}

}  // namespace

// Coefficients {1, 0, −1} with start −1 have the exponents −1, 0 and 1; the zero is skipped and
// the sum shows x⁻¹ − x.
std::optional<ExprP> decompileApprox(const std::vector<ng::Expr>& coefficients, std::int32_t start,
                                     const std::vector<std::int32_t>& codes,
                                     const decompileContext& c) {
  const std::int32_t x = onlyVariable(codes);
  std::vector<ExprP> terms;
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    if (ng::IsZero(coefficients[i])) continue;
    std::optional<signedFactors> term = coefficientFactors(coefficients[i], c);
    if (!term) return std::nullopt;
    // Widened before adding, so a large start cannot overflow ahead of the range check.
    const std::int64_t e = std::int64_t{start} + static_cast<std::int64_t>(i);
    if (e != 0) {
      util::Assert(e >= INT32_MIN && e <= INT32_MAX, "invalid argument");
      // Each term gets nodes of its own: editor nodes sit at one place.
      std::optional<ExprP> variable = decompile(ng::Expr::Symbol(x), c);
      if (!variable) return std::nullopt;
      term->factors.push_back(e == 1 ? std::move(*variable)
                                     : Expr3(ExprType::Scripts, std::move(*variable), nullptr,
                                             decompileNumber(static_cast<std::int32_t>(e))));
    }
    // The list is empty for a coefficient of 1 or −1 at exponent 0, where the 1 has to be written
    // out.
    ExprP t = term->factors.empty() ? Expr0(ExprType::Number, "1")
                                    : ExprL(ExprType::Product, std::move(term->factors));
    if (term->negative) t = Expr1(ExprType::Negation, std::move(t));
    terms.push_back(std::move(t));
  }
  if (terms.empty()) return Expr0(ExprType::Number, "0");
  return ExprL(ExprType::Sum, std::move(terms));
}

}  // namespace ui
