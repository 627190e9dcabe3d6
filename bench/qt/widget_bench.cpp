// Native events into the program's handlers, the toolkit's own delivery
// included.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/pkg.h"
#include "qt/widget.h"

namespace {

// Synthetic pointer moves over a shown widget with one OnMouseMove handler.
void BM_MouseMoveDispatch(benchmark::State& state) {
  qt::Widget w(qt::Object{varnel_testing::makeWidget("QWidget")});
  varnel_testing::resizeWidget(w.ptr, 200, 200);
  if (!varnel_testing::focusWidget(w.ptr)) state.SkipWithError("the window did not show");
  auto [pkg, dispose] = qt::CreatePkg();
  w.SetMouseTracking(true, pkg);
  std::int64_t moves = 0;
  w.OnMouseMove(pkg, [&moves](double, double) { ++moves; });
  int x = 0;
  for (auto _ : state) {
    x = (x + 1) % 150;
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Move, 0, 10 + x, 20);
  }
  state.counters["delivered"] =
      static_cast<double>(moves) / static_cast<double>(state.iterations());
  dispose();
  varnel_testing::deleteObject(w.ptr);
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_MouseMoveDispatch);

}  // namespace
