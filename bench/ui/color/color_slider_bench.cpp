// The colour picker at work: one spin-box change and the repaint of the
// four gradients of a picker whose sliders are 400 pixels wide, each
// column's colour converted from HSLuv, the markers and the alpha
// slider's checkerboard included.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "qt/pkg.h"
#include "qt/toolkit.h"
#include "ui/color/win_color.h"

namespace {

void BM_ColorSliderPaint(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static const bool started = (qt::Init(), true);
  (void)started;
  qt::CreatedPkg scope = qt::CreatePkg();
  const ui::ColorPicker picker = ui::CreateColorWindow(1200, 700, 500, 0, scope.pkg);
  picker.Window.Resize(1, 231);  // the narrowest: 400-pixel sliders
  picker.Window.Show();
  varnel_testing::processPendingEvents();
  const ui::ColorWidgets& w = *picker.Window.Widgets;
  int hue = 0;
  for (auto _ : state) {
    hue = (hue + 7) % 3600;
    w.Hue.SetValue(hue);
    for (const qt::Widget& slider :
         {w.HueSlider, w.SaturationSlider, w.LightnessSlider, w.AlphaSlider}) {
      benchmark::DoNotOptimize(varnel_testing::grabWidget(slider.ptr));
    }
  }
  scope.dispose();
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_ColorSliderPaint)->Unit(benchmark::kMillisecond);

}  // namespace
