#pragma once
// The timer owner: every timer of the interface runs on it, and its table
// maps each timer id to the callback it calls.

#include <QHash>
#include <QObject>
#include <cstdint>

#include "bridge/varnel.h"

class TimerInterface : public QObject {
  Q_OBJECT

 public:
  int start(int milliseconds, callback_t callback, uint64_t payload);
  void stop(int id);

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Record {
    callback_t callback;
    uint64_t payload;
  };
  QHash<int, Record> records_;
};

namespace varnel {

// Start-up, on the GUI thread.
void startTimerOwner();

}  // namespace varnel
