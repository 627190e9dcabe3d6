// Loading a window from its form and binding its record, as every option
// window does once.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bridge/testing/loop.h"
#include "qt/pkg.h"
#include "qt/window.h"

namespace {

// Twenty fields of the kinds the application's records use most.
struct TwentyWidgets {
  qt::Label L1, L2, L3, L4, L5;
  qt::LineEdit E1, E2, E3, E4, E5;
  qt::CheckBox C1, C2, C3, C4;
  qt::ComboBox B1, B2, B3;
  qt::SpinBox S1;
  qt::PushButton Ok, Cancel;
};
ZENTRIVO_WIDGET_RECORD(TwentyWidgets, L1, L2, L3, L4, L5, E1, E2, E3, E4, E5, C1, C2, C3, C4, B1,
                       B2, B3, S1, Ok, Cancel)

std::string Form() {
  std::string items;
  // Appends n widgets of one class, each in its own layout item. The number is added only when n
  // is above 1: "l" with 5 gives l1 to l5, while a single widget keeps the name passed, hence "s1"
  // below.
  auto add = [&](std::string_view cls, std::string_view name, int n) {
    for (int i = 1; i <= n; ++i) {
      items.append("<item><widget class=\"").append(cls).append("\" name=\"").append(name);
      if (n > 1) items.append(std::to_string(i));
      items.append("\"/></item>");
    }
  };
  // The counts add up to the record's twenty fields, and the names are the field names in lower
  // case (L1 is l1, Ok is ok); keep the two in step.
  add("QLabel", "l", 5);
  add("QLineEdit", "e", 5);
  add("QCheckBox", "c", 4);
  add("QComboBox", "b", 3);
  add("QSpinBox", "s1", 1);
  add("QPushButton", "ok", 1);
  add("QPushButton", "cancel", 1);
  return "<ui version=\"4.0\"><class>benchWindow</class>"
         "<widget class=\"QWidget\" name=\"benchWindow\">"
         "<layout class=\"QVBoxLayout\" name=\"layout\">" +
         items + "</layout></widget></ui>";
}

void BM_LoadWindow(benchmark::State& state) {
  // Built once, so that the string work stays untimed.
  const std::string form = Form();
  for (auto _ : state) {
    auto [pkg, dispose] = qt::CreatePkg();
    auto window = qt::LoadWindow<TwentyWidgets>(form, qt::WinNoMinMax, {}, pkg);
    benchmark::DoNotOptimize(window.Widgets->Cancel.ptr);
    // Teardown is untimed but done in every iteration, so that windows do not pile up; the flush
    // comes after dispose() to catch deletions deferred by it.
    state.PauseTiming();
    dispose();
    varnel_testing::flushDeferredDeletions();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
