#include "qt/gui_tasks.h"

#include <memory>
#include <unordered_map>
#include <utility>

#include "bridge/varnel.h"
#include "qt/callback_entry.h"
#include "qt/callback_registry.h"

namespace qt {

namespace {

// The registration of each running timer, by the toolkit's timer id. GUI
// thread only.
std::unordered_map<int, CallbackRelease>& timerUnregisters() {
  static std::unordered_map<int, CallbackRelease> table;
  return table;
}

}  // namespace

void Schedule(std::function<void()> f) {
  QtSchedule(callbackCaller, makeOneShotCallback(std::move(f)));
}

std::uint64_t StartTimer(int milliseconds, std::function<void()> f) {
  Registration r = makeCallback(std::move(f));
  const int timer = QtStartTimer(milliseconds, callbackCaller, r.id);
  if (timer == 0) {  // no timer was started: nothing will ever call it
    r.release();
    return 0;
  }
  timerUnregisters().insert_or_assign(timer, r.release);
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(timer));
}

void StopTimer(std::uint64_t id) {
  const int timer = static_cast<int>(static_cast<std::uint32_t>(id));
  QtStopTimer(timer);
  auto& table = timerUnregisters();
  auto it = table.find(timer);
  if (it == table.end()) return;
  CallbackRelease release = it->second;
  table.erase(it);
  release();
}

}  // namespace qt
