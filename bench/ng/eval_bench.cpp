// Exact evaluation end to end, and the display form.
//
// BM_EvalSymbolicPoly: a worksheet of 20 definition lines, each using the
// line before (p0 = x + 1, p_k = x·p_(k-1) + k + 1, Horner's scheme of a
// polynomial of degree 20), every line through EvalSymbolic with the exact
// results of the lines before as its definitions, as the evaluation service
// runs them; a fresh run per iteration, not timed.
// BM_DisplayForm: the display form of a sum of the shapes it rewrites
// (rational multiples, a negated difference, radicals, absolute values, a
// quotient split by the denominator policy) among plain terms.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ng/display/display.h"
#include "ng/eval/entry.h"
#include "ng/run/memory_context.h"
#include "ng/text/sexpr.h"

namespace {

using ng::Expr;

// A run set up as a new document: real scalars, expansion automatic,
// denominators split over common factors and divisors.
struct Document {
  Document() : symbols(config()), tmp(symbols), ctx(m, symbols, tmp, options()) {}
  static ng::SymbolConfig config() {
    ng::SymbolConfig c;
    c.MatrixPrefix = "matrix";
    c.DefaultRange = ng::kRangeReal;
    c.DefaultMatrixRange = ng::Matrix(ng::kRangeReal, 3, 1);
    c.RangePreset[{"zu", 0}] = ng::kRangeComplex;
    c.RangePreset[{"zv", 0}] = ng::kRangeComplex;
    return c;
  }
  static ng::Options options() {
    ng::Options o;
    o.ExpandPolicy = 1;
    o.DenominatorPolicy = 2;
    return o;
  }
  Expr read(const std::string& text) { return *ng::SexprReader(m, tmp).Read(text).Value; }

  ng::Memory m;
  ng::SymbolContext symbols;
  ng::Scope tmp;
  ng::MemoryContext ctx;
};

constexpr int kLines = 20;

void BM_EvalSymbolicPoly(benchmark::State& state) {
  std::size_t terms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Document>();
    // p_k names line k ("p_12" is p with the subscripts 1 and 2).
    std::vector<std::pair<std::int32_t, Expr>> lines;
    lines.emplace_back(d->read("p_0").Value, d->read("(Add x 1)"));
    for (int k = 1; k < kLines; ++k) {
      lines.emplace_back(
          d->read("p_" + std::to_string(k)).Value,
          d->read("(Add (Mul x p_" + std::to_string(k - 1) + ") " + std::to_string(k + 1) + ")"));
    }
    state.ResumeTiming();
    Expr last;
    for (const auto& [name, line] : lines) {
      int stage = 0;
      last = ng::EvalSymbolic(d->ctx, line, stage);
      d->ctx.defs[name] = last;
    }
    benchmark::DoNotOptimize(last);
    terms = last.Type == ng::ExprType::Add ? static_cast<std::size_t>(last.Size) : 1;
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_EvalSymbolicPoly)->Unit(benchmark::kMicrosecond);

const char kShapes[] =
    "(Add (Div (Mul -3 x) 4) (Mul -2 (Add x (Mul -1 y))) (Mul (Pow 2 (Div 1 2)) (Pow x (Div 1 2)))"
    " (Div (Mul (Pow 2 (Div 1 2)) (Pow y (Div 1 2))) 3) (Mul (Abs zu) (Abs zv))"
    " (Div (Add 2 (Mul 3 x)) x) (Sin (Div (Mul -1 x) y)) (Mul 5 (Pow x 3) y) (Cos z)"
    " (Pow (Add x 1) 2) (Mul 7 z (Log e y)))";

void BM_DisplayForm(benchmark::State& state) {
  auto d = std::make_unique<Document>();
  Expr x = d->read(kShapes);
  std::int64_t cells = 0;
  for (auto _ : state) {
    const std::int32_t before = d->m.Length();
    const Expr shown = ng::Display(d->ctx, x);
    benchmark::DoNotOptimize(shown);
    cells = d->m.Length() - before;
    // The arena only grows: start a new one now and then.
    if (d->m.Length() > (1 << 24)) {
      state.PauseTiming();
      d = std::make_unique<Document>();
      x = d->read(kShapes);
      state.ResumeTiming();
    }
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_DisplayForm)->Unit(benchmark::kMicrosecond);

}  // namespace
