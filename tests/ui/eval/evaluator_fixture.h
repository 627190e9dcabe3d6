#pragma once
// One evaluator's state without its threads: an arena and a symbol table,
// the cache of compiled Elements and the dependency record, driven pass by
// pass over sheets of lines written in the editor's text form. An Element
// is reused across passes while its line's text is unchanged, as the
// worksheet reuses a line's Element while its tree is.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ng/run/memory_context.h"
#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ui/compile/compiler_config.h"
#include "ui/compile/decompile.h"
#include "ui/eval/eval_deps.h"
#include "ui/eval/eval_records.h"
#include "ui/eval/response.h"

namespace ui::testing {

class EvaluatorTest : public ::testing::Test {
 protected:
  // Scalars are real and matrices 3 × 3 complex unless declared otherwise.
  explicit EvaluatorTest(std::string_view declarations = "");

  // A new plain Element of the line's text form.
  static ElementP Line(std::string_view text);
  // The Elements of the lines: those of the last pass for unchanged texts,
  // new ones otherwise.
  std::vector<ElementP> Sheet(const std::vector<std::string>& lines);
  // The cache and dependency steps of a pass over the list: vanished
  // Elements dropped, new ones compiled, then the dependency step.
  dependencyResult Pass(const std::vector<ElementP>& list);
  cachedContent& Entry(const ElementP& e) { return cache.at(e); }

  // A run over the arena, as a pass makes one.
  std::unique_ptr<ng::MemoryContext> Run();
  decompileContext Context(const ElementP& e, ng::LocalOrderRef order = nullptr);

  ng::SymbolConfig symCfg;
  std::unique_ptr<ng::SymbolContext> symbols;
  ng::Memory m;
  CompilerConfig cfg;
  ConstSymbolMap constMap;
  ConstKeyMap constSymbols;
  ng::Options opt;
  std::unique_ptr<ng::Scope> passScope;

  std::unordered_map<ElementP, cachedContent> cache;
  dependencyState state;
  std::vector<ElementP> last;
  std::vector<std::string> lastTexts;
};

}  // namespace ui::testing
