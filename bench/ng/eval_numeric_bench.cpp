// Numeric evaluation over many samples.
//
// BM_EvalNGraph1000: sin(x)·exp(−x/3) in its canonical form over 1000 real
// samples x = k/100, as a function graph evaluates it.
// BM_EvalNGraph1000Bare: the bare decimal cost of the same work, 1000 ×
// (sin + exp + mul + div) on the same samples; the ratio of the two is the
// overhead of the evaluator.
// BM_EvalNUnits: a sum of 20 quantities in mixed length units (m, cm, km,
// mm, nm, angstrom, au), one sample, as a worksheet line evaluates it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "df/complex.h"
#include "df/elementary.h"
#include "df/text.h"
#include "engine_run.h"
#include "ng/numeric/eval_numeric.h"
#include "ng/run/memory_context.h"
#include "ng/text/sexpr.h"

namespace {

using ng::Expr;

using bench_ng::Run;

constexpr int kSamples = 1000;

ng::ComplexList graphSamples() {
  ng::ComplexListBuilder b(kSamples);
  for (int k = 0; k < kSamples; ++k) {
    b[k] = df::Div(df::Number(k), df::Number(100), nullptr).Complex();
  }
  return std::move(b).Done();
}

void BM_EvalNGraph1000(benchmark::State& state) {
  Run run;
  // exp(−x/3)·sin x with the coefficient −1/3 in front, as simplified.
  const Expr f = run.read("(Mul (Pow e (Mul (Div -1 3) x)) (Sin x))");
  const ng::NumericBindings bindings = ng::NumericBindings().Inserted(
      run.read("x").Value, ng::Numeric::Scalar(ng::EmptyUnit(), graphSamples()));
  for (auto _ : state) {
    const ng::Numeric v = ng::EvalN2(run.ctx, f, bindings, kSamples);
    benchmark::DoNotOptimize(v.Value.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_EvalNGraph1000)->Unit(benchmark::kMicrosecond);

void BM_EvalNGraph1000Bare(benchmark::State& state) {
  const ng::ComplexList x = graphSamples();
  const df::Real three = df::Number(3);
  std::vector<df::Real> out(kSamples);
  for (auto _ : state) {
    bool flag = false;
    for (int k = 0; k < kSamples; ++k) {
      const df::Real t = x[k].X;
      out[k] =
          df::Mul(df::Sin(t, &flag), df::Exp(df::Div(df::Negate(t), three, &flag), &flag), &flag);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(flag);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_EvalNGraph1000Bare)->Unit(benchmark::kMicrosecond);

void BM_EvalNUnits(benchmark::State& state) {
  Run run;
  const char* const units[] = {"m", "cm", "km", "mm", "nm", "angstrom", "au"};
  std::string text = "(Add";
  for (int k = 0; k < 20; ++k) {
    text += " (Qty " + std::to_string(k + 1) + ".25 " + units[k % 7] + ")";
  }
  text += ")";
  const Expr sum = run.read(text);
  for (auto _ : state) {
    const ng::Numeric v = ng::EvalN(run.ctx, sum);
    benchmark::DoNotOptimize(v.Value.data());
  }
}
BENCHMARK(BM_EvalNUnits)->Unit(benchmark::kMicrosecond);

}  // namespace
