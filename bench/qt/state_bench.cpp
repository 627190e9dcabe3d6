// Transactions over State graphs of the sizes the windows build: one Set
// per iteration, the whole transaction (walk, recomputation,
// notifications) measured.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "../../tests/qt/fake_gui_loop.h"
#include "qt/state.h"
#include "qt/state_buffer.h"

namespace {

using IntState = qt::State<int>;

// A State computing the sum of its sources, linked to each.
IntState sumOf(const std::vector<IntState>& sources, const qt::Pkg& pkg) {
  IntState s = qt::createState<int>(
      0,
      [sources] {
        int v = 0;
        for (const IntState& x : sources) v += x.Val();
        return v;
      },
      {}, pkg);
  for (const IntState& x : sources) qt::dataFlowsTo(x.node(), s.node(), pkg);
  return s;
}

// Graphs live in a scope of their own, disposed after the run; the
// subscriptions run on the virtual-time loop.
struct Graph {
  qttest::FakeGuiLoop loop;
  qt::CreatedPkg scope = qt::CreatePkg();
  IntState source = qt::UseState(0, {}, scope.pkg);
  std::vector<IntState> all;
  std::int64_t notified = 0;

  ~Graph() { scope.dispose(); }

  void handlers() {
    for (const IntState& s : all) s.OnTxnFinish(scope.pkg, [this] { ++notified; });
  }
  void run(benchmark::State& state) {
    int v = 0;
    for (auto _ : state) source.Set(++v);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
  }
};

// Each State from the one before.
void BM_StateChain(benchmark::State& state) {
  Graph g;
  IntState last = g.source;
  for (int i = 0; i < state.range(0); ++i) g.all.push_back(last = sumOf({last}, g.scope.pkg));
  g.run(state);
}
BENCHMARK(BM_StateChain)->Arg(10)->Arg(100)->Arg(1000);

// Every State from the source.
void BM_StateFanOut(benchmark::State& state) {
  Graph g;
  for (int i = 0; i < state.range(0); ++i) g.all.push_back(sumOf({g.source}, g.scope.pkg));
  g.run(state);
}
BENCHMARK(BM_StateFanOut)->Arg(10)->Arg(100)->Arg(1000);

// Ten layers, each State reading three of the layer above; the first layer
// reads the source.
void buildLattice(Graph& g, int n) {
  const int width = n / 10;
  std::vector<IntState> above(static_cast<std::size_t>(width), g.source);
  for (int layer = 0; layer < 10; ++layer) {
    std::vector<IntState> row;
    for (int i = 0; i < width; ++i) {
      row.push_back(sumOf({above[i], above[(i + 1) % width], above[(i + 2) % width]}, g.scope.pkg));
    }
    g.all.insert(g.all.end(), row.begin(), row.end());
    above = std::move(row);
  }
}

void BM_StateLattice(benchmark::State& state) {
  Graph g;
  buildLattice(g, static_cast<int>(state.range(0)));
  g.run(state);
}
BENCHMARK(BM_StateLattice)->Arg(10)->Arg(100)->Arg(1000);

// The lattice with one transaction-finished handler per State.
void BM_StateHandlers(benchmark::State& state) {
  Graph g;
  buildLattice(g, static_cast<int>(state.range(0)));
  g.handlers();
  g.run(state);
  if (g.notified != state.iterations() * static_cast<std::int64_t>(g.all.size()))
    state.SkipWithError("a handler was missed");
}
BENCHMARK(BM_StateHandlers)->Arg(10)->Arg(100)->Arg(1000);

// An editing operation's commit: four plain States (root, cursors, data map,
// undo stacks) in one Sync4, 40 derived States over them and each other,
// 60 handlers.
void BM_Sync4Editor(benchmark::State& state) {
  Graph g;
  std::vector<IntState> plain;
  for (int i = 0; i < 4; ++i) plain.push_back(qt::UseState(0, {}, g.scope.pkg));
  std::vector<IntState> derived;
  for (int i = 0; i < 40; ++i) {
    std::vector<IntState> sources{plain[i % 4]};
    if (i >= 4) sources.push_back(derived[i / 2]);
    if (i % 3 == 0) sources.push_back(plain[(i + 1) % 4]);
    derived.push_back(sumOf(sources, g.scope.pkg));
  }
  std::int64_t notified = 0;
  for (int i = 0; i < 60; ++i) {
    const IntState& s = i < 40 ? derived[i] : plain[i % 4];
    s.OnTxnFinish(g.scope.pkg, [&notified] { ++notified; });
  }
  int v = 0;
  for (auto _ : state) {
    auto [p0, b0] = plain[0].Buffer();
    auto [p1, b1] = plain[1].Buffer();
    auto [p2, b2] = plain[2].Buffer();
    auto [p3, b3] = plain[3].Buffer();
    *p0 = *p1 = *p2 = *p3 = ++v;
    qt::Sync4(b0, b1, b2, b3);
  }
  if (notified != state.iterations() * 60) state.SkipWithError("a handler was missed");
}
BENCHMARK(BM_Sync4Editor);

}  // namespace
