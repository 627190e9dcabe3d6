// The roads into the program: every bridge callback passes the registry,
// every task the event loop, every native object a disposal scope.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "qt/callback_entry.h"
#include "qt/callback_registry.h"
#include "qt/gui_tasks.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"

namespace {

// Registrations around the measured one, as in a program with many widgets.
class Registrations {
 public:
  explicit Registrations(int n) {
    for (int i = 0; i < n; ++i) regs_.push_back(qt::makeCallback([] {}));
  }
  ~Registrations() {
    for (auto& r : regs_) r.release();
  }
  std::uint64_t middle() const { return regs_[regs_.size() / 2].id; }

 private:
  std::vector<qt::Registration> regs_;
};

// A no-op run through the callback entry among 1,000 registrations.
void BM_CallbackDispatch(benchmark::State& state) {
  Registrations regs(1000);
  const std::uint64_t id = regs.middle();
  for (auto _ : state) callback_caller_impl(id);
}
BENCHMARK(BM_CallbackDispatch);

// The same while another thread registers and releases all the time.
void BM_CallbackDispatchContended(benchmark::State& state) {
  Registrations regs(1000);
  const std::uint64_t id = regs.middle();
  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop.load(std::memory_order_relaxed)) qt::makeCallback([] {}).release();
  });
  for (auto _ : state) callback_caller_impl(id);
  stop = true;
  churn.join();
}
BENCHMARK(BM_CallbackDispatchContended);

// 10,000 functions through the real event loop, until the last has run; the
// rate is per function.
void BM_ScheduleRoundTrip(benchmark::State& state) {
  const int n = 10000;
  for (auto _ : state) {
    int ran = 0;
    for (int i = 0; i < n; ++i) {
      qt::Schedule([&ran] {
        if (++ran == n) qt::Exit(0);
      });
    }
    qt::Main();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScheduleRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scope with 16 closures of a pointer and two numbers, disposed; the rate
// is per entry.
void BM_PkgPushDispose(benchmark::State& state) {
  std::int64_t sum = 0;
  for (auto _ : state) {
    auto [pkg, dispose] = qt::CreatePkg();
    for (int i = 0; i < 16; ++i) pkg.push([&sum, i, j = i * 2] { sum += i + j; });
    dispose();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_PkgPushDispose);

}  // namespace
