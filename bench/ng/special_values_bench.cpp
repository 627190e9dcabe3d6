// The trigonometric rules on special angles: exact sines and cosines of
// rational multiples of pi, and a long sum of functions of shifted angles.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_run.h"
#include "work_timer.h"
#include "ng/simplify/simplify.h"
#include "ng/store/builtin_symbols.h"

namespace {

using namespace ng;

// sin and cos of k pi / n for n in 1, 2, 3, 4, 5, 6, 8, 10, 12 and k from
// -2n to 2n (213 angles, 426 simplifications), in a fresh run each time; the
// run and the input nodes are not timed.
void BM_SpecialAngles(benchmark::State& state) {
  static constexpr int kDenominators[] = {1, 2, 3, 4, 5, 6, 8, 10, 12};
  std::vector<Expr> inputs;
  for (auto _ : state) {
    auto e = std::make_unique<bench_ng::Run>();
    inputs.clear();
    const Expr pi = Expr::Symbol(kSymPi);
    for (const int n : kDenominators) {
      for (int k = -2 * n; k <= 2 * n; ++k) {
        const Expr angle = e->m.Div(e->m.Mul({Expr::Integer(k), pi}), Expr::Integer(n));
        inputs.push_back(e->m.Sin(angle));
        inputs.push_back(e->m.Cos(angle));
      }
    }
    {
      const bench_ng::WorkTimer timed(state);
      for (const Expr x : inputs) benchmark::DoNotOptimize(Simplify(e->ctx, x));
    }
    e.reset();
  }
  state.counters["simplifications"] = static_cast<double>(inputs.size());
}
BENCHMARK(BM_SpecialAngles)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A sum of 100 terms sin(a + k pi/2) and cos(a + k pi/2) over 13 symbols a
// with k from 0 to 7: the shifts become signs and swaps of sine and cosine,
// and like terms collect.
void BM_TrigSimplify(benchmark::State& state) {
  std::string text = "(Add";
  for (int j = 0; j < 100; ++j) {
    const std::string angle =
        "(Add a" + std::to_string(j % 13) + " (Div (Mul " + std::to_string(3 * j % 8) + " pi) 2))";
    text += std::string(j % 3 != 0 ? " (Sin " : " (Cos ") + angle + ")";
  }
  text += ")";
  std::size_t terms = 0;
  for (auto _ : state) {
    auto e = std::make_unique<bench_ng::Run>();
    const Expr x = e->read(text);
    Expr r;
    {
      const bench_ng::WorkTimer timed(state);
      r = Simplify(e->ctx, x);
      benchmark::DoNotOptimize(r);
    }
    const Expr sum = r.Type == ExprType::Div ? e->m.Child(r, 0) : r;
    terms = sum.Type == ExprType::Add ? sum.Size : 1;
    e.reset();
  }
  state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_TrigSimplify)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
