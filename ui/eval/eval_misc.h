#pragma once
// Series and graph Elements: the checks made when one is compiled, their
// evaluation, and the editor tree of a series.
//
// A series Element comes from an approximation window (a formula, one
// variable, ApproxP) and is answered with the formula's series in the
// variable; a graph Element comes from a graph window (a function, one
// variable, GraphP) and is answered with the function's values at the
// window's samples. Either without exactly one extra variable is a
// programming error.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/expr.h"
#include "ui/compile/compile.h"
#include "ui/compile/decompile.h"
#include "ui/eval/eval_records.h"
#include "ui/eval/response.h"

namespace ui {

// One blank tree belonging to no line: the highlight of failures of the
// extra variable, so that nothing of the window's formula is marked.
const ExprP& extraVarHighlight();

// The series variable must be a scalar.
void checkApprox(const compiledExtraVars& vars, compileContext& c);
// The graph variable must be a real, non-integer scalar of the window's
// variable dimension; the function a real scalar of a dimension compatible
// with the window's.
void checkGraph(const compiledExtraVars& vars, ng::Expr formula,
                const std::optional<rangeAnyDim>& formulaRangeDim, const GraphP& p,
                const ExprP& tree, compileContext& c);
void checkGraphVariable(const compiledExtraVars& vars, const GraphP& p, compileContext& c);
void checkGraphFunction(ng::Expr formula, const std::optional<rangeAnyDim>& formulaRangeDim,
                        const GraphP& p, const ExprP& tree, compileContext& c);

// The series; with reuse its exact part again, without the engine.
result evalApprox(ng::Expr formula, const std::vector<std::int32_t>& codes, const ApproxP& p,
                  const result* reuse, int& stage, ng::MemoryContext& run);
// The samples; the exact form is reused when given (not in numeric-only
// Elements, which have none).
result evalGraph(ng::Expr formula, const std::vector<std::int32_t>& codes, const GraphP& p,
                 bool numericOnly, const result* reuse, int& stage, ng::MemoryContext& run);

// The series sum of c_i · x^(start + i), zero coefficients left out; none
// when a coefficient is too large to show (the decompiler's budget).
std::optional<ExprP> decompileApprox(const std::vector<ng::Expr>& coefficients, std::int32_t start,
                                     const std::vector<std::int32_t>& codes,
                                     const decompileContext& c);

}  // namespace ui
