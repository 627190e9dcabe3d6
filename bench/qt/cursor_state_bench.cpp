// The cursor chosen by position: every pointer move is a transaction of the
// position State, a recomputed cursor State and a switched cursor scope.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <optional>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/pkg.h"
#include "qt/state.h"
#include "qt/toolkit_constants.h"
#include "qt/widget.h"

namespace {

// Moves back and forth across the 4-pixel resize edge of a 200-pixel widget,
// so that about one move in twenty changes the shape.
void BM_CursorStateMoves(benchmark::State& state) {
  qt::Widget w(qt::Object{varnel_testing::makeWidget("QWidget")});
  varnel_testing::resizeWidget(w.ptr, 200, 100);
  if (!varnel_testing::focusWidget(w.ptr)) state.SkipWithError("the window did not show");
  auto [pkg, dispose] = qt::CreatePkg();
  const qt::Cursor resize = qt::HorizontalResizeC();
  w.SetCursor2(pkg, qt::DefaultC(), [resize](double x, double) -> std::optional<qt::Cursor> {
    if (x >= 196) return resize;
    return std::nullopt;
  });
  int x = 120;
  const std::size_t before = mallinfo2().uordblks;
  for (auto _ : state) {
    x = x == 199 ? 120 : x + 1;
    varnel_testing::sendMouse(w.ptr, varnel_testing::MouseAction::Move, 0, x, 50);
  }
  const std::size_t after = mallinfo2().uordblks;
  state.counters["retained_bytes_per_move"] =
      (static_cast<double>(after) - static_cast<double>(before)) /
      static_cast<double>(state.iterations());
  dispose();
  varnel_testing::deleteObject(w.ptr);
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_CursorStateMoves)->Iterations(100000);

}  // namespace
