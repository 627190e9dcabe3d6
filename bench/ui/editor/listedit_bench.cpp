// A press selecting a row of a 1000-item list editor, through the window
// system as a click arrives: a binary search over the rows and one
// transaction of the selection; the grid is not rebuilt (the renderer is
// not called, which the counter shows).

#include <benchmark/benchmark.h>

#include <any>
#include <cstdlib>
#include <vector>

#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "qt/toolkit.h"
#include "rx/sources.h"
#include "ui/editor/listedit.h"
#include "../offscreen_toolkit.h"
#include "ui/typeset/fontpalette.h"

namespace {

namespace vt = varnel_testing;

void BM_ListEditSelect(benchmark::State& state) {
  setenv("QT_FONT_DPI", "96", 0);
  bench_ui::StartOffscreenToolkit();
  qt::CreatedPkg scope = qt::CreatePkg();
  void* widget = vt::makeWidget("QWidget");
  vt::resizeWidget(widget, 300, 400);
  vt::showWidget(widget);

  ui::Style style;
  style.FontPalette = ui::LoadFontPalette(20, 1, qt::Font{"IPAGothic", 15, 0, 400}, scope.pkg);
  style.ColorPalette = ui::DefaultColorPalette();
  const auto cell = [] {
    return ui::CustomN([](const qt::Painter&, const ui::Node&, double, double) {}, 40, 20);
  };
  int renders = 0;
  ui::ListEdit<int> setup;
  for (int i = 0; i < 1000; ++i) setup.Initial.push_back(i);
  setup.Style = qt::UseState<ui::Style>(style, {}, scope.pkg);
  setup.RowSize = 2;
  setup.Content = qt::UseState<ui::ListEditRenderer<int>>(
      [&](const int&, const std::any&) {
        ++renders;
        return ui::ListEditRendered{{{cell(), cell()}}, nullptr, {}};
      },
      {}, scope.pkg);
  ui::SetupListEdit(qt::Widget(qt::Object{widget}), scope.pkg, setup);
  vt::processPendingEvents();
  const int before = renders;

  // Two rows far apart, so that no press is the second half of a double
  // click.
  int n = 0;
  for (auto _ : state) {
    const int x = n % 2 == 0 ? 30 : 200, y = n % 2 == 0 ? 10 : 390;
    vt::sendMouse(widget, vt::MouseAction::Press, QtMouseButton_Left, x, y);
    vt::sendMouse(widget, vt::MouseAction::Release, QtMouseButton_Left, x, y);
    ++n;
  }
  state.counters["renders"] = renders - before;
  scope.dispose();
  vt::deleteObject(widget);
  vt::flushDeferredDeletions();
}
BENCHMARK(BM_ListEditSelect)->Unit(benchmark::kMicrosecond);

}  // namespace
