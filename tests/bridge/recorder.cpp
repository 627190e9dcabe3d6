/*
 * Keeps one process-wide log of callback payloads and the actions tied to them, and runs the main
 * loop under a time limit. A test calls Reset first, sets its actions, then lets the library call
 * RecordCallback, which logs the payload before running its action. One mutex guards all of this
 * state.
 */
#include "recorder.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "bridge/varnel.h"

namespace {

std::mutex mutex;
std::vector<uint64_t> log;
std::map<uint64_t, std::function<void()>> actions;
// Set by Reset; until then it equals no running thread's id, so any callback would count as
// off-thread.
std::thread::id guiThread;
bool offThread = false;

}  // namespace

extern "C" void RecorderWatchdog(uint64_t) {
  QtExit(-1);
}

extern "C" void RecordCallback(uint64_t payload) {
  // Copied under the lock but run after its release, because an action may call Note or On, which
  // take the same non-recursive mutex.
  std::function<void()> action;
  {
    std::lock_guard lock(mutex);
    log.push_back(payload);
    if (std::this_thread::get_id() != guiThread) offThread = true;
    auto it = actions.find(payload);
    if (it != actions.end()) action = it->second;
  }
  if (action) action();
}

namespace bridgetest {

void Recorder::Reset() {
  std::lock_guard lock(mutex);
  log.clear();
  actions.clear();
  guiThread = std::this_thread::get_id();
  offThread = false;
}

void Recorder::On(uint64_t payload, std::function<void()> action) {
  std::lock_guard lock(mutex);
  actions[payload] = std::move(action);
}

std::vector<uint64_t> Recorder::Log() {
  std::lock_guard lock(mutex);
  return log;
}

int Recorder::Count(uint64_t payload) {
  std::lock_guard lock(mutex);
  return static_cast<int>(std::count(log.begin(), log.end(), payload));
}

void Recorder::Note(uint64_t marker) {
  std::lock_guard lock(mutex);
  log.push_back(marker);
}

bool Recorder::AllOnGuiThread() {
  std::lock_guard lock(mutex);
  return !offThread;
}

int RunMain(int ms) {
  const int watchdog = QtStartTimer(ms, RecorderWatchdog, 0);
  const int code = QtMain();
  QtStopTimer(watchdog);
  return code;
}

}  // namespace bridgetest
