#pragma once
// The task queue: other threads reach the GUI thread by emitting its signal,
// whose queued connection copies the call into an event of the GUI thread.

#include <QObject>
#include <cstdint>

#include "bridge/varnel.h"

namespace varnel {

// Start-up, on the GUI thread: registers the callback type, makes the queue
// and posts what was scheduled before, in order, ahead of anything later.
void startTaskQueue();

}  // namespace varnel

class TaskQueueInterface : public QObject {
  Q_OBJECT

 signals:
  // quint64 rather than uint64_t: a queued argument needs a type name the
  // meta-type system knows.
  void QueueCallback(callback_t cb, quint64 payload);

 protected slots:
  void __InvokeCallback(callback_t cb, quint64 payload) { cb(payload); }

  friend void varnel::startTaskQueue();
};
