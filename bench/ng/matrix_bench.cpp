// Linear algebra: an exact 10 × 10 determinant, the determinants of n × n
// matrices of distinct symbols and the exact inverse of the 10 × 10 Hilbert
// matrix through the simplifier's matrix rules, and the numeric inverse of a
// 10 × 10 complex matrix for each of 100 samples (a graph or integration
// grid multiplies the per-sample cost).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "df/complex.h"
#include "engine_run.h"
#include "ng/eval/memory_context.h"
#include "ng/linalg/numeric_linear_algebra.h"
#include "ng/simplify/simplify.h"
#include "util/panic.h"
#include "work_timer.h"

namespace {

using df::Complex;
using namespace ng;

struct MatrixEngine {
  MatrixEngine() : symbols(SymbolConfig{}), tmp(symbols), ctx(m, symbols, tmp, Options{}) {}
  Memory m;
  SymbolContext symbols;
  Scope tmp;
  MemoryContext ctx;
};

// L·U for random unit triangular L and U with entries -1, 0, 1, the last
// pivot 3: a dense integer matrix whose elimination meets the pivots
// 1, ..., 1, 3 in order, so that every entry stays an integer (det = 3).
std::vector<Expr> unitLuMatrix() {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> entry(-1, 1);
  int l[10][10] = {}, u[10][10] = {};
  for (int i = 0; i < 10; ++i) {
    l[i][i] = u[i][i] = 1;
    for (int j = 0; j < i; ++j) l[i][j] = entry(rng);
    for (int j = i + 1; j < 10; ++j) u[i][j] = entry(rng);
  }
  u[9][9] = 3;
  std::vector<Expr> cells;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      int s = 0;
      for (int k = 0; k < 10; ++k) s += l[i][k] * u[k][j];
      cells.push_back(Expr::Integer(s));
    }
  }
  return cells;
}

void BM_Det10x10Exact(benchmark::State& state) {
  MatrixEngine e;
  const std::vector<Expr> cells = unitLuMatrix();
  if (Simplify(e.ctx, e.m.Det(e.m.Mat(10, cells).first)) !=
      Expr::Integer(3).WithFlags(kFlagSimplified)) {
    state.SkipWithError("wrong determinant");
    return;
  }
  for (auto _ : state) {
    const Expr det = e.m.Det(e.m.Mat(10, cells).first);
    benchmark::DoNotOptimize(Simplify(e.ctx, det));
  }
}
BENCHMARK(BM_Det10x10Exact)->Unit(benchmark::kMicrosecond);

// The n × n matrix of the symbols a_ij.
std::string symbolMatrix(int n) {
  std::string text = "(Mat";
  for (int i = 1; i <= n; ++i) {
    text += " [";
    for (int j = 1; j <= n; ++j) text += " a_" + std::to_string(10 * i + j);
    text += "]";
  }
  return text + ")";
}

// Simplify(text) with each iteration in a fresh arena (not timed); the label
// is what label() makes of the last result, or the engine failure.
template <class Label>
void simplifyEachInFreshArena(benchmark::State& state, const std::string& text, Label label) {
  std::string outcome;
  for (auto _ : state) {
    auto e = std::make_unique<bench_ng::Run>();
    const Expr x = e->read(text);
    try {
      const bench_ng::WorkTimer timed(state);
      const Expr r = Simplify(e->ctx, x);
      benchmark::DoNotOptimize(r);
      outcome = label(r);
    } catch (const Error& error) {
      outcome = error.what();
    }
    e.reset();
  }
  state.SetLabel(outcome);
}

// The determinant of the symbols a_ij: the sum of the n! signed products of
// the permutations.
void BM_DetSymbolic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  simplifyEachInFreshArena(state, "(Det " + symbolMatrix(n) + ")", [](Expr r) {
    return std::to_string(r.Type == ExprType::Add ? r.Size : 1) + " terms";
  });
}
BENCHMARK(BM_DetSymbolic)->UseManualTime()->DenseRange(3, 6)->Unit(benchmark::kMicrosecond);

// The inverse of the symbols a_ij: each entry a cofactor of (n - 1)! terms
// over the determinant of n!.
void BM_InverseSymbolic(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  simplifyEachInFreshArena(state, "(MatPow " + symbolMatrix(n) + " -1)", [](Expr r) {
    return std::string(r.Type == ExprType::Mat ? "inverse" : "no matrix");
  });
}
BENCHMARK(BM_InverseSymbolic)->UseManualTime()->DenseRange(3, 6)->Unit(benchmark::kMicrosecond);

// The entries 1/(i + j + 1). Its inverse has integer entries up to 3.5e12,
// beyond the engine's 32-bit integers: the run ends in error 2 (overflow),
// and what is measured is the elimination up to that point.
void BM_Inverse10x10Hilbert(benchmark::State& state) {
  MatrixEngine e;
  std::vector<Expr> cells;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j)
      cells.push_back(e.ctx.Div(Expr::Integer(1), Expr::Integer(i + j + 1)));
  }
  std::string outcome = "inverse";
  for (auto _ : state) {
    const Expr inverse = e.m.MatPow(e.m.Mat(10, cells).first, Expr::Integer(-1));
    try {
      benchmark::DoNotOptimize(Simplify(e.ctx, inverse));
    } catch (const Error& error) {
      outcome = error.what();
    } catch (const util::ProgrammingError& stop) {
      state.SkipWithError(stop.what());
      break;
    }
  }
  state.SetLabel(outcome);
}
BENCHMARK(BM_Inverse10x10Hilbert)->Unit(benchmark::kMicrosecond);

// 100 samples of a 10 × 10 matrix with three-digit entries, diagonally
// weighted so that every sample is regular, read as views of one list.
void BM_NumericInverse10x10(benchmark::State& state) {
  constexpr int kSamples = 100;
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> digits(-999, 999);
  std::vector<Complex> values;
  for (int s = 0; s < kSamples; ++s) {
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) {
        const int re = digits(rng) + (i == j ? 5000 : 0), im = digits(rng);
        values.push_back(Complex{df::Decimal(re / 100.0), df::Decimal(im / 100.0)});
      }
    }
  }
  const OptNumeric v = Numeric{100, 10, Unit{}, ComplexList::Copy(values), {}};
  const MatrixViews views = matrixL(v, kSamples).views;
  bool flag = false;
  for (auto _ : state) {
    for (const matrix& sample : *views) benchmark::DoNotOptimize(matrixPower(sample, -1, &flag));
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_NumericInverse10x10)->Unit(benchmark::kMillisecond);

}  // namespace
