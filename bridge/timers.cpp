// Repeating timers that call the program back on the GUI thread.

#include "bridge/timers.h"

#include <QTimerEvent>

using namespace varnel;

namespace {

TimerInterface* owner = nullptr;

}  // namespace

int TimerInterface::start(int milliseconds, callback_t callback, uint64_t payload) {
  // A negative interval starts nothing: the toolkit answers 0.
  const int id = startTimer(milliseconds, Qt::CoarseTimer);
  if (id != 0) records_.insert(id, {callback, payload});
  return id;
}

void TimerInterface::stop(int id) {
  // Only ids of running timers: the toolkit warns about any other.
  if (records_.remove(id) > 0) killTimer(id);
}

void TimerInterface::timerEvent(QTimerEvent* event) {
  auto it = records_.constFind(event->timerId());
  if (it == records_.constEnd()) return;
  // A copy: the callback may stop this timer, or start one under its id.
  const Record record = *it;
  record.callback(record.payload);
}

namespace varnel {

void startTimerOwner() {
  owner = new TimerInterface;
}

}  // namespace varnel

int QtStartTimer(int milliseconds, callback_t callback, uint64_t payload) noexcept {
  return callback ? owner->start(milliseconds, callback, payload) : 0;
}

void QtStopTimer(int timer) noexcept {
  owner->stop(timer);
}
