// Linear algebra: the numeric inverse of a 10 × 10 complex matrix for each
// of 100 samples (a graph or integration grid multiplies the per-sample
// cost).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "df/complex.h"
#include "ng/complex_grid.h"

namespace {

using df::Complex;

// 100 samples of a 10 × 10 matrix with three-digit entries, diagonally
// weighted so that every sample is regular.
std::vector<Complex> sampleMatrices(int samples) {
  std::mt19937 rng(20261215);
  std::uniform_int_distribution<int> digits(-999, 999);
  std::vector<Complex> out;
  for (int s = 0; s < samples; ++s) {
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 10; ++j) {
        const int re = digits(rng) + (i == j ? 5000 : 0), im = digits(rng);
        out.push_back(Complex{df::Decimal(re / 100.0), df::Decimal(im / 100.0)});
      }
    }
  }
  return out;
}

void BM_NumericInverse10x10(benchmark::State& state) {
  constexpr int kSamples = 100;
  const std::vector<Complex> in = sampleMatrices(kSamples);
  std::vector<Complex> out(in.size());
  bool flag = false;
  for (auto _ : state) {
    for (int s = 0; s < kSamples; ++s) {
      const ng::ComplexGridRef a{in.data() + s * 100, 10, 10};
      benchmark::DoNotOptimize(
          ng::inverseGrid(a, std::span<Complex>(out).subspan(s * 100, 100), &flag));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_NumericInverse10x10)->Unit(benchmark::kMillisecond);

}  // namespace
