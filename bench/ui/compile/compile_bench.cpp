// The compiler on wide and deep trees (every node with its range and
// dimension check: the cost per editor node must not grow with the tree) and
// on a typical line, and the decompiler on a large result.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ng/display/display_order.h"
#include "ng/store/memory.h"
#include "ng/store/symbol_code.h"
#include "ng/symbols/symbol_context.h"
#include "ui/compile/compile.h"
#include "ui/compile/decompile.h"
#include "ui/expr/expr.h"
#include "ui/expr/expr_text.h"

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

namespace {

std::int64_t nodeCount(const ExprP& e) {
  std::int64_t n = 1;
  for (const ExprP& c : e->children) n += c ? nodeCount(c) : 0;
  return n;
}

// A worksheet line of 60 editor nodes: a definition with an integral, a sum,
// functions and a quantity.
constexpr std::string_view kLine =
    "(= y (+ (int 0 1 x (* (sin 2 x) (exp (- x)))) (sum (= k 1) n (/ 1 (# k : 2)))"
    " (* $9.81 (cos : (* 2 x))) (log : (+ 1 (# x : 2))) (~ : (+ (# x : 2) (# w : 2)))"
    " (/ (* 3 (# a 1 :)) (+ b (# c : 3) (- (# d 2 :)) 1))))";

void BM_CompileLine(benchmark::State& state) {
  const ExprP line = ui::ParseExpr(kLine).value;
  ng::SymbolConfig symCfg;
  symCfg.MatrixPrefix = "mat";
  symCfg.DefaultRange = ng::kRangeReal;
  symCfg.RangePreset[ng::SymbolKey{"n", 0}] = ng::kRangeInteger;
  symCfg.RangePreset[ng::SymbolKey{"k", 0}] = ng::kRangeInteger;
  const std::unique_ptr<ng::SymbolContext> symbols = ng::CreateSymbolContext(symCfg);
  ui::CompilerConfig config;
  config.ImagUnit = "i";
  const ui::ConstSymbolMap constMap;
  ng::Memory m;
  // The other lines of the worksheet use the same names, which therefore
  // exist already, as they do in a document being edited.
  ng::Scope others(*symbols);
  for (const char* name : {"x", "y", "k", "n", "w", "a", "b", "c", "d"}) others.New(name);
  for (auto _ : state) {
    // Each Element has a scope of its own; its quantities go with it.
    ng::Scope scope(*symbols);
    ui::compileError error;
    ui::compileContext c(m, scope, config, error, constMap);
    const ui::compiledLine compiled = ui::compile1(line, true, c);
    benchmark::DoNotOptimize(compiled.rhs);
    if (error.failed()) state.SkipWithError("the line did not compile");
    // Keeps the arena small, as the evaluator's compaction between passes
    // does.
    if (m.Length() > (1 << 20)) m.Shrink({});
  }
  state.counters["nodes"] = static_cast<double>(nodeCount(line));
}
BENCHMARK(BM_CompileLine)->Unit(benchmark::kMicrosecond);

// A polynomial result of 500 terms c·xⁱ, as the engine gives it, into an
// editor tree.
void BM_Decompile(benchmark::State& state) {
  ng::SymbolConfig symCfg;
  symCfg.MatrixPrefix = "mat";
  const std::unique_ptr<ng::SymbolContext> symbols = ng::CreateSymbolContext(symCfg);
  ng::Scope scope(*symbols);
  ng::Memory m;
  const ng::Expr x = ng::Expr::Symbol(ng::SymbolEncode(scope.New("x"), {}));
  std::vector<ng::Expr> terms;
  for (int t = 0; t < 500; ++t) {
    std::vector<ng::Expr> factors{ng::Expr::Integer(t % 7 == 0 ? -(t + 1) : t + 1)};
    if (t > 0) factors.push_back(t == 1 ? x : m.Pow(x, ng::Expr::Integer(t)));
    terms.push_back(factors.size() == 1 ? factors[0] : m.Mul(factors));
  }
  const ng::Expr polynomial = m.Add(terms);
  const ng::LocalOrderRef order = ng::GenerateLocalOrder(polynomial, m);
  ui::CompilerConfig config;
  config.ImagUnit = "i";
  const ui::ConstKeyMap constSymbols;
  const ui::decompileContext c{m, order, scope, config, constSymbols};
  for (auto _ : state) {
    const std::optional<ExprP> tree = ui::decompile(polynomial, c);
    benchmark::DoNotOptimize(tree);
  }
}
BENCHMARK(BM_Decompile)->Unit(benchmark::kMicrosecond);

}  // namespace
