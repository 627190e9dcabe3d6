// Dependency sets and range inference over one expression of 1000 compound
// nodes with shared subtrees: node i is an operand of node i + 1 and, picked
// at random, of later nodes, so that its tree without sharing would be
// astronomically large. Each iteration is one run: a fresh cache, through
// which every node is analysed once.
//
// The nodes mix sums, products, powers, quotients, sines and definite
// integrals (which bind their variable) over 20 symbols s_0..s_9 and
// t_0..t_9; s_j depends on t_j through a preset, and t_j is positive.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ng/analysis/dependencies.h"
#include "ng/analysis/range_inference.h"
#include "ng/run/memory_context.h"
#include "ng/text/sexpr.h"

namespace {

using ng::Expr;

constexpr int kNodes = 1000;

struct TreeRun {
  TreeRun() : symbols(config()), tmp(symbols) { root = build(); }

  static ng::SymbolConfig config() {
    ng::SymbolConfig c;
    c.MatrixPrefix = "mat";
    c.DefaultRange = ng::kRangeReal;
    c.DependencyPreset[ng::SymbolKey{"s", 1}] = {ng::SymbolKey{"t", 1}};
    c.RangePreset[ng::SymbolKey{"t", 1}] = ng::kRangePositiveReal;
    return c;
  }
  Expr read(const std::string& text) { return *ng::SexprReader(m, tmp).Read(text).Value; }

  Expr build() {
    std::vector<Expr> nodes;
    for (int j = 0; j < 10; ++j) {
      nodes.push_back(read("s_" + std::to_string(j)));
      nodes.push_back(read("t_" + std::to_string(j)));
    }
    const Expr variable = read("t_0");
    std::uint32_t seed = 12345;
    const auto pick = [&] {
      seed = seed * 1103515245u + 12345u;
      return nodes[(seed >> 8) % nodes.size()];
    };
    for (int i = 0; i < kNodes; ++i) {
      const Expr a = nodes.back(), b = pick();
      Expr x;
      switch (i % 6) {
        case 0:
          x = m.Add({a, b});
          break;
        case 1:
          x = m.Mul({a, b, Expr::Integer(3)});
          break;
        case 2:
          x = m.Pow(a, Expr::Integer(2));
          break;
        case 3:
          x = m.Div(b, a);
          break;
        case 4:
          x = m.Sin(a);
          break;
        default:
          x = m.Int4(variable, Expr::Integer(0), b, a);
          break;
      }
      nodes.push_back(x);
    }
    return nodes.back();
  }

  ng::Memory m;
  ng::SymbolContext symbols;
  ng::Scope tmp;
  Expr root;
};

void BM_DepSet(benchmark::State& state) {
  TreeRun run;
  for (auto _ : state) {
    ng::Cache<ng::DepSet> cache;
    benchmark::DoNotOptimize(ng::collectDeps(run.root, run.m, run.symbols, &cache));
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_DepSet);

void BM_InferRange(benchmark::State& state) {
  TreeRun run;
  for (auto _ : state) {
    ng::Cache<ng::Range> cache;
    ng::RangeError err;
    benchmark::DoNotOptimize(
        ng::InferRange(run.root, run.m, run.symbols.rangeInfo(), &cache, &cache, &err));
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_InferRange);

}  // namespace
