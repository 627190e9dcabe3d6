// The persistent Map against std::map on the same random keys, at 10^3 and
// 10^6 entries. Rates are per operation (items_per_second).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "ctn/map.h"

namespace {

// Returns each of 0 to n - 1 exactly once, in an order set by the seed. Different seeds therefore
// give different orders of the same keys, which the lookups and deletions below rely on.
std::vector<int> shuffledKeys(int n, unsigned seed) {
  std::vector<int> keys(n);
  std::iota(keys.begin(), keys.end(), 0);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
  return keys;
}

// M appears only in the return type, so callers must name it. There is no general body: each map
// type needs its own specialisation.
template <class M>
M filled(const std::vector<int>& keys);

// Built as callers build a map: each version is given up for the next.
template <>
ctn::Map<int, int> filled(const std::vector<int>& keys) {
  // The std::move below makes each insertion a call on an rvalue, so the old version is not held
  // for its own sake. BM_MapInsertCopying leaves it out, and that is the whole difference between
  // the two.
  ctn::Map<int, int> m;
  for (int k : keys) m = std::move(m).Inserted(k, k);
  return m;
}

template <>
std::map<int, int> filled(const std::vector<int>& keys) {
  std::map<int, int> m;
  for (int k : keys) m.emplace(k, k);
  return m;
}

void BM_MapInsert(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  for (auto _ : state) {
    // The map is destroyed at the end of each pass with the clock running, so the time includes
    // tearing it down. The same holds for BM_StdMapInsert.
    auto m = filled<ctn::Map<int, int>>(keys);
    benchmark::DoNotOptimize(m.Root());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

// Each insertion into a version still held, which is then dropped: the whole
// path is copied and the old one freed.
void BM_MapInsertCopying(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  for (auto _ : state) {
    ctn::Map<int, int> m;
    for (int k : keys) m = m.Inserted(k, k);
    benchmark::DoNotOptimize(m.Root());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_StdMapInsert(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  for (auto _ : state) {
    auto m = filled<std::map<int, int>>(keys);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_MapLookup(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  const auto probes = shuffledKeys(state.range(0), 2);
  const auto m = filled<ctn::Map<int, int>>(keys);
  for (auto _ : state) {
    long sum = 0;
    // Dereferenced without a check because the probes are the same keys in another order, so each
    // one is present. The sum is 499,500 for 1000 keys but 499,999,500,000 for a million, more
    // than a 32-bit integer holds.
    for (int k : probes) sum += *m.Lookup(k);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * probes.size());
}

void BM_StdMapLookup(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  const auto probes = shuffledKeys(state.range(0), 2);
  const auto m = filled<std::map<int, int>>(keys);
  for (auto _ : state) {
    long sum = 0;
    // As in BM_MapLookup, each probe is present, so find never returns end().
    for (int k : probes) sum += m.find(k)->second;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * probes.size());
}

// Deletes every key, one version after another; building the map is not timed.
void BM_MapDelete(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  const auto order = shuffledKeys(state.range(0), 3);
  const auto full = filled<ctn::Map<int, int>>(keys);
  for (auto _ : state) {
    // Starts each pass from all the keys again, as full keeps its own version while m moves on.
    // This copy is timed.
    auto m = full;
    for (int k : order) m = m.Deleted(k);
    benchmark::DoNotOptimize(m.Root());
  }
  state.SetItemsProcessed(state.iterations() * order.size());
}

void BM_StdMapDelete(benchmark::State& state) {
  const auto keys = shuffledKeys(state.range(0), 1);
  const auto order = shuffledKeys(state.range(0), 3);
  const auto full = filled<std::map<int, int>>(keys);
  for (auto _ : state) {
    // Copying a std::map duplicates every node, so it is kept off the clock. By the end of the
    // pass m is empty and has no nodes left to free.
    state.PauseTiming();
    auto m = full;
    state.ResumeTiming();
    for (int k : order) m.erase(k);
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * order.size());
}

// Pasted after BENCHMARK(...), it continues the registration as chained calls. Each Arg becomes
// state.range(0), and the time shown is for a whole pass over that many keys.
#define SIZES ->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_MapInsert) SIZES;
BENCHMARK(BM_MapInsertCopying) SIZES;
BENCHMARK(BM_StdMapInsert) SIZES;
BENCHMARK(BM_MapLookup) SIZES;
BENCHMARK(BM_StdMapLookup) SIZES;
BENCHMARK(BM_MapDelete) SIZES;
BENCHMARK(BM_StdMapDelete) SIZES;

}  // namespace
