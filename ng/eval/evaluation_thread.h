#pragma once
// The engine recurses along the nesting of expressions (simplification,
// evaluation, the display form, printing), so it runs on a thread of its own
// with a stack far larger than a default thread's. The evaluation service,
// the command-line driver and the tests run every evaluation through this.
// Nesting beyond what that stack can hold is refused before it is entered
// (ng/run/nesting_budget.h).

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace ng {

// 256 MiB: the budget of ng/run/nesting_budget.h leaves every nesting level tens
// of kilobytes, sanitizer builds included. The pages are reserved, not
// touched, until the recursion reaches them.
inline constexpr std::size_t kEvaluationStackSize = std::size_t{256} << 20;

// Runs fn on an evaluation thread with a stack of that size (never the
// calling thread; finished threads are kept for the next call) and waits for
// fn to end.
// What fn throws is thrown again on the calling thread. A thread that cannot
// be started throws std::system_error and fn is not run.
void RunOnEvaluationThread(const std::function<void()>& fn,
                           std::size_t stackSize = kEvaluationStackSize);

// The same for a function with a result.
template <class F>
auto OnEvaluationThread(F&& f) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    RunOnEvaluationThread([&] { f(); });
  } else {
    std::optional<R> result;
    RunOnEvaluationThread([&] { result.emplace(f()); });
    return std::move(*result);
  }
}

}  // namespace ng
