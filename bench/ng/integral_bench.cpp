// Integrals as the entry points meet them: exact evaluation of an integral
// node (the primitive, the limits at both ends), and numeric integration on
// the fixed grid, each iteration in a fresh arena (making the arena and
// reading the input are not timed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine_run.h"
#include "work_timer.h"
#include "ng/eval/eval.h"
#include "ng/eval/evaluation_thread.h"
#include "ng/values/complex_list.h"
#include "ng/numeric/eval_numeric.h"

namespace {

using namespace ng;

ng::Options numericIntegrals() {
  ng::Options o;
  o.NumericIntegralEnabled = true;
  return o;
}

// A run whose options allow numeric integrals, over a fresh arena.
// Real symbols, as in a new document.
struct IntegralRun : bench_ng::Run {
  IntegralRun() : bench_ng::Run(document()), run(m, symbols, tmp, numericIntegrals()) {}
  static ng::SymbolConfig document() {
    ng::SymbolConfig c = config();
    c.DefaultRange = ng::kRangeReal;
    return c;
  }
  ng::MemoryContext run;
};

void exact(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto r = std::make_unique<IntegralRun>();
    const Expr x = r->read(text);
    {
      const bench_ng::WorkTimer timed(state);
      benchmark::DoNotOptimize(OnEvaluationThread([&] { return Eval(r->run, x); }));
    }
    r.reset();
  }
}

void numeric(benchmark::State& state, const std::string& text, const std::string& parameter = "",
             int samples = 1) {
  for (auto _ : state) {
    auto r = std::make_unique<IntegralRun>();
    const Expr x = r->read(text);
    NumericBindings B;
    if (!parameter.empty()) {
      ComplexListBuilder values(samples);
      for (int i = 0; i < samples; ++i) {
        values[i] = df::Div(df::Number(i + 1), df::Number(samples), nullptr).Complex();
      }
      B = B.Inserted(r->read(parameter).Value,
                     Numeric::Scalar(EmptyUnit(), std::move(values).Done()));
    }
    {
      const bench_ng::WorkTimer timed(state);
      benchmark::DoNotOptimize(EvalN2(r->run, x, B, samples));
    }
    r.reset();
  }
}

// ∫₀^π sin²x dx exactly: sin² becomes 1 − cos², which has no primitive in
// the rule set, so this times the search and the kept node.
void BM_IntegrateSin2(benchmark::State& state) {
  exact(state, "(Int4 x 0 pi (Pow (Sin x) 2))");
}
BENCHMARK(BM_IntegrateSin2)->UseManualTime();

// ∫₋∞^∞ e^(−x²) dx: exactly (no primitive: the node is kept) and on the
// grid as the two halves at 0.
const char* const kGaussian = "(Int2 x (Pow e (Mul -1 (Pow x 2))))";
void BM_GaussianIntegral(benchmark::State& state) {
  if (state.range(0) == 0) {
    exact(state, kGaussian);
  } else {
    numeric(state, kGaussian);
  }
}
BENCHMARK(BM_GaussianIntegral)->UseManualTime()->ArgName("numeric")->Arg(0)->Arg(1);

// ∫₀¹ e^(−a x²) cos(a x) dx for 100 samples of a: 100 grids of 780 points.
void BM_NumericIntegral780(benchmark::State& state) {
  numeric(state, "(Int4 x 0 1 (Mul (Pow e (Mul -1 a (Pow x 2))) (Cos (Mul a x))))", "a", 100);
}
BENCHMARK(BM_NumericIntegral780)->UseManualTime();

}  // namespace
