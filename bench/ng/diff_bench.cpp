// Differentiation as its callers use it: the derivative of a simplified
// expression, simplified, each iteration in a fresh arena (making the arena
// and reading the input are not timed).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "engine_run.h"
#include "work_timer.h"
#include "ng/calculus/diff.h"
#include "ng/eval/entry.h"
#include "ng/eval/eval.h"
#include "ng/simplify/simplify.h"
#include "ng/text/sexpr.h"

namespace {

using namespace ng;

void derivative(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto run = std::make_unique<bench_ng::Run>();
    const Expr f = Simplify(run->ctx, run->read(text));
    const std::int32_t x = run->read("x").Value;
    {
      const bench_ng::WorkTimer timed(state);
      benchmark::DoNotOptimize(Simplify(run->ctx, diff(run->ctx, f, x, false)));
    }
    run.reset();
  }
}

// d/dx sin(exp(x^2) log(1 + x))^3.
void BM_DiffNested(benchmark::State& state) {
  derivative(state, "(Pow (Sin (Mul (Pow e (Pow x 2)) (Log e (Add 1 x)))) 3)");
}
BENCHMARK(BM_DiffNested)->UseManualTime();

// d/dx f(f(...f(x))) with f(u) = sin(exp(u^2) log(1 + u)), f taken
// state.range(0) times, evaluated as a new document evaluates it (real
// scalars, automatic expansion, denominators over their greatest common
// divisor). The answer grows about fourfold per level, so the figure to watch
// is the time per byte of the printed answer (ns_per_byte), which stays level
// while the work keeps in step with the answer.
void BM_DiffNestedDepth(benchmark::State& state) {
  std::string text = "x";
  for (int k = 0; k < state.range(0); ++k) {
    text = "(Sin (Mul (Pow e (Pow " + text + " 2)) (Log e (Add 1 " + text + "))))";
  }
  text = "(Diff x 1 " + text + ")";
  ng::SymbolConfig config = bench_ng::Run::config();
  config.DefaultRange = kRangeReal;
  ng::Options options;
  options.ExpandPolicy = 1;
  options.DenominatorPolicy = 2;
  double seconds = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto run = std::make_unique<bench_ng::Run>(config, options);
    const Expr derivative = run->read(text);
    int stage = 0;
    const auto start = std::chrono::steady_clock::now();
    const Expr d = EvalSymbolic(run->ctx, derivative, stage);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count());
    seconds += spent.count();
    if (bytes == 0) bytes = PrintExpr(run->m, &run->symbols, d).size();
    state.counters["cells"] = run->m.Length();
    run.reset();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["ns_per_byte"] =
      seconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(bytes));
}
BENCHMARK(BM_DiffNestedDepth)->DenseRange(1, 7)->UseManualTime()->Unit(benchmark::kMillisecond);

// A polynomial of degree 100 with random coefficients below 1000.
void BM_DiffPoly100(benchmark::State& state) {
  std::mt19937 rng(100);
  std::uniform_int_distribution<int> coefficient(1, 999);
  std::string text = "(Add " + std::to_string(coefficient(rng)) + " (Mul " +
                     std::to_string(coefficient(rng)) + " x)";
  for (int k = 2; k <= 100; ++k) {
    text += " (Mul " + std::to_string(coefficient(rng)) + " (Pow x " + std::to_string(k) + "))";
  }
  derivative(state, text + ")");
}
BENCHMARK(BM_DiffPoly100)->UseManualTime();

// The curl of a field of products, powers and elementary functions,
// written out and evaluated, the coordinates real as in a document.
void BM_Curl(benchmark::State& state) {
  const std::string text =
      "(VxlCrs x y z (Mat [(Mul y (Pow z 2))] [(Mul (Pow x 2) (Sin z))] [(Pow e (Mul x y))]))";
  for (auto _ : state) {
    ng::SymbolConfig config = bench_ng::Run::config();
    config.DefaultRange = kRangeReal;
    auto run = std::make_unique<bench_ng::Run>(config);
    const Expr curl = run->read(text);
    {
      const bench_ng::WorkTimer timed(state);
      benchmark::DoNotOptimize(Eval(run->ctx, curl));
    }
    run.reset();
  }
}
BENCHMARK(BM_Curl)->UseManualTime();

}  // namespace
