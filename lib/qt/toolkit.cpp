/*
 * Starts, runs and ends the toolkit, and remembers which thread did the starting. The interrupt
 * watcher runs between Init and Dispose, around the event loop.
 */
#include "qt/toolkit.h"

#include <atomic>
#include <thread>

#include "bridge/varnel.h"
#include "qt/interrupt.h"
#include "qt/native_text.h"
#include "qt/pkg.h"
#include "util/executable.h"

namespace qt {

namespace {

// The default id equals no running thread's, so OnGuiThread answers false until Init. Atomic,
// because other threads may ask.
std::atomic<std::thread::id> guiThread{};

}  // namespace

void Init() {
  static bool started = false;
  if (started) return;
  started = true;
  guiThread.store(std::this_thread::get_id());
  {
    TempPkg tmp;  // the bridge copies the path
    QtInit(makeString(util::ExecutablePath(), tmp));
  }
  startInterruptWatcher();
}

int Main() {
  return QtMain();
}

void Exit(int code) {
  QtExit(code);
}

void Dispose() {
  // The watcher stops first, so it is gone before the application object is deleted.
  stopInterruptWatcher();
  QtDispose();
}

bool OnGuiThread() {
  return guiThread.load() == std::this_thread::get_id();
}

bool AppIsActive() {
  return QtApplicationActive() != 0;
}

ToolkitVersion Version() {
  ToolkitVersion v;
  QtGetVersion(&v.Major, &v.Minor, &v.Patch);
  return v;
}

int MajorVersion() {
  return Version().Major;
}

std::string DescribeVersion() {
  const ToolkitVersion v = Version();
  return std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." + std::to_string(v.Patch);
}

}  // namespace qt
