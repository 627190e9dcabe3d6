// The approximation window's round trip: a change of the order, through
// the document's evaluation service on its worker task, to the series
// typeset in the output, for e^x · sin x to order 8 (and 7, in turn).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "qt/controls.h"
#include "qt/gui_tasks.h"
#include "qt/multi_state.h"
#include "qt/toolkit.h"
#include "rx/spawn.h"
#include "rx/subject.h"
#include "ui/document/data.h"
#include "ui/document/data_adv.h"
#include "ui/document/data_compiler.h"
#include "ui/document/data_var.h"
#include "ui/eval/eval_pipeline.h"
#include "ui/expr/expr_text.h"
#include "ui/toolwindow/win_approx.h"
#include "qt/glyph_run.h"
#include "ui/typeset/colorpalette.h"
#include "ui/typeset/embedded_fonts.h"
#include "ui/typeset/fontpalette.h"

namespace {

// Each turn sets the order and then runs the event loop until the watcher below sees a result, so
// the time covers the whole way there and back.
void BM_ApproxRoundTrip(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = (qt::Init(), true);
  (void)started;
  qt::CreatedPkg root = qt::CreatePkg();
  const qt::Pkg& pkg = root.pkg;
  ui::Style st;
  st.FontPalette = ui::LoadFontPalette(20, 1, std::nullopt, pkg);
  st.ColorPalette = ui::DefaultColorPalette();
  st.ImeInputFont = qt::CreateRawFont(ui::EmbeddedFontBytes(ui::EmbeddedFont::InputPopup), 24, pkg);
  const qt::State<ui::Style> style = qt::UseState<ui::Style>(st, {}, pkg);
  const ui::Data d = ui::BlankData();
  const auto list = qt::UseMultiState<ui::Approx>(pkg);
  const auto requests = qt::UseMultiState<ui::RequestP>(pkg);
  // Nothing here sends to this subject, so neither of the two streams given to Eval brings an
  // event during the run.
  const rx::Subject<rx::EmptyValue> never = rx::CreateSubject<rx::EmptyValue>(0);
  // The window and the service meet in two places: requests, which the window is given to fill,
  // and response, which it reads.
  const qt::State<ui::ResponseP> response = ui::Eval(
      requests, pkg,
      qt::UseState<ui::CompilerConfigP>(
          std::make_shared<const ui::CompilerConfig>(
              ui::LoadCompilerConfig(d.Mode, d.ImagUnit, d.Constants)),
          {}, pkg),
      qt::UseState<ui::SymbolConfigP>(std::make_shared<const ng::SymbolConfig>(ui::Load(d.VarOpt)),
                                      {}, pkg),
      qt::UseState<ui::OptionsP>(std::make_shared<const ng::Options>(ui::Load(d.AdvOpt)), {}, pkg),
      std::make_shared<std::atomic<std::int32_t>>(-1), never.Observe(), never.Observe());

  ui::Approx stored = ui::BlankApprox();
  stored.Variable = ui::ParseExpr("x").value;
  stored.Input = ui::ParseExpr("(* (exp x) (sin : x))").value;
  if (!stored.Variable || !stored.Input) {
    state.SkipWithError("the formula does not parse");
    return;
  }
  // Starting at 7 makes the first timed value, 8, a real change.
  stored.Order = 7;
  const auto parts = ui::addApproxWindow(stored, false, list, requests, response, style, pkg);
  // Each result the output's read-only editor gets ends one round trip.
  int results = 0;
  // results is captured by reference, which holds because the watch is tied to pkg and root is
  // disposed before this function returns.
  parts->output.Watch(pkg, [&results, output = parts->output] {
    // A change of the output without a result does not end the wait; the loop runs on until one
    // comes.
    if (!output.Val().Result) return;
    ++results;
    qt::Exit(0);
  });
  const qt::SpinBox order = parts->window.Widgets->Order;
  // One timer serves the first result and all turns. Its Exit(-1) makes the waiting Main return
  // non-zero, so a missing result ends in an error and not in a hang.
  const std::uint64_t watchdog = qt::StartTimer(20000, [] { qt::Exit(-1); });
  // Waits for the result of order 7, outside the timing. After an error here the loop body below
  // is not entered.
  if (qt::Main() != 0) state.SkipWithError("no first result");

  int next = 8;
  for (auto _ : state) {
    order.SetValue(next);
    // The orders go 8, 7, 8. A spin box set to the value it already has reports no change, so a
    // repeated order would leave Main waiting.
    next = next == 8 ? 7 : 8;
    if (qt::Main() != 0) {
      state.SkipWithError("no result");
      // SkipWithError only marks the run; leaving the loop takes the break.
      break;
    }
  }
  // Stopped before the last Main below, which a late Exit(-1) would otherwise be able to end.
  qt::StopTimer(watchdog);
  // Includes the untimed first result: 10 turns with one result each give 11.
  state.counters["results"] = results;
  root.dispose();
  rx::JoinTasks();
  // Scheduled before Main starts, so this last run of the loop ends by itself.
  qt::Schedule([] { qt::Exit(0); });
  qt::Main();
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_ApproxRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
