#pragma once
// Times only the work of an iteration, for benchmarks registered with
// UseManualTime(): making and dropping the arena stay out of the figure
// without PauseTiming/ResumeTiming. Those read the CPU clock through a
// system call each, and both reads fall inside the measured real time; in a
// virtual machine an empty paused loop reads about 2 µs per iteration, more
// than half of a computation of a few µs.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_ng {

// Measures from construction to destruction and reports it as the
// iteration's time; one per iteration.
class WorkTimer {
 public:
  explicit WorkTimer(benchmark::State& state)
      : state_(state), start_(std::chrono::steady_clock::now()) {}
  WorkTimer(const WorkTimer&) = delete;
  WorkTimer& operator=(const WorkTimer&) = delete;
  ~WorkTimer() {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
    state_.SetIterationTime(spent.count());
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace bench_ng
