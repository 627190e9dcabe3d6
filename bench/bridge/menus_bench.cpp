// A context menu as the editor opens it: popped up and hidden again.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "toolkit.h"

namespace {

void BM_MenuPopup(benchmark::State& state) {
  bridgebench::StartToolkit();
  void* window = QtCreateWindow(nullptr, nullptr, 400, 300, nullptr);
  QtWidgetShow(window);
  _QtString* title = QtNewStringUTF8("編集", -1);
  void* menu = QtCreateMenu(title);
  QtDeleteString(title);
  // Kept so that each action can be deleted by hand after the menu they were added to.
  std::vector<void*> actions;
  for (int i = 0; i < 20; ++i) {
    const std::string text = "項目 " + std::to_string(i);
    _QtString* t = QtNewStringUTF8(text.c_str(), -1);
    _QtString* keys = QtNewStringUTF8("Ctrl+K", -1);
    // The shortcuts go in as the address of the first handle and a count, here a list of one. Both
    // strings are freed straight after the call.
    actions.push_back(QtCreateAction(0, nullptr, t, &keys, 1, 0, QtShortcutContext_Window));
    QtDeleteString(t);
    QtDeleteString(keys);
    QtMenuAddAction(menu, actions.back());
  }
  for (auto _ : state) {
    // Hiding belongs to the timed work, so that each popup starts from a hidden menu.
    QtMenuPopup(menu, window, 10, 10);
    QtWidgetHide(menu);
  }
  varnel_testing::deleteObject(menu);
  for (void* a : actions) varnel_testing::deleteObject(a);
  varnel_testing::deleteObject(window);
}
BENCHMARK(BM_MenuPopup)->Unit(benchmark::kMicrosecond);

}  // namespace
