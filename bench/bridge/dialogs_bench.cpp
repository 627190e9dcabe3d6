// A message box as the program shows one: made, consumed, answered with OK
// and deleted.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bridge/testing/dialogs.h"
#include "bridge/testing/events.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "toolkit.h"

namespace {

int64_t answered = 0;

extern "C" void CountAnswer(uint64_t) {
  ++answered;
}

void BM_MessageBoxConsume(benchmark::State& state) {
  bridgebench::StartToolkit();
  _QtString* title = QtNewStringUTF8("Zentrivo", -1);
  _QtString* text = QtNewStringUTF8("ファイルを保存しました。", -1);
  // Reset because the benchmark library may call this function several times with growing
  // iteration counts, and the check after the loop compares against the count of the current call
  // alone.
  answered = 0;
  for (auto _ : state) {
    void* box = QtCreateMsgBox(QtMsgBox_Information, QtMsgBox_OK, title, text);
    QtMsgBoxSetDefaultButton(box, QtMsgBox_OK);
    QtConsumeDialog(box, CountAnswer, 0);
    varnel_testing::clickButton(varnel_testing::defaultButton(box));
    // Nothing here deletes the box by name, so pending deletions are run inside the loop. That
    // keeps their cost in the figure and stops boxes piling up from one iteration to the next.
    varnel_testing::flushDeferredDeletions();
  }
  if (answered != state.iterations()) state.SkipWithError("boxes not answered");
  QtDeleteString(title);
  QtDeleteString(text);
}
BENCHMARK(BM_MessageBoxConsume)->Unit(benchmark::kMicrosecond);

}  // namespace
