// Differentiation as its callers use it: the derivative of a simplified
// expression, simplified, each iteration in a fresh arena (making the arena
// and reading the input are not timed).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "engine_run.h"
#include "work_timer.h"
#include "ng/calculus/diff.h"
#include "ng/eval/eval.h"
#include "ng/simplify/simplify.h"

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
