// The structural order and the canonical sum.
//
// BM_Compare: two sums of 100 terms (about 1000 nodes each) that differ only
// in their last term; with argument 1 the terms share their inner subtrees
// (as results built in one arena do), with 0 every node is a separate copy.
// BM_AddL: the canonical sum of 1000 shuffled terms k·x_j (50 names).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine_run.h"
#include "ng/run/memory_context.h"
#include "ng/store/structural_order.h"
#include "ng/text/sexpr.h"

namespace {

using ng::Expr;

using bench_ng::Run;

// Term k: (Mul k (Sin (Add x_j k)) (Pow y (Add k z))) - ten nodes.
std::string innerText(int k) {
  return "(Sin (Add x_" + std::to_string(k % 10) + " " + std::to_string(k) + "))";
}

void BM_Compare(benchmark::State& state) {
  const bool shared = state.range(0) != 0;
  Run run;
  std::vector<Expr> inner;
  for (int k = 0; k < 100; ++k) inner.push_back(run.read(innerText(k)));
  const auto tree = [&](int last) {
    std::vector<Expr> terms;
    for (int k = 0; k < 100; ++k) {
      const Expr s = shared ? inner[k] : run.read(innerText(k));
      const Expr p = run.read("(Pow y (Add " + std::to_string(k == 99 ? last : k) + " z))");
      terms.push_back(run.m.Mul({Expr::Integer(k + 1), s, p}));
    }
    return run.m.Add(terms);
  };
  const Expr a = tree(99), b = tree(100);
  for (auto _ : state) benchmark::DoNotOptimize(run.ctx.Compare(a, b));
}
BENCHMARK(BM_Compare)->Arg(1)->Arg(0);

void BM_AddL(benchmark::State& state) {
  std::unique_ptr<Run> run;
  std::vector<Expr> terms;
  const auto fresh = [&] {
    run = std::make_unique<Run>();
    terms.clear();
    for (int k = 0; k < 1000; ++k) {
      terms.push_back(
          run->read("(Mul " + std::to_string(k / 50 + 2) + " x" + std::to_string(k % 50) + ")"));
    }
    std::mt19937 random(7);
    std::shuffle(terms.begin(), terms.end(), random);
  };
  fresh();
  int iterations = 0;
  for (auto _ : state) {
    // A new arena now and then keeps the appended sums from piling up.
    if (++iterations % 2000 == 0) {
      state.PauseTiming();
      fresh();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(run->ctx.AddL(terms));
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AddL);

}  // namespace
