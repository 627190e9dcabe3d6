// Input streams at the rate the editor sees them: repetitions on the
// virtual-time loop, and drags fed by the toolkit's own mouse delivery.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "../../tests/qt/fake_gui_loop.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/double_triple_events.h"
#include "qt/drag_events.h"
#include "qt/on.h"
#include "qt/pkg.h"
#include "rx/subject.h"

namespace {

// Bursts of quick events with pauses between, so that candidates are
// replaced, fire and lapse.
void BM_DoubleTripleEvents(benchmark::State& state) {
  qttest::FakeGuiLoop loop;
  auto [pkg, dispose] = qt::CreatePkg();
  auto source = rx::CreateSubject<int>(0);
  std::int64_t reported = 0;
  qt::On<qt::DoubleTripleEvent<int>>(
      qt::DoubleTripleEvents(source.Observe()), pkg,
      [&reported](const qt::DoubleTripleEvent<int>&) { ++reported; });
  int i = 0;
  for (auto _ : state) {
    source.Next(++i);
    loop.Advance(i % 4 == 0 ? 700 : 120);
  }
  state.counters["reported"] = static_cast<double>(reported);
  dispose();
}
BENCHMARK(BM_DoubleTripleEvents)->Iterations(100000);

// One press, then moves with the left button held, each reported to a
// DragEvents subscription.
void BM_DragMoves(benchmark::State& state) {
  qt::Widget w(qt::Object{varnel_testing::makeWidget("QWidget")});
  varnel_testing::resizeWidget(w.ptr, 200, 200);
  if (!varnel_testing::focusWidget(w.ptr)) state.SkipWithError("the window did not show");
  auto [pkg, dispose] = qt::CreatePkg();
  std::int64_t reports = 0;
  qt::On<qt::DragEvent<int>>(qt::DragEvents<int>(w, [] { return 1; }), pkg,
                             [&reports](const qt::DragEvent<int>&) { ++reports; });
  using varnel_testing::MouseAction;
  varnel_testing::sendMouse(w.ptr, MouseAction::Press, QtMouseButton_Left, 10, 20);
  int x = 0;
  for (auto _ : state) {
    x = (x + 1) % 150;
    varnel_testing::sendMouse(w.ptr, MouseAction::Move, QtMouseButton_Left, 11 + x, 20);
  }
  varnel_testing::sendMouse(w.ptr, MouseAction::Release, QtMouseButton_Left, 11 + x, 20);
  // The start report and one per move.
  if (reports != state.iterations() + 1) state.SkipWithError("a move was not reported");
  dispose();
  varnel_testing::deleteObject(w.ptr);
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_DragMoves)->Iterations(10000);

}  // namespace
