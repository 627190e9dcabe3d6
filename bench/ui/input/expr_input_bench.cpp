// The typed-input grammar runs on the GUI thread at every keystroke of the
// input popup: a typical line, deeply nested text, and a pasted long line.

#include <benchmark/benchmark.h>

#include <string>

#include "ui/input/expr_input.h"

namespace {

void readText(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    ui::inputResult r = ui::inputExpr(text, ui::inputGenericRootP, nullptr, ui::inputOptions{});
    benchmark::DoNotOptimize(r);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_InputExprTypical(benchmark::State& state) {
  readText(state, "F = G m_1 m_2/r^2 + 1/2 m v^2 - sin(omega t) 9.81 m/s^2 * x");
}
BENCHMARK(BM_InputExprTypical)->Unit(benchmark::kMicrosecond);

// «d(» and «|» nested 25 deep: without remembered outcomes each level would
// be read twice or three times.
void BM_InputExprNested(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += state.range(0) == 0 ? "d(" : "|";
  text += "x";
  for (int i = 0; i < 25; ++i) text += state.range(0) == 0 ? ")" : "|";
  readText(state, text);
}
BENCHMARK(BM_InputExprNested)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InputExprLong(benchmark::State& state) {
  std::string text;
  for (int i = 0; text.size() < 2000; ++i) {
    text += i == 0 ? "" : " + ";
    text += "(a_" + std::to_string(i % 10) + " x^2 - sqrt(b c)/(2.5 m/s) sin^2 theta)";
  }
  readText(state, text);
}
BENCHMARK(BM_InputExprLong)->Unit(benchmark::kMicrosecond);

}  // namespace
