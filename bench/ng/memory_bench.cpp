// The expression arena: appending nodes (rates in cells per second) and
// compacting a shared graph in an arena of 10^6 cells.

#include <benchmark/benchmark.h>

#include <vector>

#include "ng/store/memory.h"

namespace {

using ng::Expr;
using ng::Memory;

// Appends 2^20 cells as blocks of the given size (1: New1, 2: Pow nodes,
// 8: eight-term sums) into a fresh arena, growth included.
void BM_ArenaAppend(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  constexpr std::int64_t kCells = std::int64_t{1} << 20;
  const Expr x = Expr::Symbol(1);
  const std::vector<Expr> terms(8, x);
  for (auto _ : state) {
    Memory m;
    Expr last = x;
    for (std::int64_t n = 0; n < kCells; n += block) {
      switch (block) {
        case 1:
          m.New1(last);
          break;
        case 2:
          last = m.Pow(last, x);
          break;
        default:
          last = m.AddL(terms).first;
          break;
      }
    }
    benchmark::DoNotOptimize(last);
    benchmark::DoNotOptimize(m.Length());
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ArenaAppend)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);

// An arena of 10^6 cells: a core of depth 5 in which every level holds its
// predecessor twice (tree size 94 from 15 cells), 1000 roots core^k over it,
// and garbage up to 10^6 cells. The roots' expanded trees need 95 000 cells,
// less than an eighth of the capacity, so Shrink copies them.
// Argument 1 adds one root whose sharing expands to 2^40 nodes: the count
// stops early and compaction is refused.
void buildSharedGraph(Memory& m, std::vector<Expr>& roots, bool explode) {
  const Expr x = Expr::Symbol(1);
  Expr core = x;
  for (int i = 0; i < 5; ++i) core = m.Add({m.Sin(core), core});
  roots.clear();
  for (int k = 0; k < 1000; ++k) roots.push_back(m.Pow(core, Expr::Integer(k)));
  if (explode) {
    Expr big = x;
    for (int i = 0; i < 40; ++i) big = m.Mul({big, big});
    roots.push_back(big);
  }
  while (m.Length() < 1000000) m.New2(x, core);
}

void BM_Shrink(benchmark::State& state) {
  const bool explode = state.range(0) != 0;
  std::vector<Expr> roots;
  std::int64_t copied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Memory m;
    buildSharedGraph(m, roots, explode);
    state.ResumeTiming();
    const bool done = m.Shrink(roots);
    benchmark::DoNotOptimize(done);
    copied = done ? m.Length() : 0;
  }
  state.counters["copied_cells"] = static_cast<double>(copied);
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Shrink)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
