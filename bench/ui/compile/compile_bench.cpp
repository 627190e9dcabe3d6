// The compiler on wide and deep trees, every node with its range and
// dimension check: the cost per editor node must not grow with the tree.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ng/store/memory.h"
#include "ng/symbols/symbol_context.h"
#include "ui/compile/compile.h"
#include "ui/expr/expr.h"

namespace {

using ui::Expr0;
using ui::Expr3;
using ui::ExprP;
using ui::ExprType;

ExprP symbol(const char* name) {
  return Expr0(ExprType::Symbol, name);
}

// A sum of terms 2·x_d (5 editor nodes each) with d running over the digits.
ExprP wide(int nodes) {
  std::vector<ExprP> terms;
  for (int i = 0; i < nodes / 5; ++i) {
    ExprP x = Expr3(ExprType::Scripts, symbol("x"), Expr0(ExprType::Number, std::to_string(i % 10)),
                    nullptr);
    terms.push_back(ui::ExprN(ExprType::Product, Expr0(ExprType::Number, "2"), std::move(x)));
  }
  return ui::ExprL(ExprType::Sum, std::move(terms));
}

// x·(y·(x·(y·…))), 2 editor nodes per level.
ExprP deep(int nodes) {
  ExprP e = symbol("x");
  for (int i = 1; i < nodes / 2; ++i) {
    e = ui::ExprN(ExprType::Product, symbol(i % 2 ? "y" : "x"), std::move(e));
  }
  return e;
}

void run(benchmark::State& state, const ExprP& tree) {
  ng::SymbolConfig symCfg;
  symCfg.MatrixPrefix = "mat";
  symCfg.DefaultRange = ng::kRangeReal;
  const std::unique_ptr<ng::SymbolContext> symbols = ng::CreateSymbolContext(symCfg);
  const std::unique_ptr<ng::Scope> scope = ng::CreateScope(*symbols);
  ui::CompilerConfig config;
  config.ImagUnit = "i";
  const ui::ConstSymbolMap constMap;
  for (auto _ : state) {
    ng::Memory m;
    ui::compileError error;
    ui::compileContext c(m, *scope, config, error, constMap);
    const ui::compiledLine line = ui::compile1(tree, true, c);
    benchmark::DoNotOptimize(line.rhs);
    if (error.failed()) state.SkipWithError("the tree did not compile");
  }
  state.counters["per_node"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CompileDeepAndWide(benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  run(state, state.range(1) == 0 ? wide(nodes) : deep(nodes));
}
// Second argument: 0 a sum of nodes/5 terms, 1 a product nested nodes/2 deep.
BENCHMARK(BM_CompileDeepAndWide)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
