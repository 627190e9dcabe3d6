// Delivery through operator chains, without timers: rates are per value
// delivered by the source (items_per_second).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "rx/flatten.h"
#include "rx/map.h"
#include "rx/sources.h"
#include "rx/subject.h"

namespace {

// Nothing here posts or arms timers.
const rx::EventLoop idleLoop{[](rx::Task) {}, [](std::int32_t, rx::Task) { return 0; },
                             [](rx::TimerId) {}};

// Ten maps over 10^5 values.
void BM_RxMapChain(benchmark::State& state) {
  const int n = 100000;
  std::vector<std::int64_t> values(n);
  std::iota(values.begin(), values.end(), 0);
  rx::Observable<std::int64_t> s = rx::Values(std::move(values));
  for (int i = 0; i < 10; ++i) s = rx::Map(s, [](std::int64_t v) { return v + 1; });
  for (auto _ : state) {
    std::int64_t sum = 0;
    rx::Subscribe(s, &idleLoop,
                  rx::Callback2<std::int64_t>([&](const std::int64_t& v) { sum += v; }, [] {}));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RxMapChain)->Unit(benchmark::kMillisecond);

// 10^4 switches, each stopping a live inner subscription of a subject and
// subscribing the next one.
void BM_RxSwitchMap(benchmark::State& state) {
  const int n = 10000;
  auto outer = rx::CreateSubject<int>(0);
  auto inner = rx::CreateSubject<int>(0);
  auto s = rx::SwitchMap(outer.Observe(), [inner](int) { return inner.Observe(); });
  for (auto _ : state) {
    rx::ChildContext root = rx::createChild(nullptr);
    std::int64_t sum = 0;
    rx::run(s, &idleLoop, root.context,
            rx::makeObserver<int>([&](const int& v) { sum += v; }, nullptr, nullptr));
    for (int i = 0; i < n; ++i) {
      outer.Next(i);
      inner.Next(i);
    }
    root.dispose();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RxSwitchMap)->Unit(benchmark::kMillisecond);

}  // namespace
