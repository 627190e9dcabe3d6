#pragma once
// The compiler: an Element's editor tree into engine expressions in the
// evaluator's arena. It runs on the evaluation thread (it recurses once per
// tree level), builds raw nodes only (nothing is sorted or simplified until
// the Element is evaluated) and records failures in the context's error
// record instead of unwinding (ui/compile/compile_error.h). Only a tree that
// breaks the editor tree's invariants stops the program.

#include <cstdint>
#include <optional>
#include <vector>

#include "ng/store/expr.h"
#include "ui/compile/compile_tools.h"
#include "ui/expr/expr.h"

namespace ui {

// One editor node and its children; the engine integer 0 after a recorded
// failure.
ng::Expr compile(const ExprP& e, compileContext& c);

struct compiledLine {
  // The defined variable; 0 when the line is no definition or failed.
  std::int32_t lhsVar = 0;
  // Its range and dimension; present for a compiled definition only.
  std::optional<rangeDim> lhsRangeDim;
  // The right side (the whole formula when no definition), its subtrees
  // shared; the integer 0 when the line failed.
  ng::Expr rhs;
  // The range and dimension inferred for the right side; none on failure.
  std::optional<rangeAnyDim> rhsRangeDim;
};

// A line: with definitions allowed, "name = formula" defines name (the right
// side is compiled first, so its failure is the one reported). A blank
// anywhere fails the line before anything is translated.
compiledLine compile1(const ExprP& e, bool definitionAllowed, compileContext& c);
// The left side of a definition: a plain named symbol; 0 after recording.
std::int32_t compileLhsVar(const ExprP& lhs, compileContext& c);

struct compiledExtraVars {
  // 0 where the entry is blank or failed.
  std::vector<std::int32_t> codes;
  // None where the code is 0; a variable without dimension is dimensionless.
  std::vector<std::optional<rangeDim>> rangeDims;
};
// The extra variables of an approximation or graph Element, after compile1
// on the same context. Blank entries record AllExtraVarsBlank or
// SomeExtraVarsBlank, replacing any earlier failure.
compiledExtraVars compileExtraVar(const std::vector<ExprP>& vars, compileContext& c);
std::int32_t compileExtraVar1(const ExprP& var, bool& blank, compileContext& c);

}  // namespace ui
