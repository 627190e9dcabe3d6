// Timed operators on the tests' virtual-time loop, and the producer task's
// posting path to the loop thread. Rates are per value (items_per_second).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "../../tests/rx/fake_event_loop.h"
#include "rx/debounce.h"
#include "rx/spawn.h"
#include "rx/subject.h"

namespace {

// 10^5 values in bursts of ten, 1 ms apart, each burst followed by a quiet
// gap that lets its last value through a 5 ms debounce.
void BM_RxDebounce(benchmark::State& state) {
  const int n = 100000;
  for (auto _ : state) {
    rxtest::FakeEventLoop loop;
    auto src = rx::CreateSubject<int>(0);
    rx::ChildContext root = rx::createChild(nullptr);
    std::int64_t delivered = 0;
    rx::run(rx::DebounceTime(src.Observe(), 5), loop.get(), root.context,
            rx::makeObserver<int>([&](const int&) { ++delivered; }, nullptr, nullptr));
    for (int i = 0; i < n; ++i) {
      src.Next(i);
      loop.Advance(i % 10 == 9 ? 10 : 1);
    }
    root.dispose();
    if (delivered != n / 10) state.SkipWithError("wrong number of values delivered");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RxDebounce)->Unit(benchmark::kMillisecond);

// Values a second from a producer task to the loop thread, which runs the
// posted deliveries as they arrive.
void BM_ProducerThroughput(benchmark::State& state) {
  const int n = 100000;
  rxtest::FakeEventLoop loop;
  auto producer = rx::Spawn<int>([n](const rx::SpawnPublisher<int>& p) {
    for (int i = 0; i < n; ++i) p.Next(i);
    p.Complete();
  });
  for (auto _ : state) {
    std::int64_t sum = 0;
    bool ended = false;
    rx::Subscribe(producer, loop.get(),
                  rx::Callback2<int>([&](const int& v) { sum += v; }, [&] { ended = true; }));
    while (!ended) loop.WaitAndRunTasks();
    benchmark::DoNotOptimize(sum);
  }
  rx::JoinTasks();
  loop.RunTasks();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ProducerThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
