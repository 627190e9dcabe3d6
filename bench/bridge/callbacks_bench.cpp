// The roads back into the program: tasks posted from a worker, signals and
// event listeners. Each runs on the GUI thread for every event the program
// handles.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>

#include "bridge/testing/events.h"
#include "bridge/testing/objects.h"
#include "bridge/varnel.h"
#include "toolkit.h"

namespace {

int64_t calls = 0;
uint64_t lastTask = 0;

extern "C" void CountCall(uint64_t) {
  ++calls;
}

extern "C" void RunTask(uint64_t payload) {
  if (payload == lastTask) QtExit(0);
}

// 10,000 posts from a worker thread, until the last has run on the GUI
// thread.
void BM_QtScheduleFromWorker(benchmark::State& state) {
  bridgebench::StartToolkit();
  const uint64_t n = 10000;
  for (auto _ : state) {
    lastTask = n - 1;
    std::thread worker([n] {
      for (uint64_t i = 0; i < n; ++i) QtSchedule(RunTask, i);
    });
    QtMain();
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QtScheduleFromWorker)->Unit(benchmark::kMillisecond);

// clicked() emitted by a button, through the connection to the callback.
void BM_QtConnectEmit(benchmark::State& state) {
  bridgebench::StartToolkit();
  void* button = varnel_testing::makeWidget("QPushButton");
  void* connection = QtConnect(button, "clicked()", CountCall, 0);
  const varnel_testing::SignalEmitter clicked(button, "clicked()");
  calls = 0;
  for (auto _ : state) clicked.emitSignal();
  if (calls != state.iterations()) state.SkipWithError("callbacks lost");
  QtDeleteObjectLater(connection);
  varnel_testing::deleteObject(button);
}
BENCHMARK(BM_QtConnectEmit);

// A key press past five listeners of one widget, one of them for key
// presses.
void BM_ListenerDispatch(benchmark::State& state) {
  bridgebench::StartToolkit();
  void* w = varnel_testing::makeWidget("QWidget");
  _QtEventListener* listeners[] = {QtListen(w, QtEvent_KeyRelease, 0, CountCall, 0),
                                   QtListen(w, QtEvent_MouseButtonPress, 0, CountCall, 0),
                                   QtListen(w, QtEvent_KeyPress, 0, CountCall, 0),
                                   QtListen(w, QtEvent_Wheel, 0, CountCall, 0),
                                   QtListen(w, QtEvent_Paint, 0, CountCall, 0)};
  calls = 0;
  for (auto _ : state) varnel_testing::sendKeyPress(w, QtKey_Left);
  if (calls != state.iterations()) state.SkipWithError("callbacks lost");
  for (_QtEventListener* l : listeners) QtUnlisten(w, l);
  varnel_testing::deleteObject(w);
}
BENCHMARK(BM_ListenerDispatch);

}  // namespace
