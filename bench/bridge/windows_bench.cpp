// Windows: loading a form as the option windows do, and repainting a
// window through the program's paint listener, as the editor does on every
// change.

#include <benchmark/benchmark.h>

#include <string>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "toolkit.h"

namespace {

// A window of 30 widgets: the root, a group box and 28 controls in a grid.
std::string FormOf30() {
  // Seven kinds over 28 controls give four of each.
  static const char* const kinds[] = {"QLabel",      "QLineEdit", "QComboBox",   "QCheckBox",
                                      "QPushButton", "QSpinBox",  "QRadioButton"};
  std::string rows;
  for (int i = 0; i < 28; ++i) {
    const std::string kind = kinds[i % 7];
    // Two controls to a row make 14 rows. Control 5, for example, lands in row 2, column 1, as a
    // QSpinBox named w5. The names must differ because they identify the widgets within the form.
    rows += "<item row=\"" + std::to_string(i / 2) + "\" column=\"" + std::to_string(i % 2) +
            "\"><widget class=\"" + kind + "\" name=\"w" + std::to_string(i) + "\">" +
            "<property name=\"toolTip\"><string>項目 " + std::to_string(i) +
            "</string></property></widget></item>\n";
  }
  return R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><class>benchWindow</class>
<widget class="QWidget" name="benchWindow"><layout class="QVBoxLayout" name="outer"><item>
<widget class="QGroupBox" name="group"><property name="title"><string>設定</string></property>
<layout class="QGridLayout" name="grid">)" +
         rows + "</layout></widget></item></layout></widget></ui>";
}

void BM_LoadWidgetForm(benchmark::State& state) {
  bridgebench::StartToolkit();
  const std::string form = FormOf30();
  for (auto _ : state) {
    void* root = QtLoadWidget(form.c_str(), "/", nullptr);
    // Deleting the form happens with the clock stopped, so the figure covers loading alone.
    state.PauseTiming();
    if (!root) state.SkipWithError("form not loaded");
    varnel_testing::deleteObject(root);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadWidgetForm)->Unit(benchmark::kMicrosecond);

// Shared with FillWindow, whose only argument is an integer. It must be set before the listener
// can run.
void* window = nullptr;

// The painter lives only within this call, since Qt allows painting on a widget only while it
// handles a paint event. The rectangle matches the 400 by 300 size the window is created with.
extern "C" void FillWindow(uint64_t) {
  _QtPainter* p = QtCreatePainter(QtPaintDeviceFromWidget(window));
  QtPainterFill(p, 0, 0, 400, 300, 250, 250, 250, 255);
  QtDeletePainter(p);
}

void BM_WidgetRepaintListener(benchmark::State& state) {
  bridgebench::StartToolkit();
  window = QtCreateWindow(nullptr, nullptr, 400, 300, nullptr);
  _QtEventListener* l = QtListen(window, QtEvent_Paint, 1, FillWindow, 0);
  QtWidgetShow(window);
  // Lets the events caused by showing the window run first, so that they do not fall into the
  // timed loop.
  varnel_testing::runLoopFor(50);
  for (auto _ : state) QtWidgetRepaint(window);
  // The listener is removed while the window it belongs to still exists.
  QtUnlisten(window, l);
  varnel_testing::deleteObject(window);
  varnel_testing::flushDeferredDeletions();
}
BENCHMARK(BM_WidgetRepaintListener)->Unit(benchmark::kMicrosecond);

}  // namespace
