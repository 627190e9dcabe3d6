// The dependency step of a pass over a 500-line sheet: 25 chains of 10
// definitions (half of them subscripted names, x_0 … x_9) and 250 lines using
// them (the plain chains by their last variable, the subscripted ones as a
// whole through a sum over their subscript). Each pass follows one in which
// the first definition had another value, so that chain and its users are
// dirty.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ng/text/sexpr.h"
#include "text_element.h"
#include "ui/eval/eval_compile.h"
#include "ui/eval/eval_deps.h"
#include "ui/expr/expr_text.h"

namespace {

using ui::ElementP;

char letter(int i) {
  return static_cast<char>('a' + i);
}

// The k-th variable of chain c in the text form.
std::string variable(int c, int k) {
  std::string name = "v";
  if (c % 2 == 0) {
    name += letter(c);
    name += letter(k);
    return name;
  }
  return std::string("(# w") + letter(c) + " " + std::to_string(k) + " :)";
}

std::vector<std::string> sheet(int firstValue) {
  std::vector<std::string> lines;
  for (int c = 0; c < 25; ++c) {
    for (int k = 0; k < 10; ++k) {
      const std::string value =
          k == 0 ? std::to_string(c == 0 ? firstValue : c + 1) : "(+ " + variable(c, k - 1) + " 1)";
      lines.push_back("(= " + variable(c, k) + " " + value + ")");
    }
  }
  for (int j = 0; j < 250; ++j) {
    const int c = j % 25;
    if (c % 2 == 0) {
      lines.push_back("(* " + variable(c, 9) + " " + std::to_string(j + 2) + ")");
    } else {
      lines.push_back(std::string("(sum (= n 0) 9 (# w") + letter(c) + " n :))");
    }
  }
  return lines;
}

using bench_ui::TextElement;

void BM_DependencyStep(benchmark::State& state) {
  ng::SymbolConfig symCfg;
  if (ng::ReadDeclarations("(DefaultRange real) (Range n integer)", symCfg)) {
    state.SkipWithError("declarations");
    return;
  }
  symCfg.MatrixPrefix = "mat";
  const std::unique_ptr<ng::SymbolContext> symbols = ng::CreateSymbolContext(symCfg);
  ng::Memory m;
  ui::CompilerConfig config;
  config.ImagUnit = "i";
  const ui::ConstSymbolMap constMap;

  std::unordered_map<ElementP, ui::cachedContent> cache;
  std::vector<ElementP> lists[2];
  const std::vector<std::string> texts = sheet(1);
  for (const std::string& text : texts) lists[0].push_back(TextElement(text));
  lists[1] = lists[0];
  lists[1][0] = TextElement(sheet(2)[0]);
  std::vector<const ui::compiledExpr*> compiled[2];
  for (int s = 0; s < 2; ++s) {
    for (const ElementP& e : lists[s]) {
      if (!cache.contains(e))
        cache.emplace(e, ui::compileElement(*e, m, *symbols, config, constMap));
      compiled[s].push_back(&cache.at(e).compiled);
    }
  }
  std::vector<bool> compiledNow(texts.size(), false);
  compiledNow[0] = true;
  const ui::ElementSet numericOnly;
  ui::dependencyState record;
  ui::dependencyStep({lists[0], compiled[0], compiledNow, numericOnly}, record);

  int dirty = 0;
  int s = 1;
  for (auto _ : state) {
    const ui::dependencyResult r =
        ui::dependencyStep({lists[s], compiled[s], compiledNow, numericOnly}, record);
    dirty = 0;
    for (const ui::elementDepInfo& info : r.info) dirty += info.dirty != ui::dirtyLevel::Clean;
    s = 1 - s;
  }
  state.counters["dirty"] = dirty;
}
BENCHMARK(BM_DependencyStep)->Unit(benchmark::kMicrosecond);

}  // namespace
