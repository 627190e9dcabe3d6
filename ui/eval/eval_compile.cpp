/*
 * Builds the cache entry of one Element. The formula and the extra variables are compiled in one
 * shared context that records failures straight into the entry, and the facts taken from the
 * finished formula are added only when nothing failed.
 */
#include "ui/eval/eval_compile.h"

#include "ui/compile/compile.h"
#include "ui/eval/eval_misc.h"
#include "util/panic.h"

namespace ui {

cachedContent compileElement(const Element& e, ng::Memory& m, ng::SymbolContext& symbols,
                             const CompilerConfig& config, const ConstSymbolMap& constMap) {
  cachedContent entry;
  entry.scope = ng::CreateScope(symbols);
  compiledExpr& out = entry.compiled;
  compileContext c(m, *entry.scope, config, out.err, constMap);

  const compiledLine line = compile1(e.Expr, e.MiscEval == MiscEval::Plain, c);
  const compiledExtraVars vars = compileExtraVar(e.ExtraVar, c);
  if (e.MiscEval == MiscEval::Approx) {
    checkApprox(vars, c);
  } else if (e.MiscEval == MiscEval::Graph) {
    const auto* graph = std::get_if<std::shared_ptr<const GraphP>>(&e.ExtraParams);
    util::Assert(graph != nullptr && *graph != nullptr, "invalid argument");
    checkGraph(vars, line.rhs, line.rhsRangeDim, **graph, e.Expr, c);
  }

  // These three are filled in for a failed Element too, since a pass still asks a failed entry
  // whether it is numeric-only.
  out.extraVar = vars.codes;
  out.hasMacro = c.state.hasMacro;
  out.numericOnly = entry.scope->HasQty() || config.NumericOnly;
  // A failed Element defines nothing and has no formula, also when only the
  // checks of its extra variables failed.
  if (out.err.failed()) return entry;
  out.lhsVar = line.lhsVar;
  if (line.lhsVar != 0 && line.lhsRangeDim) out.lhsDim = line.lhsRangeDim->B;
  out.rhs = line.rhs;
  // Both are computed from the stored formula, so rhs has to be set first.
  out.depSet = ng::Dependencies(out.rhs, m, symbols);
  out.localOrder = ng::GenerateLocalOrder(out.rhs, m);
  return entry;
}

}  // namespace ui
