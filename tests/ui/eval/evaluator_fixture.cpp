/*
 * Drives the compile and dependency steps of an evaluator by hand, one pass at a time. Sheet turns
 * texts into Elements, Pass brings the cache in line with that list and runs the dependency step,
 * and Run and Context then work on what the pass left behind. Context needs an Element that is
 * still in the cache.
 */
#include "evaluator_fixture.h"

#include "ng/text/sexpr.h"
#include "ui/compile/compile_fixture.h"
#include "ui/eval/eval_compile.h"

namespace ui::testing {

EvaluatorTest::EvaluatorTest(std::string_view declarations) {
  const std::string all =
      "(DefaultRange real) (DefaultMatrixRange (Matrix complex 3 3)) " + std::string(declarations);
  if (const auto error = ng::ReadDeclarations(all, symCfg))
    ADD_FAILURE() << "cannot read declarations: " << error->Text();
  symCfg.MatrixPrefix = "mat";
  symbols = ng::CreateSymbolContext(symCfg);
  cfg.ImagUnit = "i";
  cfg.VexilXYZ = {Expr0(ExprType::Symbol, "x"), Expr0(ExprType::Symbol, "y"),
                  Expr0(ExprType::Symbol, "z")};
  passScope = ng::CreateScope(*symbols);
}

ElementP EvaluatorTest::Line(std::string_view text) {
  auto e = std::make_shared<Element>();
  e->Expr = Parse(text);
  return e;
}

std::vector<ElementP> EvaluatorTest::Sheet(const std::vector<std::string>& lines) {
  // An earlier Element is handed out once at most, so two equal lines in a sheet get two Elements.
  // Going from one (+ x 1) to two reuses the first and parses the second.
  std::vector<bool> taken(last.size(), false);
  std::vector<ElementP> list;
  for (const std::string& text : lines) {
    ElementP e;
    for (std::size_t i = 0; i < last.size() && !e; ++i) {
      if (!taken[i] && lastTexts[i] == text) {
        taken[i] = true;
        e = last[i];
      }
    }
    list.push_back(e ? e : Line(text));
  }
  last = list;
  lastTexts = lines;
  return list;
}

dependencyResult EvaluatorTest::Pass(const std::vector<ElementP>& list) {
  ElementSet inList(list.begin(), list.end());
  // Collects numeric-only Elements that vanished as well as new ones. A vanished one must be noted
  // before its cache entry, which holds the flag, is erased.
  ElementSet numericOnly;
  for (auto it = cache.begin(); it != cache.end();) {
    if (inList.contains(it->first)) {
      ++it;
      continue;
    }
    if (it->second.compiled.numericOnly) numericOnly.insert(it->first);
    it->second.scope->Delete();
    it = cache.erase(it);
  }
  std::vector<bool> compiledNow(list.size(), false);
  std::vector<const compiledExpr*> compiled;
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (!cache.contains(list[k])) {
      cache.emplace(list[k], compileElement(*list[k], m, *symbols, cfg, constMap));
      compiledNow[k] = true;
      if (cache.at(list[k]).compiled.numericOnly) numericOnly.insert(list[k]);
    }
  }
  // These pointers lead into the cache and hold only until a later pass drops the entry.
  for (const ElementP& e : list) compiled.push_back(&cache.at(e).compiled);
  return dependencyStep(dependencyInput{list, compiled, compiledNow, numericOnly}, state);
}

std::unique_ptr<ng::MemoryContext> EvaluatorTest::Run() {
  return ng::CreateMemoryContext(m, *symbols, *passScope, opt);
}

decompileContext EvaluatorTest::Context(const ElementP& e, ng::LocalOrderRef order) {
  return decompileContext{m, std::move(order), *cache.at(e).scope, cfg, constSymbols};
}

}  // namespace ui::testing
